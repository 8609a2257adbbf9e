#pragma once
#include <vector>

#include "engine/Behaviour.h"

// Shows one of two groups of UI by the remote ads flag, a tenth of a second of game time
// after the scene starts (so a flag fetched meanwhile counts).
class EnableUIOnBackendADsValue : public Behaviour {
public:
    static void Describe(Schema<EnableUIOnBackendADsValue>& s);

protected:
    void Start() override;

private:
    Routine Switch();

    std::vector<Ref<GameObject>> TrueUI;   // scene data: shown with ads on
    std::vector<Ref<GameObject>> falseUI;  // scene data: shown with ads off
};
