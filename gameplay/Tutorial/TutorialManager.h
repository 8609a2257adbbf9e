#pragma once
#include <set>

#include "engine/Behaviour.h"

class Button;
class Canvas;
class Text;

// The step-by-step tutorial: typed instructions with an OK button, path guides and pointers
// per step, and a short cut-scene. Marked done by default, when it only lets the ad break in.
class TutorialManager : public Behaviour {
public:
    Ref<GameObject> instructionPanel;  // scene data
    Ref<Text> instructionText;         // scene data
    Ref<Button> okButton;              // scene data
    Ref<GameObject> pathToSeedShop;    // scene data
    Ref<GameObject> pathToGarden;      // scene data
    Ref<GameObject> pathToShop;        // scene data
    Ref<GameObject> pointerToGround;   // scene data
    Ref<GameObject> AdsBraker;         // scene data: carries the ad-break countdown
    Ref<GameObject> player;            // scene data
    Ref<Canvas> playerUI;              // scene data
    Ref<GameObject> playercamera;      // scene data
    Ref<GameObject> cutScene;          // scene data
    float cutSceneTime = 0;            // scene data

    static constexpr const char* tutoralKey = "tutorial";
    static constexpr float kCutSceneDelay = 3;  // real seconds after step 4's OK
    // 1 = done; 1 when absent. Written with a flush.
    static int Tutorial();
    static void SetTutorial(int value);

    static void Describe(Schema<TutorialManager>& s);

    void ShowStep(int step);
    void OFTutorial();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnOkClicked();
    Routine PlayCutScene();
    int tutorialStep = 0;
    std::set<int> shownSteps;
};
