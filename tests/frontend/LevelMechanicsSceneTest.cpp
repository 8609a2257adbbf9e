// The bundled level's mechanics are wired: the tutorial lets the ad break in, and the car,
// once driven off, rolls into the finish.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "gameplay/Mechanics/CompleteTrigger.h"
#include "tests/support/EngineFixture.h"

namespace {
class LevelMechanicsScene : public EngineTest {
protected:
    void SetUp() override {
        StartEngine(true);
        ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
        Frame();
    }
    bool Active(const char* id) { return engine->FindById(id)->activeSelf(); }
};
}  // namespace

TEST_F(LevelMechanicsScene, TheDoneTutorialSwitchesTheAdBreakOnAndItselfOff) {
    EXPECT_TRUE(Active("adsBraker"));
    EXPECT_FALSE(Active("tutorial"));
    EXPECT_FALSE(Active("ui.tutorial"));
}

TEST_F(LevelMechanicsScene, TheDriveButtonSetsTheCarOffIntoTheFinish) {
    int before = CompleteTrigger::reached;
    GameObject& drive = *engine->FindById("ui.drive.button");
    drive.SetActive(true);
    ASSERT_TRUE(drive.GetComponent<Button>()->Press());
    Frame(5 * 64);
    EXPECT_EQ(CompleteTrigger::reached, before + 1);
    EXPECT_TRUE(Active("stretch4.finish.camera"));
    EXPECT_FALSE(Active("stretch4.car.camera"));
}
