#pragma once
#include "engine/Behaviour.h"

enum class PositionState { empty = 0, filled = 1 };

// A slot marker: notes when its object has no children left. Nothing reads the state yet.
class Positions : public Behaviour {
public:
    PositionState state = PositionState::empty;  // scene data

    static constexpr float kCheckInterval = 5;

    static void Describe(Schema<Positions>& s);

protected:
    void Start() override;

private:
    void CheckPos();
};
