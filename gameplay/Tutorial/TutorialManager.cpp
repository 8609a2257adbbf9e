/*
 * Runs the tutorial as numbered steps, each opened by an event and closed by the OK button.
 * ShowStep writes the text and remembers the step; OnOkClicked reads that step to choose which
 * guide, pointer or cut-scene follows. The stored flag decides in Start whether any of this
 * happens: since an absent flag reads as 1, the steps run only where another value was stored
 * before. OFTutorial ends it by storing 1.
 */
#include "gameplay/Tutorial/TutorialManager.h"

#include <array>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(TutorialManager);

namespace {
// Steps count from -1 and array indices from 0, so a step's text lies at step + 1; changing this
// shifts the whole table.
constexpr int kFirstStep = -1;
// The instruction of each step, from step -1 on.
constexpr std::array<const char*, 9> kTexts = {
    "Go to the Seed Shop and purchase seed!",
    "Now go to the Garden!",
    "tap above to Open inventory for select seed!",
    "Tap on seed button above to select seed!",
    "Tap on ground to dig the seed!",
    "Your plant is now growing wait for some time!",
    "your plant grown fully and now you can pick it!",
    "follow path to shop and sell items!",
    "now you are fully redy go enjoy playing!",
};
}  // namespace

int TutorialManager::Tutorial() { return PlayerPrefs::GetInt(tutoralKey, 1); }

void TutorialManager::SetTutorial(int value) {
    PlayerPrefs::SetInt(tutoralKey, value);
    PlayerPrefs::Save();
}

void TutorialManager::Describe(Schema<TutorialManager>& s) {
    s.Field("instructionPanel", &TutorialManager::instructionPanel)
        .Field("instructionText", &TutorialManager::instructionText)
        .Field("okButton", &TutorialManager::okButton)
        .Field("pathToSeedShop", &TutorialManager::pathToSeedShop)
        .Field("pathToGarden", &TutorialManager::pathToGarden)
        .Field("pathToShop", &TutorialManager::pathToShop)
        .Field("pointerToGround", &TutorialManager::pointerToGround)
        .Field("AdsBraker", &TutorialManager::AdsBraker)
        .Field("player", &TutorialManager::player)
        .Field("playerUI", &TutorialManager::playerUI)
        .Field("playercamera", &TutorialManager::playercamera)
        .Field("cutScene", &TutorialManager::cutScene)
        .Field("cutSceneTime", &TutorialManager::cutSceneTime)
        .Field("tutorialStep", &TutorialManager::tutorialStep)
        .Method("ShowStep", &TutorialManager::ShowStep)
        .Method("OFTutorial", &TutorialManager::OFTutorial);
}

void TutorialManager::OnEnable() {
    EventManager::OnShowPath.Add<&TutorialManager::ShowStep>(this);
    EventManager::OnCompleteTutorial.Add<&TutorialManager::OFTutorial>(this);
}

void TutorialManager::OnDisable() {
    EventManager::OnShowPath.Remove<&TutorialManager::ShowStep>(this);
    EventManager::OnCompleteTutorial.Remove<&TutorialManager::OFTutorial>(this);
}

void TutorialManager::Start() {
    // Already done: the ad object is switched on here because OFTutorial, which does it otherwise,
    // will not be needed.
    if (Tutorial() == 1) {
        instructionPanel->SetActive(false);
        AdsBraker->SetActive(true);
        gameObject().SetActive(false);
        return;
    }
    okButton->onClick.AddListener({this, &TutorialManager::OnOkClicked});  // once, never unbound
    ShowStep(kFirstStep);
}

void TutorialManager::ShowStep(int step) {
    // The insert fails for a step shown before, so a repeated event neither reopens the panel nor
    // changes what OK does. The set lives as long as the component and is not stored.
    if (!shownSteps.insert(step).second) return;
    tutorialStep = step;
    // Valid steps are -1 to 7; step 4 reads index 5, the growing plant. Any other number keeps the
    // previous text, yet the panel still opens.
    if (step >= kFirstStep && step < kFirstStep + static_cast<int>(kTexts.size()))
        instructionText->text = kTexts[static_cast<size_t>(step - kFirstStep)];
    // These two hide what an earlier OK switched on: the garden path from step 0 and the ground
    // pointer from step 3.
    if (step == 2) pathToGarden->SetActive(false);
    if (step == 4) pointerToGround->SetActive(false);
    instructionPanel->SetActive(true);
    EventManager::DoFireSetTpingText();
}

void TutorialManager::OnOkClicked() {
    instructionPanel->SetActive(false);
    // Guides appear on OK and not with the text, so the player reads first. Steps without a case,
    // such as 5 and 7, just close the panel.
    switch (tutorialStep) {
        case -1: pathToSeedShop->SetActive(true); break;
        case 0:
            pathToGarden->SetActive(true);
            pathToSeedShop->SetActive(false);
            break;
        case 1: pathToGarden->SetActive(false); break;
        case 2: EventManager::DoFireShowInventoryPointer(true); break;
        case 3: pointerToGround->SetActive(true); break;
        case 4:
            // Real time, so a pause does not hold it; it goes with this component.
            Tween::DelayedCall(kCutSceneDelay, [this] { StartRoutine(PlayCutScene()); }, true, this);
            break;
        case 6: pathToShop->SetActive(true); break;
        default: break;
    }
}

// The player, its UI and its camera give way before the cut-scene object comes on, and return in
// the same order once it is off.
Routine TutorialManager::PlayCutScene() {
    player->SetActive(false);
    playerUI->SetEnabled(false);
    playercamera->SetActive(false);
    cutScene->SetActive(true);
    co_await WaitForSeconds(cutSceneTime);
    cutScene->SetActive(false);
    player->SetActive(true);
    playerUI->SetEnabled(true);
    playercamera->SetActive(true);
}

void TutorialManager::OFTutorial() {
    AdsBraker->SetActive(true);
    // Stored before the object switches itself off, so the next Start finds 1 and skips the steps.
    SetTutorial(1);
    gameObject().SetActive(false);
}
