#pragma once
#include "core/GameTypes.h"
#include "engine/Behaviour.h"

class Button;

// A launcher lying in the level: its pick button shows while the player stands in the zone,
// and every click hands the player the weapon.
class LouncherPicker : public Behaviour {
public:
    Ref<Button> pickBtn;  // scene data: this pick-up's own button
    WeponType wepontype = WeponType::bat;

    static void Describe(Schema<LouncherPicker>& s);

    void PickIT();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
