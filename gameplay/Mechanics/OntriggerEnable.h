#pragma once
#include <vector>

#include "engine/Behaviour.h"

// Each time the player walks in: switches one list of objects on, then another off.
class OntriggerEnable : public Behaviour {
public:
    std::vector<Ref<GameObject>> activeObj;   // scene data
    std::vector<Ref<GameObject>> disableObj;  // scene data

    static void Describe(Schema<OntriggerEnable>& s);

protected:
    void OnTriggerEnter(Collider& other) override;
};
