/*
 * Fires events at a toast and a typewriter in a loaded scene and follows both frame by frame. 64
 * frames make one second of game time, and both displays stop when the time scale is 0. The toast
 * moves one panel that overlapping toasts share, while the typewriter rewrites the label it took
 * its text from. Text therefore has to be set before the event is fired, and the panel's resting
 * place has to survive overlaps.
 */
#include <gmock/gmock.h>

#include "core/EventManager.h"
#include "core/MessageShow/TextDisplayer.h"
#include "core/Sounds/SoundManager.h"
#include "core/Typing/TypewriterWith_SoundsScripts.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioJournal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/core/SharedServicesScene.h"
#include "tests/support/EngineFixture.h"

namespace {
// Begins with a comma because it is appended to the scene's object list after the sources. At
// 0.0625 s a character, one typing step is 4 frames. Label, audio source and typewriter sit on the
// same object.
const char* kDisplays = R"(,
    {"id": "toast", "components": [{"type": "TextDisplayer", "fields": {"textpanel": "toast.panel", "text": "toast.label"}}]},
    {"id": "toast.panel", "parent": "toast", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [40, -400]}}]},
    {"id": "toast.label", "parent": "toast.panel", "components": [{"type": "Text"}]},
    {"id": "typer", "components": [{"type": "Text"}, {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "TypewriterWith_SoundsScripts", "fields": {"uiText": "typer", "audioSource": "typer",
         "typingLoopSound": "typing", "ok_btn": "typer.ok", "typingSpeed": 0.0625}}]},
    {"id": "typer.ok", "parent": "typer"})";

class Displays : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("audioclips.json", kTestClips);
        WriteAsset("scenes/First.json", SharedServicesScene(kDisplays));
        ASSERT_TRUE(engine->LoadSceneNow("First"));
        // Drops what the load itself played and logged, since tests compare the whole list of
        // clips.
        AudioJournal::Clear();
        Debug::ClearCapture();
    }
    Vector2 Panel() { return engine->FindById("toast.panel")->GetComponent<RectTransform>()->anchoredPosition; }
    std::string Label(const char* id) { return engine->FindById(id)->GetComponent<Text>()->text; }
    // The typewriter types whatever the label holds when the event arrives, so this is its input.
    void SetTyped(const std::string& text) { engine->FindById("typer")->GetComponent<Text>()->text = text; }
    bool OkShown() { return engine->FindById("typer.ok")->activeSelf(); }
    AudioSource& TypingSound() { return *engine->FindById("typer")->GetComponent<AudioSource>(); }
};
}  // namespace

// 32 frames bring the panel up at 0.5 s, 128 more reach 2.5 s and the last 32 reach 3 s, when it
// is back where the scene put it.
TEST_F(Displays, AToastShowsAtOnceSlidesUpHoldsAndReturnsAtThreeSeconds) {
    EventManager::DoFireShowMessage("Not enough coins!");
    EXPECT_EQ(Label("toast.label"), "Not enough coins!");
    EXPECT_TRUE(Debug::Contains("add sounddd"));
    EXPECT_EQ(AudioJournal::ClipNames(), std::vector<std::string>{"notification"});
    Frame(32);
    EXPECT_EQ(Panel(), Vector2(0, 250));
    Frame(128);  // 2.5 s: still up
    EXPECT_EQ(Panel(), Vector2(0, 250));
    Frame(32);
    EXPECT_EQ(Panel(), Vector2(40, -400));
}

TEST_F(Displays, AToastStandsStillAtTimeScaleZeroAndTwoToastsRunSideBySide) {
    EventManager::DoFireShowMessage("first");
    Frame(16);
    // Taken a quarter second into the slide, so any movement during the frozen 100 frames would
    // show.
    Vector2 halfway = Panel();
    Time::timeScale = 0;
    Frame(100);
    EXPECT_EQ(Panel(), halfway);
    Time::timeScale = 1;
    Frame(48);  // 1 s in
    EventManager::DoFireShowMessage("second");
    EXPECT_EQ(Label("toast.label"), "second");
    Frame(128);  // 3 s in: the first has slid back though the second is still holding
    EXPECT_EQ(Panel(), Vector2(40, -400));
    Frame(64);  // 4 s in: both have ended where the panel started
    // The second toast was fired while the panel was up at (0, 250). Ending at (40, -400) shows
    // that it returns to the original place and not to where it found the panel.
    EXPECT_EQ(Panel(), Vector2(40, -400));
}

TEST_F(Displays, AnEmptyToastStillSlidesAndASilentOneStillSlides) {
    SoundManager::SetSoundEnabled(false);
    EventManager::DoFireShowMessage("");
    EXPECT_TRUE(Debug::Contains("add sounddd"));
    EXPECT_TRUE(AudioJournal::ClipNames().empty());
    Frame(32);
    EXPECT_EQ(Panel(), Vector2(0, 250));
}

TEST_F(Displays, TheTypewriterTypesOneCharacterPerStepWithItsLoopThenShowsOk) {
    SoundManager::SetSoundEnabled(false);  // the typing loop is not an effect
    SetTyped("abcdefghijklmnopqrst");      // 20 characters x 1/16 s
    EventManager::DoFireSetTpingText();
    // The first character appears within the event call, before any frame has run.
    EXPECT_EQ(Label("typer"), "a");
    EXPECT_FALSE(OkShown());
    EXPECT_TRUE(TypingSound().isPlaying());
    EXPECT_TRUE(TypingSound().loop);
    Frame(4);
    EXPECT_EQ(Label("typer"), "ab");
    // Character n appears after 4(n - 1) frames, so the 20th shows at frame 76. The button waits
    // one more step: it is still hidden at frame 79 and shown at frame 80.
    Frame(75);
    EXPECT_FALSE(OkShown());
    Frame();
    EXPECT_TRUE(OkShown());
    EXPECT_EQ(Label("typer"), "abcdefghijklmnopqrst");
    EXPECT_FALSE(TypingSound().isPlaying());
}

TEST_F(Displays, TypingStandsStillWhileTheGameIsPaused) {
    SetTyped("abcdef");
    EventManager::DoFireSetTpingText();
    Frame(4);
    EXPECT_EQ(Label("typer"), "ab");
    Time::timeScale = 0;
    Frame(64);
    EXPECT_EQ(Label("typer"), "ab");
    EXPECT_FALSE(OkShown());
    Time::timeScale = 1;
    Frame(4);
    EXPECT_EQ(Label("typer"), "abc");
}

TEST_F(Displays, TypingAgainStartsOverAndAnEmptyLabelShowsOkAtOnce) {
    SetTyped("hello world");
    EventManager::DoFireSetTpingText();
    // Eight frames are two steps, so three of the characters are visible when the typing is
    // replaced.
    Frame(8);
    EXPECT_EQ(Label("typer"), "hel");
    SetTyped("ok");
    EventManager::DoFireSetTpingText();
    // "o" shows at once, "k" after 4 frames and the button after 8. An earlier run still going
    // would overwrite the label with its own text.
    Frame(8);
    EXPECT_TRUE(OkShown());
    EXPECT_EQ(Label("typer"), "ok");
    SetTyped("");
    // No frame is stepped: with nothing to type, the button is shown and the loop is silent when
    // the call returns.
    EventManager::DoFireSetTpingText();
    EXPECT_TRUE(OkShown());
    EXPECT_FALSE(TypingSound().isPlaying());
}

TEST_F(Displays, TypingKeepsLettersBeyondAsciiWhole) {
    // In UTF-8 these three letters take 1, 2 and 3 bytes. Cutting by bytes would need six steps
    // and show broken letters in between.
    SetTyped("né✓");
    EventManager::DoFireSetTpingText();
    std::vector<std::string> shown{Label("typer")};
    for (int i = 0; i < 2; ++i) {
        Frame(4);
        shown.push_back(Label("typer"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"n", "né", "né✓"}));
}
