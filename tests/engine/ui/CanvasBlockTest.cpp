/*
 * Checks that a disabled canvas stops the controls beneath it and that enabling it brings them
 * back. The button sits two levels below the canvas, inside a plain panel, while the stick is a
 * direct child and drives the input holder through the on-screen controls. Button presses show up
 * in the click counter and stick movement in the holder's move vector.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/input/InputHolder.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/OnScreenStick.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "tests/support/EngineFixture.h"

namespace {
// A canvas holding a button in a panel and a move stick, steering one input holder.
constexpr const char* kControls = R"({"objects": [
    {"id": "player", "components": [{"type": "InputHolder"}, {"type": "OnScreenControls", "fields": {"input": "player"}}]},
    {"id": "ui", "components": [{"type": "Canvas"}]},
    {"id": "panel", "parent": "ui"},
    {"id": "ok", "parent": "panel", "components": [{"type": "Button"}]},
    {"id": "stick", "parent": "ui", "components": [
        {"type": "OnScreenStick", "fields": {"controls": "player", "output": "move"}}]}]})";

class CanvasBlock : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        ASSERT_TRUE(engine->LoadSceneFromJson("Controls", kControls));
        canvas = engine->FindById("ui")->GetComponent<Canvas>();
        ok = engine->FindById("ok")->GetComponent<Button>();
        stick = engine->FindById("stick");
        input = engine->FindById("player")->GetComponent<InputHolder>();
        ok->onClick.AddListener(Listener<>([this] { ++clicks; }));
    }
    Canvas* canvas = nullptr;
    Button* ok = nullptr;
    GameObject* stick = nullptr;
    InputHolder* input = nullptr;
    int clicks = 0;
};
}  // namespace

TEST_F(CanvasBlock, ASwitchedOffCanvasBlocksItsButtonsAndSticksUntilSwitchedOnAgain) {
    canvas->SetEnabled(false);
    EXPECT_FALSE(ok->Press());
    // The stick is pushed both by script and by pointer events, so the block has to hold for
    // either route.
    ScriptedInput::Stick({0, 1}, 1);
    PointerEvents::Down(*stick, {{0, 0}, {}, {0, 0}});
    PointerEvents::Drag(*stick, {{0, 50}, {0, 50}, {0, 0}});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(input->move, Vector2::zero());

    canvas->SetEnabled(true);
    EXPECT_TRUE(ok->Press());
    ScriptedInput::Stick({0, 1}, 1);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(input->move, (Vector2{0, 1}));
}

TEST_F(CanvasBlock, AFingerLiftedUnderASwitchedOffCanvasStillLetsGo) {
    PointerEvents::Down(*stick, {{0, 0}, {}, {0, 0}});
    // A drag of 50 straight up is enough for full deflection, which gives a move of (0, 1).
    PointerEvents::Drag(*stick, {{0, 50}, {0, 50}, {0, 0}});
    ASSERT_EQ(input->move, (Vector2{0, 1}));
    canvas->SetEnabled(false);
    // Unlike a down or a drag, the up has to get through a disabled canvas. Otherwise move would
    // stay at (0, 1) with no finger left on the stick.
    PointerEvents::Up(*stick, {{0, 50}, {}, {0, 0}});
    EXPECT_EQ(input->move, Vector2::zero());
}
