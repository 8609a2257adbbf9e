#pragma once
#include <string>

#include "engine/Behaviour.h"

class Animator;
class AudioSource;

// The lift, moved by its animation: a start, a pause and a resume button, one shown at a time
// while the player stands at the controls.
class PauseAndplayAnimation : public Behaviour {
public:
    Ref<Animator> animator;                   // scene data
    std::string startLiftParam = "startlift";  // scene data: the bool that runs the lift
    Ref<GameObject> startbtn;                  // scene data
    Ref<GameObject> pausebtn;                  // scene data
    Ref<GameObject> resumebtn;                 // scene data
    Ref<AudioSource> button;                   // scene data: the click
    Ref<AudioSource> playLift;                 // scene data: the running lift
    Ref<GameObject> liverOn;                   // scene data: lever up
    Ref<GameObject> liverOff;                  // scene data: lever down

    static void Describe(Schema<PauseAndplayAnimation>& s);

    void StartLift();
    void StopLift();
    void ResumeLift();
    void ResetLift();

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Levers(bool running);
    float savedSpeed = 1;
    bool isPaused = false;
    bool isStrt = false;
};
