#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "engine/Behaviour.h"

class GameObject;
class Transform;

// The level's start: puts the player at the saved respawn point, switches the play and
// shop panels, and carries the selection the menus leave for the level.
class GoToGamePlay : public Behaviour {
public:
    static constexpr const char* PosKey = "PosKey";

    // Cross-scene selection, in memory only; nothing checks the range when written.
    static inline int playerNo = 0;
    static inline WeponType weaponType = WeponType::bat;
    static inline ItemType type = ItemType::none;

    Ref<Transform> player;                     // scene data
    std::vector<Ref<Transform>> playerStartPos;  // scene data: respawn points, by saved index
    Ref<GameObject> InGamePanel;               // scene data
    Ref<GameObject> ShopPanel;                 // scene data

    static void Describe(Schema<GoToGamePlay>& s);

    // The saved respawn index, 0 when absent; every write is flushed at once.
    static int PosNo();
    static void SetPosNo(int value);

    // Bound to the shop's open and close buttons; play goes on behind the shop.
    void ShowShop();
    void HideShop();

protected:
    void Start() override;

private:
    void PlayGame();
};
