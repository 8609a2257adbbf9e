/*
 * Runs tweens, sequences, shakes, jumps and delayed calls through a started engine, frame by
 * frame, and checks where values stand and in which frame callbacks fire. The expected numbers
 * rest on a frame of 1/64 s, so 0.25 s is 16 frames and 0.5 s is 32. Such binary fractions add up
 * without rounding, which lets many checks compare floats exactly. A typical test makes its
 * tweens, advances with Frame, then reads the target and a log filled by Note. Setters and
 * callbacks capture locals by reference, so those locals must outlive the frames in which they
 * run.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
// Starts an engine for each test, so frame numbers in the expected logs count from that start.
class Tweens : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }

    static Transform& Thing(const char* name, Vector3 at = {}) {
        Transform& t = GameObject::Create(name).transform();
        t.SetPosition(at);
        return t;
    }
    // Builds a callback that appends an entry such as "call@17". The frame number is read when the
    // callback runs, not when it is made. The log is held by reference and must outlive the
    // callback; the text is copied into it.
    static std::function<void()> Note(std::vector<std::string>& log, std::string what) {
        return [&log, what] { log.push_back(fmt::format("{}@{}", what, Time::frameCount)); };
    }
    // Looks through all captured lines, so a test that checks several cases in turn has to call
    // Debug::ClearCapture between them.
    static bool ErrorLogged() {
        for (const LogLine& l : Debug::Lines())
            if (l.level == LogLevel::Error) return true;
        return false;
    }
};

// An empty component, for tests that need a component as a tween's target or a call's owner.
struct Holder : Behaviour {};

// Lets a test run its own code in the Update and LateUpdate phases. Both functions must be set
// before the first frame, since calling an empty std::function throws.
struct Hooks : Behaviour {
    std::function<void()> update;
    std::function<void()> lateUpdate;

protected:
    void Update() override { update(); }
    void LateUpdate() override { lateUpdate(); }
};
}  // namespace

TEST_F(Tweens, AMoveTakesItsStartAfterItsDelayAndWritesTheExactEndBeforeItsCallback) {
    Transform& t = Thing("mover");
    Vector3 seenAtEnd;
    int completions = 0;
    Tween::Move(t, {1, 2, 3}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] {
        seenAtEnd = t.position();
        ++completions;
    });
    // Half of the 16-frame delay passes before the object is moved.
    Frame(8);
    t.SetPosition({1, 0, 0});  // moved during the delay: this is where it starts
    Frame(8);
    EXPECT_EQ(t.position(), Vector3(1, 0, 0));
    // Frame 32 is halfway through the move: from (1, 0, 0) to (1, 2, 3) that is (1, 1, 1.5). A
    // start taken at creation would give x = 0.5.
    Frame(16);
    EXPECT_EQ(t.position(), Vector3(1, 1, 1.5f));
    // Frame 47 is one short of the end, which comes at 16 frames of delay plus 32 of movement.
    Frame(15);
    EXPECT_EQ(completions, 0);
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seenAtEnd, Vector3(1, 2, 3));
    // Further frames must not complete the tween a second time.
    Frame(4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tween::IsTweening(t));
}

TEST_F(Tweens, AZeroOrBadDurationCompletesAtTheFirstUpdate) {
    struct Case { float duration; bool error; };
    // Zero and negative durations are accepted quietly. NaN also completes with the end value, but
    // logs an error.
    for (Case c : {Case{0, false}, {-1, false}, {std::numeric_limits<float>::quiet_NaN(), true}}) {
        Debug::ClearCapture();
        float v = 0;
        bool done = false;
        Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 7, c.duration).OnComplete([&] { done = true; });
        // Even with no duration, nothing completes inside the call that makes the tween.
        EXPECT_FALSE(done);
        Frame();
        EXPECT_TRUE(done) << c.duration;
        EXPECT_EQ(v, 7.0f) << c.duration;
        EXPECT_EQ(ErrorLogged(), c.error) << c.duration;
    }
}

TEST_F(Tweens, ATweenMadeDuringAFrameCountsItsTimeFromTheNextFrame) {
    struct Starter : Behaviour {
        std::vector<std::string>* log = nullptr;
        void Update() override {
            if (Time::frameCount != 1) return;
            // Made in the Update of frame 1, before that frame's tween step. Were frame 1 counted,
            // the 16 frames would end at 16 instead of 17.
            Tween::DelayedCall(0.25f, Note(*log, "call"));
            Tween::To<float>([] { return 0.0f; }, [](float) {}, 1, 0.25f).OnComplete(Note(*log, "tween"));
        }
    };
    std::vector<std::string> log;
    GameObject::Create("starter").AddComponent<Starter>().log = &log;
    Frame(16);
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_THAT(log, ElementsAre("call@17", "tween@17"));
}

TEST_F(Tweens, TweensOnOnePropertyUpdateInCreationOrder) {
    std::vector<std::string> writes;
    float v = 0;
    auto get = [&] { return v; };
    Tween::To<float>(get, [&](float x) { v = x; writes.push_back("first"); }, 4, 1).SetEase(Ease::Linear);
    Tween::To<float>(get, [&](float x) { v = x; writes.push_back("second"); }, 8, 1).SetEase(Ease::Linear);
    Frame(32);
    // Only the last two writes matter here: they are the ones of frame 32.
    EXPECT_THAT(std::vector<std::string>(writes.end() - 2, writes.end()), ElementsAre("first", "second"));
    // Both started in the first frame, the second from the first's first write (1/64 of 4).
    EXPECT_EQ(v, 0.0625f + (8 - 0.0625f) / 2);
    Frame(32);
    EXPECT_EQ(v, 8.0f);
}

TEST_F(Tweens, AnIntTweenCountsThroughItsStepsAndEndsOnItsEndValue) {
    int holder = 1400;
    std::vector<int> steps;
    // OnUpdate runs after the setter, so holder already has this frame's value, including 1500 in
    // the last one.
    Tween::To([&] { return holder; }, [&](int x) { holder = x; }, 1500, 0.5f).OnUpdate([&] {
        steps.push_back(holder);
    });
    Frame(16);
    EXPECT_EQ(holder, 1475);  // OutQuad: three quarters of the way at half time
    Frame(16);
    EXPECT_EQ(holder, 1500);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.back(), 1500);
    EXPECT_EQ(steps.size(), 32u);  // one step a frame
}

TEST_F(Tweens, RotationsTurnTheShortestWay) {
    Transform& t = Thing("door");
    t.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees through 0, so halfway is 0; the long way would be
    // at 180 there. DeltaAngle makes 360 and 0 count as equal.
    Tween::LocalRotate(t, Vector3{0, 10, 0}, 0.5f).SetEase(Ease::Linear);
    Frame(16);
    EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().y, 0), 0, 1e-3);
    Frame(16);
    EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().y, 10), 0, 1e-3);
}

TEST_F(Tweens, ASequencePlaysAppendJoinInsertIntervalAndCallbacksOnItsTimeline) {
    float x = 0, y = 0, z = 0;
    auto to = [](float& v, float end, float seconds) {
        return Tween::To<float>([&v] { return v; }, [&v](float n) { v = n; }, end, seconds).SetEase(Ease::Linear);
    };
    std::vector<std::string> log;
    Sequence s = Tween::NewSequence();
    // Join starts y together with x at 0, and as y is longer it moves the sequence's end to 0.5.
    // The interval then takes the end to 0.75, where the "end" callback sits. Insert places z from
    // 0.125 to 0.375 without moving that end.
    s.Append(to(x, 1, 0.25f))
        .Join(to(y, 2, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback(Note(log, "end"))
        .Insert(0.125f, to(z, 1, 0.25f))
        .InsertCallback(0.25f, Note(log, "quarter"))
        .OnComplete(Note(log, "complete"));
    EXPECT_EQ(s.Duration(), 0.75f);

    // At 0.125 s x is halfway, y has done a quarter of its way to 2, and z is just starting.
    Frame(8);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(z, 0.0f);
    Frame(8);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(z, 0.5f);
    EXPECT_THAT(log, ElementsAre("quarter@16"));
    // Frame 47 is the last one before the end at 0.75 s, so neither "end" nor "complete" may have
    // run.
    Frame(31);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 1.0f);
    EXPECT_THAT(log, ElementsAre("quarter@16"));
    Frame();
    EXPECT_THAT(log, ElementsAre("quarter@16", "end@48", "complete@48"));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweens, LoopsRestartFromTheBeginning) {
    struct Case { int loops; int frames; int callbacks; float x; bool complete; };
    // One loop is 16 frames. After 24 frames of three loops, one callback has run and x is at 0.5
    // again. After 48 the last loop keeps its end value, 1. With -1 it never completes, and at
    // frame 160, exactly ten loops in, x is back at its start.
    for (Case c : {Case{3, 24, 1, 0.5f, false}, {3, 48, 3, 1, true}, {-1, 160, 10, 0, false}}) {
        float x = 0;
        int callbacks = 0;
        bool complete = false;
        Sequence s = Tween::NewSequence();
        s.Append(Tween::To<float>([&] { return x; }, [&](float v) { x = v; }, 1, 0.25f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(c.loops)
            .OnComplete([&] { complete = true; });
        Frame(c.frames);
        EXPECT_EQ(callbacks, c.callbacks) << c.loops << " loops, " << c.frames << " frames";
        EXPECT_EQ(x, c.x) << c.loops << " loops, " << c.frames << " frames";
        EXPECT_EQ(complete, c.complete) << c.loops << " loops, " << c.frames << " frames";
        // The endless case would otherwise go on writing to x after x has gone out of scope.
        s.Kill();
    }
    Transform& t = Thing("bouncer");
    // The second loop starts from 0 again, which puts frame 24 at x = 2. Taking the start anew at
    // 4 would leave the object standing still.
    Tween::Move(t, {4, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(2);
    Frame(24);
    EXPECT_EQ(t.position(), Vector3(2, 0, 0));
}

TEST_F(Tweens, KillByTargetStopsItsTweensAndCompletesThemOnlyWhenAsked) {
    for (bool complete : {false, true}) {
        // A new engine for each case restarts the frame count, so both cases can expect the same
        // frame numbers.
        engine.reset();
        StartEngine();
        Transform& a = Thing("a");
        Transform& b = Thing("b");
        std::vector<std::string> log;
        Tweener move = Tween::Move(a, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Note(log, "a moved"));
        Tween::Scale(a, 2.0f, 0.5f).OnComplete(Note(log, "a scaled"));
        Tween::Move(b, {4, 0, 0}, 0.5f).OnComplete(Note(log, "b moved"));
        Frame(16);
        // Two tweens belong to a, the move and the scale. With complete set, Kill writes their end
        // values and runs their callbacks at once, hence "@16" in the log; without it, a stays
        // halfway at x = 2.
        EXPECT_EQ(Tween::Kill(a, complete), 2);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(Tween::IsTweening(a));
        move.SetEase(Ease::InBack).Kill(true);  // a stale handle does nothing
        Frame(32);
        EXPECT_EQ(a.position(), complete ? Vector3(4, 0, 0) : Vector3(2, 0, 0)) << complete;
        auto expected = complete ? std::vector<std::string>{"a moved@16", "a scaled@16", "b moved@32"}
                                 : std::vector<std::string>{"b moved@32"};
        EXPECT_EQ(log, expected) << complete;
    }
}

TEST_F(Tweens, ADestroyedTargetEndsItsTweensSequencesAndOwnedCallsSilently) {
    Transform& t = Thing("doomed");
    Holder& owner = t.gameObject().AddComponent<Holder>();
    std::vector<std::string> log;
    Tweener move = Tween::Move(t, {1, 0, 0}, 0.5f).OnUpdate(Note(log, "update")).OnComplete(Note(log, "moved"));
    Sequence s = Tween::NewSequence();
    // The scale's target is the doomed object, and its death ends the whole sequence, so the
    // callback after it never runs.
    s.Append(Tween::Scale(t, 2.0f, 0.25f)).AppendCallback(Note(log, "sequence callback"));
    // The last argument ties the call to the component's life. The free call below has no owner
    // and still runs.
    Tweener owned = Tween::DelayedCall(0.25f, Note(log, "owned call"), false, &owner);
    Tween::DelayedCall(0.25f, Note(log, "free call"));
    Frame(4);
    // Drops the "update" entries of the first four frames, so that whatever is logged later
    // happened after the destruction.
    log.clear();
    Destroy(t.gameObject());
    Frame(32);
    EXPECT_THAT(log, ElementsAre("free call@16"));
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(ErrorLogged());

    // Scene loads take the scene's objects' tweens along; a call without owner lives on.
    Transform& u = Thing("in old scene");
    Tween::Move(u, {1, 0, 0}, 0.25f).OnComplete(Note(log, "old scene tween"));
    Tween::DelayedCall(0.25f, Note(log, "call across scenes"));
    ASSERT_TRUE(engine->LoadSceneFromJson("Next", R"({"objects": []})"));
    // The call was made after frame 36, so it runs at 52; the load does not restart the frame
    // count.
    Frame(16);
    EXPECT_THAT(log, ElementsAre("free call@16", "call across scenes@52"));
    EXPECT_FALSE(ErrorLogged());
}

// Targets are looked at again only once some object has died; these die where that is easy
// to miss: during the step, and before their tween is even made.
TEST_F(Tweens, ATargetThatDiesWhileTweensPlayEndsItsTweensAtTheNextLook) {
    std::vector<std::string> log;
    Holder& victim = Thing("victim").gameObject().AddComponent<Holder>();
    Holder& late = Thing("late").gameObject().AddComponent<Holder>();
    Hooks& hooks = Thing("hooks").gameObject().AddComponent<Hooks>();
    float x = 0;
    auto make = [&x, &log](const Object& target, const char* name) {
        Tween::To<float>([&x] { return x; }, [&x](float v) { x = v; }, 1, 1)
            .SetTarget(target)
            .OnUpdate(Note(log, name));
    };
    // Made before the victim's tween and therefore updated first. In frame 3 it destroys the
    // victim before the victim's own turn, so "victim@3" must not appear.
    Tween::Move(Thing("killer"), {1, 0, 0}, 1).OnUpdate([&] {
        if (Time::frameCount == 3) Destroy(victim.gameObject());
    });
    make(victim, "victim");
    hooks.update = [&] {
        if (Time::frameCount == 5) Destroy(late.gameObject());
    };
    // LateUpdate comes after the tween step and after the Update that destroyed the target. The
    // tween made here must never reach its OnUpdate.
    hooks.lateUpdate = [&] {
        if (Time::frameCount == 5) make(late, "late");
    };
    Frame(8);
    EXPECT_THAT(log, ElementsAre("victim@1", "victim@2"));
    EXPECT_FALSE(ErrorLogged());
}

TEST_F(Tweens, RealTimeTweensAndCallsRunAtTimeScaleZero) {
    Transform& scaled = Thing("scaled");
    Transform& real = Thing("real");
    std::vector<std::string> log;
    Tween::Move(scaled, {1, 0, 0}, 0.25f);
    Tween::Move(real, {1, 0, 0}, 0.25f).SetUpdate(true);
    Tween::DelayedCall(0.25f, Note(log, "scaled call"));
    Tween::DelayedCall(0.25f, Note(log, "real call"), true);
    // Set after the tweens are made: the time scale counts while they play, not at creation.
    Time::timeScale = 0;
    Frame(32);
    EXPECT_EQ(scaled.position(), Vector3(0, 0, 0));
    EXPECT_EQ(real.position(), Vector3(1, 0, 0));
    EXPECT_THAT(log, ElementsAre("real call@16"));
    // The scaled ones have made no progress in 32 frames and now need their full 16, ending at
    // frame 48.
    Time::timeScale = 1;
    Frame(16);
    EXPECT_EQ(scaled.position(), Vector3(1, 0, 0));
    EXPECT_THAT(log, ElementsAre("real call@16", "scaled call@48"));
}

TEST_F(Tweens, AShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
    struct Case { bool ui; bool fadeOut; float strength; };
    for (Case c : {Case{false, true, 0.5f}, {false, false, 0.5f}, {true, true, 10}}) {
        Transform& t = Thing("shaken", {1, 2, 3});
        Vector2 anchored{5, 6};
        auto get2 = [&] { return anchored; };
        auto set2 = [&](Vector2 v) { anchored = v; };
        auto offset = [&] {
            return c.ui ? Vector2::Distance(anchored, {5, 6}) : Vector3::Distance(t.localPosition(), {1, 2, 3});
        };
        std::vector<float> path;
        // The same seed twice: the second run must repeat the first one's offsets exactly.
        for (uint64_t seed : {9u, 9u}) {
            // Seeding comes before the tween is made, so both runs begin from the same random
            // state.
            Random::InitState(seed);
            if (c.ui)
                Tween::ShakeAnchorPos(t, get2, set2, 0.5f, c.strength, 10, 90, false, c.fadeOut);
            else
                Tween::ShakePosition(t, 0.5f, c.strength, 10, 90, false, c.fadeOut);
            float largest = 0;
            std::vector<float> run;
            for (int f = 0; f < 32; ++f) {
                Frame();
                run.push_back(offset());
                largest = std::max(largest, run.back());
                // The factor leaves room for float rounding in the distance.
                EXPECT_LE(run.back(), c.strength * 1.0001f) << "ui " << c.ui << " frame " << f;
            }
            // Guards against a shake that passes the limit above by hardly moving.
            EXPECT_GT(largest, c.strength / 2) << "ui " << c.ui;
            EXPECT_EQ(offset(), 0.0f) << "ui " << c.ui;
            if (!path.empty()) {
                EXPECT_EQ(run, path) << "the same seed shakes the same way";
            }
            path = run;
        }
        Destroy(t.gameObject());
    }
    // A looping shake swings the same way in every loop.
    Transform& t = Thing("looped", {1, 2, 3});
    // The loops are compared position by position, so the second must reuse the first one's swings
    // instead of drawing new ones.
    Tween::ShakePosition(t, 0.5f, 1).SetLoops(2);
    std::vector<Vector3> loops[2];
    for (auto& loop : loops)
        for (int f = 0; f < 32; ++f) {
            Frame();
            loop.push_back(t.localPosition());
        }
    EXPECT_EQ(loops[0], loops[1]);
    EXPECT_EQ(loops[1].back(), Vector3(1, 2, 3));
}

TEST_F(Tweens, AJumpPeaksAtItsPowerAndLandsOnItsEnd) {
    struct Case { int jumps; std::vector<int> peakFrames; };
    for (const Case& c : {Case{1, {16}}, Case{2, {8, 24}}}) {
        Transform& t = Thing("hopper", {1, 2, 3});
        // Start and end are the same point, so y shows the arc alone: 2 plus the power of 0.5
        // peaks at 2.5. Two jumps take 16 frames each and peak in the middle of theirs, at frames
        // 8 and 24.
        Tween::Jump(t, {1, 2, 3}, 0.5f, c.jumps, 0.5f);
        std::vector<int> peaks;
        float highest = 0;
        for (int f = 1; f <= 32; ++f) {
            Frame();
            highest = std::max(highest, t.position().y);
            if (t.position().y == 2.5f) peaks.push_back(f);
        }
        EXPECT_EQ(peaks, c.peakFrames) << c.jumps << " jumps";
        EXPECT_EQ(highest, 2.5f);
        EXPECT_EQ(t.position(), Vector3(1, 2, 3));
        Destroy(t.gameObject());
    }
}

TEST_F(Tweens, AFailingCallbackIsLoggedOnceAndOtherTweensGoOn) {
    float v = 0;
    int writes = 0;
    bool otherDone = false;
    Tween::To<float>([&] { return v; }, [&](float) { ++writes; throw std::runtime_error("bad setter"); }, 1, 0.25f);
    Tween::DelayedCall(0, [] { throw std::runtime_error("bad call"); });
    Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 0.25f).OnComplete([&] { otherDone = true; });
    Frame(16);
    // One write in 16 frames: the setter is not called again after it has thrown.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(otherDone);
    EXPECT_TRUE(Debug::Contains("bad setter in Tween.tween update"));
    EXPECT_TRUE(Debug::Contains("bad call in Tween.DelayedCall"));
}

TEST_F(Tweens, ASequenceRefusesItemsOnceItHasStarted) {
    float v = 0;
    Sequence s = Tween::NewSequence();
    s.AppendInterval(0.25f);
    // A single frame is enough to start the sequence, even though it is still inside its interval.
    Frame();
    s.Append(Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 0.25f));
    EXPECT_TRUE(Debug::Contains("a sequence takes no new items once it has started"));
    EXPECT_EQ(s.Duration(), 0.25f);
}

TEST_F(Tweens, TweensAdvanceAfterUpdateAndBeforeLateUpdate) {
    struct Watcher : Behaviour {
        std::vector<float> inUpdate, inLate;
        void Update() override { inUpdate.push_back(transform().position().x); }
        void LateUpdate() override { inLate.push_back(transform().position().x); }
    };
    Transform& t = Thing("watched");
    Watcher& w = t.gameObject().AddComponent<Watcher>();
    Tween::Move(t, {1, 0, 0}, 2.0f / 64).SetEase(Ease::Linear);
    Frame(2);
    // The move takes two frames. Update sees the position before that frame's step, LateUpdate the
    // one after it.
    EXPECT_THAT(w.inUpdate, ElementsAre(0.0f, 0.5f));
    EXPECT_THAT(w.inLate, ElementsAre(0.5f, 1.0f));
}

// A callback that makes many tweens while its own tween plays: the one playing goes on
// unharmed, and the new ones start the next frame.
TEST_F(Tweens, TweensMadeInsideCallbacksLeaveThePlayingOnesWhole) {
    // The setters keep references to the elements, so the vector must not be resized while the
    // tweens live.
    std::vector<float> made(2000);
    auto makeMany = [&made] {
        for (float& x : made) Tween::To<float>([&x] { return x; }, [&x](float y) { x = y; }, 1, 0.25f);
    };
    Transform& mover = Thing("mover");
    Transform& pulser = Thing("pulser");
    bool first = true;
    int completions = 0;
    Tweener move = Tween::Move(mover, {1, 0, 0}, 0.25f).SetEase(Ease::Linear);
    move.OnUpdate([&] {
        // Makes the tweens in the first update only; exchange clears the flag before makeMany
        // runs.
        if (std::exchange(first, false)) makeMany();
    });
    move.OnComplete([&] {
        ++completions;
        makeMany();
    });
    Sequence s = Tween::NewSequence();
    // The callback sits at time 0, so it makes its tweens in frame 1, and the appended move still
    // ends at frame 16.
    s.AppendCallback(makeMany).Append(Tween::Move(pulser, {0, 2, 0}, 0.25f).SetEase(Ease::Linear));
    Frame();
    move.OnUpdate([] {});  // from outside its callback: taken without complaint
    EXPECT_FALSE(ErrorLogged());
    // Still 0, since tweens made during frame 1 have not taken a step yet.
    EXPECT_EQ(made[0], 0.0f);
    Frame(16);
    EXPECT_EQ(mover.position(), Vector3(1, 0, 0));
    EXPECT_EQ(pulser.position(), Vector3(0, 2, 0));
    EXPECT_EQ(completions, 1);
    // Those made in frame 1 end at frame 17. The batch made by the completion in frame 16 takes
    // its first step after them, starts from 1 and so leaves the value at 1.
    EXPECT_EQ(made[0], 1.0f);
    EXPECT_FALSE(ErrorLogged());
}
