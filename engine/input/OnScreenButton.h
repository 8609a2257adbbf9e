#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/input/OnScreenControls.h"

template <class T>
class Schema;

// A button held down by a finger: "jump" or "sprint" is on while it is down.
class OnScreenButton : public Behaviour {
public:
    Ref<OnScreenControls> controls;  // scene data
    std::string output = "jump";     // "jump" or "sprint"

    static void Describe(Schema<OnScreenButton>& s);

    // Called by the UI's event system.
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Send(bool pressed);
    bool down_ = false;
};
