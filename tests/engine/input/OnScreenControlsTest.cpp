/*
 * Checks that touch sticks and buttons turn pointer events into the input of whichever player the
 * controls steer. A pointer event goes to a stick or button, which passes its value through the
 * shared controls to that player's input holder. Tests call the pointer handlers directly or let
 * scripted input act for a given time. Handing over the controls must stop the old player, and
 * releasing a finger must bring the value back to rest.
 */
#include <gmock/gmock.h>

#include "engine/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/Time.h"
#include "engine/input/InputHolder.h"
#include "engine/input/MobileControlsSwitch.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/OnScreenStick.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace {
// Two players, the controls steering the first, a move and a look stick, jump and sprint buttons.
class OnScreen : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        // The look stick has no movement range and the jump button no output, so these two run on
        // their defaults.
        ASSERT_TRUE(engine->LoadSceneFromJson("Touch", R"({"objects": [
            {"id": "p1", "components": [{"type": "InputHolder"}, {"type": "PlayerInput", "id": "p1.input"}]},
            {"id": "p2", "components": [{"type": "InputHolder"}, {"type": "PlayerInput", "id": "p2.input"}]},
            {"id": "controls", "components": [{"type": "OnScreenControls", "fields": {"input": "p1"}},
                                              {"type": "MobileControlsSwitch", "fields": {"playerInput": "p1.input"}}]},
            {"id": "move", "components": [{"type": "OnScreenStick", "fields": {"controls": "controls", "movementRange": 100}}]},
            {"id": "look", "components": [{"type": "OnScreenStick", "fields": {"controls": "controls", "output": "look"}}]},
            {"id": "jump", "components": [{"type": "OnScreenButton", "fields": {"controls": "controls"}}]},
            {"id": "sprint", "name": "SprintButton", "components": [{"type": "OnScreenButton", "fields": {"controls": "controls", "output": "sprint"}}]}
        ]})"));
        Frame();
    }
    template <class T>
    T& Get(const char* id) {
        // Nothing is checked for null here: the id must be in the scene and its object must have a
        // T.
        return *engine->FindById(id)->GetComponent<T>();
    }
    InputHolder& Holder(const char* id) { return Get<InputHolder>(id); }
    static PointerEventData At(float x, float y) {
        PointerEventData e;
        e.position = {x, y};
        return e;
    }
};

}  // namespace

TEST_F(OnScreen, StickSendsTheFingerOffsetWithinTheUnitDisc) {
    OnScreenStick& stick = Get<OnScreenStick>("move");
    struct Case { Vector2 to; Vector2 move; };
    // With a range of 100, an offset of (30, 40) gives (0.3, 0.4). (-300, 400) is 500 long, beyond
    // the range, so it is cut to length 1 and keeps its direction: (-0.6, 0.8).
    for (Case c : {Case{{0, 50}, {0, 0.5f}}, {{100, 0}, {1, 0}}, {{30, 40}, {0.3f, 0.4f}}, {{-300, 400}, {-0.6f, 0.8f}}}) {
        stick.OnPointerDown(At(500, 200));
        stick.OnDrag(At(500 + c.to.x, 200 + c.to.y));
        ExpectNear(Holder("p1").move, c.move, "", 1e-5f);
        // Released far from the last drag: the place of release must not count as a push.
        stick.OnPointerUp(At(0, 0));
        ExpectNear(Holder("p1").move, {0, 0}, "", 1e-5f);
    }
    stick.OnDrag(At(600, 200));  // no finger down: ignored
    ExpectNear(Holder("p1").move, {0, 0}, "", 1e-5f);

    Get<OnScreenStick>("look").OnPointerDown(At(0, 0));
    Get<OnScreenStick>("look").OnDrag(At(-25, 0));
    // 25 units give half a push, so the default range is 50.
    ExpectNear(Holder("p1").look, {-0.5f, 0}, "", 1e-5f);
    ExpectNear(Holder("p1").move, {0, 0}, "", 1e-5f);
}

TEST_F(OnScreen, ButtonsAreOnWhileHeld) {
    // The member pointer lets one loop read a different flag of the holder for each button.
    struct Case { const char* button; bool InputHolder::*flag; };
    for (Case c : {Case{"jump", &InputHolder::jump}, {"sprint", &InputHolder::sprint}}) {
        OnScreenButton& b = Get<OnScreenButton>(c.button);
        b.OnPointerDown(At(0, 0));
        EXPECT_TRUE(Holder("p1").*c.flag) << c.button;
        b.OnPointerUp(At(0, 0));
        EXPECT_FALSE(Holder("p1").*c.flag) << c.button;
        b.OnPointerDown(At(0, 0));
        engine->FindById(c.button)->SetActive(false);  // hidden under the finger: let go
        EXPECT_FALSE(Holder("p1").*c.flag) << c.button;
        engine->FindById(c.button)->SetActive(true);
    }
    // Scripted input finds the button by its name, not its id. 0.25 s is 16 frames, so the button
    // is down after 1 and up again after 21.
    ScriptedInput::Hold("SprintButton", 0.25f);  // through the UI's pointer events
    Frame();
    EXPECT_TRUE(Holder("p1").sprint);
    Frame(20);
    EXPECT_FALSE(Holder("p1").sprint);
}

TEST_F(OnScreen, HandingTheControlsOverSteersTheOtherPlayer) {
    OnScreenStick& stick = Get<OnScreenStick>("move");
    stick.OnPointerDown(At(0, 0));
    stick.OnDrag(At(0, 100));
    Get<OnScreenControls>("controls").SetInput(&Holder("p2"));
    ExpectNear(Holder("p1").move, {0, 0}, "", 1e-5f);  // the one left behind stops
    // The finger never left the stick, so this drag is still measured from the press at (0, 0) and
    // now reaches the second player.
    stick.OnDrag(At(100, 0));
    ExpectNear(Holder("p2").move, {1, 0}, "", 1e-5f);

    // `SetInput` moves only the steering. The switch keeps its own player, whose autoSwitch is
    // off, until it is told to change.
    MobileControlsSwitch& sw = Get<MobileControlsSwitch>("controls");
    EXPECT_FALSE(Get<PlayerInput>("p1").autoSwitch);
    EXPECT_TRUE(Get<PlayerInput>("p2").autoSwitch);
    sw.SetPlayerInput(&Get<PlayerInput>("p2"));
    EXPECT_FALSE(Get<PlayerInput>("p2").autoSwitch);
}

TEST_F(OnScreen, ScriptedStickAndLookHoldForRealTimeThenRelease) {
    Time::timeScale = 0;  // real time, not game time
    ScriptedInput::Stick({0, 1}, 0.5f);
    ScriptedInput::Look({2, 0}, 0.25f);
    ExpectNear(Holder("p1").move, {0, 1}, "", 1e-5f);
    ExpectNear(Holder("p1").look, {1, 0}, "", 1e-5f);
    // Look lasts 0.25 s, or 16 frames: still held after 15, released on the next. The stick lasts
    // 32, so it goes one frame after the 31st. The look of (2, 0) was cut to length 1.
    Frame(15);
    ExpectNear(Holder("p1").look, {1, 0}, "", 1e-5f);
    Frame();
    ExpectNear(Holder("p1").look, {0, 0}, "", 1e-5f);
    Frame(15);
    ExpectNear(Holder("p1").move, {0, 1}, "", 1e-5f);
    Frame();
    ExpectNear(Holder("p1").move, {0, 0}, "", 1e-5f);
    Time::timeScale = 1;

    // An inactive stick doesn't count, and the look stick, though still active, can't stand in for
    // it.
    engine->FindById("move")->SetActive(false);
    ScriptedInput::Stick({0, 1}, 1);
    EXPECT_TRUE(Debug::Contains("stick: nothing in this scene takes that input"));
}

TEST_F(OnScreen, MiswiredSticksAreReportedNotFatal) {
    ASSERT_TRUE(engine->LoadSceneFromJson("Odd", R"({"objects": [
        {"id": "s", "components": [{"type": "OnScreenStick", "fields": {"output": "fire"}}]},
        {"id": "loose", "components": [{"type": "OnScreenStick"}]}]})"));
    EXPECT_TRUE(Debug::Contains("output 'fire' is neither \"move\" nor \"look\""));
    ScriptedInput::Stick({0, 1}, 1);  // the stick has no controls to write
    EXPECT_TRUE(Debug::Contains("Hold"));
    // 70 frames outlast the 1 s hold, so its release is also run with no controls to write to.
    Frame(70);
}
