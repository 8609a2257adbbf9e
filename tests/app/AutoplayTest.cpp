/*
 * Checks when the steps of an autoplay script run, when a run counts as finished, and which
 * scripts are rejected. Steps that set the network serve as markers, because each logs a line
 * whose time can be compared. Time is passed in by the tests, so runs are exact and need no
 * waiting. A step is timed from the start, from the previous step, or from a scene load or log
 * line that comes after the previous step has run.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "engine/Debug.h"
#include "tests/support/EngineFixture.h"

namespace {
// Plays a script frame by frame (1/64 s) the way `game` does: scene loads are reported before
// the due steps run. Gives each "autoplay: network ..." line with the time it ran.
class AutoplayRun : public EngineTest {
protected:
    static constexpr std::string_view kNetwork = "autoplay: network ";
    using Loads = std::multimap<int, std::string>;  // frame -> scene loaded there

    // Runs frames 0 to the given number, both included, and pairs each network line with the time
    // of its frame. Lines are found by position: whatever was added to the log during RunDue
    // belongs to this frame.
    std::vector<std::pair<std::string, double>> Play(Autoplay& script, int frames, const Loads& loads) {
        std::vector<std::pair<std::string, double>> ran;
        for (int f = 0; f <= frames; ++f) {
            double t = f * kFrame;
            auto [from, to] = loads.equal_range(f);
            // Loads are reported before the due steps, so a step with "after" 0 can run in the
            // same frame as the load it waits for.
            for (auto it = from; it != to; ++it) script.SceneLoaded(it->second, t);
            size_t before = Debug::Lines().size();
            script.RunDue(t);
            std::vector<LogLine> lines = Debug::Lines();
            for (size_t i = before; i < lines.size(); ++i)
                if (lines[i].text.starts_with(kNetwork)) ran.emplace_back(lines[i].text.substr(kNetwork.size()), t);
        }
        return ran;
    }
    // Wraps bare actions in the surrounding object, so a test writes just the steps.
    static Autoplay Script(const std::string& actions) {
        return Autoplay::Parse(R"({"actions": [)" + actions + "]}", "test.json");
    }
};

// Frames of 1/64 s: 64 is one second.
constexpr int kSecond = 64;
}  // namespace

TEST_F(AutoplayRun, StepsCountFromTheStartThePreviousStepOrTheirScenesNextLoad) {
    Autoplay script = Script(R"(
        {"at": 1, "network": "none", "comment": "from the start"},
        {"after": 0.5, "network": "local"},
        {"scene": "Level", "after": 0.25, "network": "carrier", "comment": "the load at 1.25 s came too early"},
        {"after": 1, "network": "none"},
        {"at": 5, "network": "local"},
        {"at": 5, "network": "none", "comment": "same time: in the order written"})");
    // 1.25, 2, 3 and 3.125 s: the first load of Level after the previous step ran counts
    Loads loads = {{80, "Level"}, {128, "Menu"}, {192, "Level"}, {200, "Level"}};
    // The load at 1.25 s came before the step at 1.5 s had run, so the carrier step counts from
    // the next load of Level, at 3 s, and runs at 3.25 s. The load at 3.125 s does not restart the
    // wait. The step after it follows at 3.25 + 1 = 4.25 s.
    std::vector<std::pair<std::string, double>> expected = {
        {"none", 1}, {"local", 1.5}, {"carrier", 3.25}, {"none", 4.25}, {"local", 5}, {"none", 5}};
    EXPECT_EQ(Play(script, 6 * kSecond, loads), expected);
}

TEST_F(AutoplayRun, AChainOfAfterStepsRunsAtTheFramesOfTheAtStepsItReplaces) {
    // 1.01 s runs in the frame at 1.015625 s; the next step still counts from 1.01.
    Autoplay at = Script(R"({"at": 1.01, "network": "none"}, {"at": 1.5, "network": "local"},
                            {"at": 2.02, "network": "none"})");
    // The offsets add up to the same times: 1.01 + 0.49 = 1.5 and 1.5 + 0.52 = 2.02. Counting from
    // the frame at 1.015625 s would give 1.505625 and push the second step one frame later.
    Autoplay after = Script(R"({"at": 1.01, "network": "none"}, {"after": 0.49, "network": "local"},
                               {"after": 0.52, "network": "none"})");
    // 1.01 s is 64.64 frames, so the step runs in frame 65; 2.02 s is 129.28 frames, so it runs in
    // frame 130.
    std::vector<std::pair<std::string, double>> expected = {{"none", 65 * kFrame}, {"local", 1.5}, {"none", 130 * kFrame}};
    EXPECT_EQ(Play(at, 3 * kSecond, {}), expected);
    EXPECT_EQ(Play(after, 3 * kSecond, {}), expected);
}

TEST_F(AutoplayRun, StepsAfterASceneWaitCountFromItAndTheNextWaitNeedsALoadOfItsOwn) {
    Autoplay script = Script(R"({"scene": "Level", "after": 0, "network": "none"}, {"at": 2, "network": "local"},
                                {"after": 1, "network": "carrier"}, {"scene": "Level", "after": 0.5, "network": "none"})");
    // The step set for 2 s is overdue once the load at 3 s ends the wait, so it runs in the same
    // frame, and the carrier step counts from 3 and not from 2. The last step needs a fresh load,
    // which comes at 4.5 s, and runs at 5 s.
    std::vector<std::pair<std::string, double>> expected = {{"none", 3}, {"local", 3}, {"carrier", 4}, {"none", 5}};
    EXPECT_EQ(Play(script, 6 * kSecond, {{3 * kSecond, "Level"}, {4 * kSecond + 32, "Level"}}), expected);
}

TEST_F(AutoplayRun, ARunEndsFiveSecondsAfterTheLastStepOrAMinuteIntoAWaitForAScene) {
    Autoplay done = Script(R"({"at": 1, "network": "none"}, {"after": 2, "network": "local"})");
    Play(done, 3 * kSecond, {});
    EXPECT_EQ(done.Unfinished(), "");
    // The last step ran at 1 + 2 = 3 s, so the run ends at 8 s and not one frame sooner.
    EXPECT_FALSE(done.Finished(8 - kFrame));
    EXPECT_TRUE(done.Finished(8));

    Autoplay waiting = Script(R"({"at": 1, "network": "none"}, {"scene": "Level", "after": 0, "network": "local"},
                                 {"after": 1, "network": "none"})");
    Play(waiting, 3 * kSecond, {});
    EXPECT_FALSE(waiting.Finished(60));
    // The wait began when the step before it ran, at 1 s, so the minute is over at 61 s.
    EXPECT_TRUE(waiting.Finished(61));
    EXPECT_EQ(waiting.Unfinished(), "autoplay: 2 actions not run; the next waits for the scene 'Level' to load");

    Autoplay early = Script(R"({"at": 1, "network": "none"}, {"after": 30, "network": "local"})");
    Play(early, 3 * kSecond, {});
    // The minute applies to waits for a scene. A step with a known time keeps the run open, even
    // at 100 s when it was due at 31 s and has not been run.
    EXPECT_FALSE(early.Finished(100));
    EXPECT_EQ(early.Unfinished(), "autoplay: 1 action not run; the next is due at 31.00s");
}

TEST_F(AutoplayRun, AStepWaitingForALineCountsFromItsNextAppearanceOnceThePreviousStepHasRun) {
    Autoplay script = Script(R"({"at": 1, "network": "none"}, {"log": "time scale 0", "after": 0.5, "network": "local"},
                                {"after": 1, "network": "carrier"})");
    script.LineLogged("time scale 0", 0.5);  // before the step before it: not counted
    script.RunDue(1);
    // The whole line must match: "time scale 0.5" merely begins with the awaited text and does not
    // end the wait.
    script.LineLogged("time scale 0.5", 2);
    script.RunDue(2);
    EXPECT_EQ(script.Unfinished(), "autoplay: 2 actions not run; the next waits for the line 'time scale 0'");
    script.LineLogged("time scale 0", 2.25);
    script.LineLogged("time scale 0", 2.5);  // the first one counts
    // The line at 2.25 s sets the due time to 2.75 s. One frame earlier the step must still be
    // open, and the repeat at 2.5 s must not have moved it to 3 s.
    script.RunDue(2.75 - kFrame);
    EXPECT_EQ(script.Unfinished(), "autoplay: 2 actions not run; the next is due at 2.75s");
    // A single call catches up on both steps, the one due at 2.75 s and the one due a second after
    // it.
    script.RunDue(3.75);
    EXPECT_EQ(script.Unfinished(), "");
}

// The error is a part of the expected message and need not be all of it, so some rows leave out
// the file name.
struct BadScript {
    const char* actions;
    const char* error;
};

TEST(AutoplayScript, ABadTimeIsRejectedNamingTheAction) {
    // The order is checked against the earliest possible times. With "at" 1 and "after" 3 the next
    // step cannot come before 4, so 3.5 is refused. A scene wait counts as if the load came at
    // once: 5 + 1 = 6, so 5.5 is refused.
    const BadScript cases[] = {
        {R"({"quit": true})", "test.json: action 0: needs \"at\" (seconds since the start) or \"after\""},
        {R"({"at": 1, "after": 1, "quit": true})", "test.json: action 0: has both \"at\" and \"after\""},
        {R"({"at": 1, "quit": true}, {"after": -0.5, "quit": true})", "test.json: action 1: \"after\" must be 0 or more"},
        {R"({"at": "soon", "quit": true})", "test.json: action 0: \"at\" must be a number"},
        {R"({"after": 1e999, "quit": true})", "test.json: not valid JSON"},
        {R"({"at": 1, "scene": "Level", "quit": true})", "action 0: \"scene\" goes with \"after\", not with \"at\""},
        {R"({"after": 1, "scene": 3, "quit": true})", "action 0: \"scene\" must be a non-empty string"},
        {R"({"after": 1, "scene": "", "quit": true})", "action 0: \"scene\" must be a non-empty string"},
        {R"({"after": 1, "scene": "../GamePlay", "quit": true})", "action 0: \"scene\" must be a scene name"},
        {R"({"at": 1, "log": "time scale 0", "quit": true})", "action 0: \"log\" goes with \"after\", not with \"at\""},
        {R"({"after": 1, "scene": "Level", "log": "time scale 0", "quit": true})", "action 0: has both \"scene\" and \"log\""},
        {R"({"after": 1, "log": "", "quit": true})", "action 0: \"log\" must be a non-empty string"},
        {R"({"at": 1e13, "quit": true})", "action 0: \"at\" must be at most 1000000"},
        {R"({"at": 1, "stick": [0, 1], "for": 1e13})", "action 0: \"for\" must be at most 1000000"},
        {R"({"at": 5, "quit": true}, {"at": 2, "quit": true})",
         "action 1: \"at\" 2 is before the previous action's time (5 at the earliest); actions run in the order written"},
        {R"({"at": 1, "quit": true}, {"after": 3, "quit": true}, {"at": 3.5, "quit": true})",
         "action 2: \"at\" 3.5 is before the previous action's time (4 at the earliest)"},
        {R"({"at": 5, "quit": true}, {"scene": "Level", "after": 1, "quit": true}, {"at": 5.5, "quit": true})",
         "action 2: \"at\" 5.5 is before the previous action's time (6 at the earliest)"},
    };
    for (const BadScript& c : cases) {
        try {
            Autoplay::Parse(std::string(R"({"actions": [)") + c.actions + "]}", "test.json");
            // Reached when Parse does not throw. The failure is recorded without ending the test,
            // so the remaining rows are still tried.
            ADD_FAILURE() << "accepted: " << c.actions;
        } catch (const AutoplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST_F(AutoplayRun, AStepWaitingForASceneWithNoFileIsRejected) {
    WriteAsset("scenes/Level.json", R"({"objects": []})");
    // The scene has its file, so this must pass; an exception here would fail the test.
    Script(R"({"scene": "Level", "after": 1, "quit": true})").CheckScenes(assetsDir / "scenes");
    // Parsing accepts the misspelled name, because it is well formed. Whether the scene exists is
    // found out by CheckScenes, which is given the folder to look in.
    Autoplay script = Script(R"({"at": 1, "quit": true}, {"scene": "Levle", "after": 1, "quit": true})");
    try {
        script.CheckScenes(assetsDir / "scenes");
        ADD_FAILURE() << "accepted a missing scene";
    } catch (const AutoplayError& e) {
        // The message must name the second action, counted from 0, and the scene it waits for.
        EXPECT_NE(std::string(e.what()).find("test.json: action 1: waits for the scene 'Levle'"), std::string::npos)
            << e.what();
    }
}
