/*
 * Shows or hides the tutorial's pointing hand on request from the event manager and binds the
 * button it points at. The stored tutorial flag decides whether a request counts. A tap then runs
 * showPath, which praises the player, withdraws the pointer and announces the next step.
 */
#include "gameplay/Tutorial/InventoryBtnDemo.h"

#include "core/EventManager.h"
#include "core/Sounds/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/ui/Button.h"
#include "gameplay/Tutorial/TutorialManager.h"

REGISTER_COMPONENT(InventoryBtnDemo);

void InventoryBtnDemo::Describe(Schema<InventoryBtnDemo>& s) {
    s.Field("nextpath", &InventoryBtnDemo::nextpath)
        .Field("mybutton", &InventoryBtnDemo::mybutton)
        .Field("handimage", &InventoryBtnDemo::handimage)
        .Method("ShowPointer", &InventoryBtnDemo::ShowPointer)
        .Method("showPath", &InventoryBtnDemo::showPath);
}

void InventoryBtnDemo::OnEnable() { EventManager::OnShowInventoryPointer.Add<&InventoryBtnDemo::ShowPointer>(this); }
void InventoryBtnDemo::OnDisable() {
    EventManager::OnShowInventoryPointer.Remove<&InventoryBtnDemo::ShowPointer>(this);
}

// The hand shows only while the stored flag is exactly 0.
void InventoryBtnDemo::ShowPointer(bool obj) {
    if (TutorialManager::Tutorial() != 0) {
        handimage->SetActive(false);
        return;
    }
    // The argument decides only about the hand; the button is bound for true and false alike.
    handimage->SetActive(obj);
    // Bound once, however often the pointer is asked for.
    mybutton->onClick.RemoveListener({this, &InventoryBtnDemo::showPath});
    mybutton->onClick.AddListener({this, &InventoryBtnDemo::showPath});
}

void InventoryBtnDemo::showPath() {
    SoundManager::Instance->PlayGoodJobSound();
    // The pointer is withdrawn before the next step is announced, so anything that step shows
    // comes after it.
    EventManager::DoFireShowInventoryPointer(false);
    EventManager::DoFireShowNextPath(nextpath);
}
