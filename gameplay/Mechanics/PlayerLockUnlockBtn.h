#pragma once
#include "engine/Behaviour.h"

class AudioSource;
class Button;
class Text;
class Transform;

// The cage: its button shows while the player is inside; each press closes or opens it.
class PlayerLockUnlockBtn : public Behaviour {
public:
    Ref<Transform> PlayerLockedBase;          // scene data: scaled along its local z
    Ref<Button> LockUnlockButton;             // scene data
    Ref<Text> buttontext;                     // scene data
    Ref<AudioSource> PlayerLockedAudioSource;  // scene data

    static constexpr float kMoveSeconds = 2;

    static void Describe(Schema<PlayerLockUnlockBtn>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void LockUnlock();
    bool isUnlocked = true;
};
