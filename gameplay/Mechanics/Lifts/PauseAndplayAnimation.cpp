/*
 * Keeps the lift in one of three states, not started, running or paused, through isStrt and
 * isPaused. Entering the trigger shows the button that fits the state, and the button methods
 * change the flags together with animator speed, sound and levers. A pause freezes the animation
 * at speed 0 and a resume restores the saved speed.
 */
#include "gameplay/Mechanics/Lifts/PauseAndplayAnimation.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(PauseAndplayAnimation);

void PauseAndplayAnimation::Describe(Schema<PauseAndplayAnimation>& s) {
    s.Field("animator", &PauseAndplayAnimation::animator)
        .Field("startLiftParam", &PauseAndplayAnimation::startLiftParam)
        .Field("startbtn", &PauseAndplayAnimation::startbtn)
        .Field("pausebtn", &PauseAndplayAnimation::pausebtn)
        .Field("resumebtn", &PauseAndplayAnimation::resumebtn)
        .Field("button", &PauseAndplayAnimation::button)
        .Field("playLift", &PauseAndplayAnimation::playLift)
        .Field("liverOn", &PauseAndplayAnimation::liverOn)
        .Field("liverOff", &PauseAndplayAnimation::liverOff)
        .Field("savedSpeed", &PauseAndplayAnimation::savedSpeed)
        .Field("isPaused", &PauseAndplayAnimation::isPaused)
        .Field("isStrt", &PauseAndplayAnimation::isStrt)
        .Method("StartLift", &PauseAndplayAnimation::StartLift)
        .Method("StopLift", &PauseAndplayAnimation::StopLift)
        .Method("ResumeLift", &PauseAndplayAnimation::ResumeLift)
        .Method("ResetLift", &PauseAndplayAnimation::ResetLift);
}

void PauseAndplayAnimation::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Tested first, because isPaused matters only once the lift has been started.
    if (!isStrt)
        startbtn->SetActive(true);
    else if (isPaused)
        resumebtn->SetActive(true);
    else
        pausebtn->SetActive(true);
}

void PauseAndplayAnimation::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // All three are hidden, so the exit need not know which one was shown.
    startbtn->SetActive(false);
    pausebtn->SetActive(false);
    resumebtn->SetActive(false);
}

void PauseAndplayAnimation::StartLift() {
    startbtn->SetActive(false);
    animator->speed = 1;
    animator->SetBool(startLiftParam, true);
    playLift->Play();
    button->Play();
    Levers(true);
    isPaused = false;
    isStrt = true;
}

void PauseAndplayAnimation::StopLift() {
    pausebtn->SetActive(false);
    // A second pause would save the speed 0, and ResumeLift would then leave the lift standing.
    if (isPaused) return;
    savedSpeed = animator->speed;
    animator->speed = 0;
    isPaused = true;
    playLift->Pause();
    Levers(false);
    button->Play();
}

void PauseAndplayAnimation::ResumeLift() {
    resumebtn->SetActive(false);
    // Without a pause, savedSpeed may be out of date and the sounds would start again.
    if (!isPaused) return;
    playLift->Play();
    button->Play();
    animator->speed = savedSpeed;
    isPaused = false;
    Levers(true);
}

// The run is over, but the lift stays started: the next visit offers the pause button.
void PauseAndplayAnimation::ResetLift() {
    // A pause may have left the speed at 0, which would keep the animator from acting on the
    // cleared bool.
    animator->speed = 1;
    animator->SetBool(startLiftParam, false);
    isPaused = false;
}

// Exactly one of the two lever objects is switched on by each call.
void PauseAndplayAnimation::Levers(bool running) {
    liverOff->SetActive(!running);
    liverOn->SetActive(running);
}
