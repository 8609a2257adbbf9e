#pragma once
#include <vector>

#include "engine/Behaviour.h"

template <class T>
class Schema;
class AudioSource;
class Button;
class CameraFollow;
class EnemyAI;
class GameObject;
class GoToGamePlay;
class InputHolder;
class MobileControlsSwitch;
class OnScreenControls;
class PlayerInput;
class PlayerManager;
class Transform;

// The level's own player selection: browses ready-made players one at a time, unlocks one
// by a rewarded ad, and on a pick points the camera, the level start, the controls and the
// listed guards at it. Only the unlocks are stored.
class PlayerSelection : public Behaviour {
public:
    struct PlayerData {
        Ref<GameObject> playerModel;         // shown while it is the current one
        Ref<::PlayerInput> PlayerInput;      // handed to the mobile controls switch on a pick
        Ref<InputHolder> Input;              // handed to the on-screen controls on a pick
        Ref<PlayerManager> playerManager;    // not used here
        std::vector<Ref<GameObject>> extras; // shown and hidden with the model
        bool isUnlocked = false;             // read from the store at start

        static void Describe(Schema<PlayerData>& s);
    };

    std::vector<PlayerData> players;         // scene data, in browsing order
    std::vector<Ref<Transform>> playerpos;   // scene data: each player's camera point
    Ref<Button> unlockButton;                // scene data
    Ref<Button> selectButton;                // scene data
    Ref<CameraFollow> cam;                   // scene data
    Ref<GoToGamePlay> mainScript;            // scene data
    Ref<MobileControlsSwitch> playerinput;   // scene data
    Ref<OnScreenControls> onScreenControls;  // scene data
    std::vector<Ref<EnemyAI>> enimies;       // scene data: the guards sent after the pick
    Ref<AudioSource> clickSound;             // scene data

    static void Describe(Schema<PlayerSelection>& s);

    void NextPlayer();
    void PreviousPlayer();
    void UnlockPlayer();
    void SelectPlayer();
    void Back();
    // The ad layer's reward callback.
    void GiveReward();

    int current() const { return currentIndex; }

protected:
    void Start() override;

private:
    static constexpr float kPreviewStep = 0.3f;

    void LoadPlayerData();
    void UpdateUI();
    bool HasPlayers(const char* what) const;
    Routine Preview();

    int currentIndex = 0;
    int i = 0;  // preview steps done; never reset
};
