#pragma once
#include <vector>

#include "engine/Behaviour.h"

template <class T>
class Schema;
class AudioClip;
class AudioSource;
class ThirdPersonController;

// Jump, ladder-step and in-air sounds, called by the player's animation events.
class PlayerSoundManager : public Behaviour {
public:
    Ref<AudioSource> jumpSource;              // scene data
    Ref<AudioClip> shortjump;                 // scene data: jump height below 5
    Ref<AudioClip> shortjump2;                // scene data: from 5 to below 10
    Ref<AudioClip> longjump;                  // scene data: 10 or more
    Ref<ThirdPersonController> controller;    // scene data
    Ref<AudioSource> lader;                   // scene data
    std::vector<Ref<AudioClip>> laderclip;    // scene data
    Ref<AudioSource> longInAir;               // scene data

    static void Describe(Schema<PlayerSoundManager>& s);

    void playJumpAudio();
    void PlayLadderStep();
    void Jump();

private:
    bool warnedNoSteps = false;
};
