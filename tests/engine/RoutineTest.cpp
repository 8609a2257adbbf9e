/*
 * Runs coroutines and delayed calls frame by frame and checks the exact frame in which each step
 * happens. Runner stamps its notes with Time::frameCount and Delayed stores the frame of each
 * call, while the fixtures start the engine and create one fresh object before each test. Frame
 * then moves the clock on. The expected numbers rest on frames of 1/64 second, so a wait of 0.25
 * seconds is 16 frames.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <functional>

#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
// Records the frame each step of its routines ran in.
class Runner : public Behaviour {
public:
    std::vector<std::string> steps;

    // Step and frame share one string, so a single ElementsAre checks both order and timing.
    void Note(const std::string& s) { steps.push_back(fmt::format("{}@{}", s, Time::frameCount)); }

    Routine Waits(float scaled) {
        Note("begin");
        co_await WaitForSeconds(scaled);
        Note("end");
    }
    Routine Real(float seconds) {
        Note("begin");
        co_await WaitForSecondsRealtime(seconds);
        Note("end");
    }
    Routine Frames() {
        Note("a");
        co_await NextFrame();
        Note("b");
        co_await NextFrame();
        Note("c");
    }
    Routine Child() {
        Note("child");
        // Two frames' worth of time. The value is an exact binary fraction, so rounding can't move
        // the resume to another frame.
        co_await WaitForSeconds(2.0f / 64);
        Note("child done");
    }
    Routine Parent() {
        Note("parent");
        // The child starts within the parent's own frame, and the parent goes on in the frame the
        // child ends, with no extra frame on either side.
        co_await Child();
        Note("parent done");
    }
    // Notes each frame whether another routine is still under way.
    Routine Watch(RoutineHandle other, int frames) {
        for (int k = 0; k < frames; ++k) {
            // Waiting comes before looking, so the first note belongs to the frame after the
            // start.
            co_await NextFrame();
            Note(Behaviour::IsRoutineRunning(other) ? "running" : "ended");
        }
    }
    Routine Throws() {
        Note("before");
        // Suspending first makes the exception come out of a step resumed by the frame loop, not
        // out of StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

class Routines : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        runner = &GameObject::Create("runner").AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};
}  // namespace

TEST_F(Routines, AWaitResumesAtTheFirstFrameWhoseTimeReachesIt) {
    runner->StartRoutine(runner->Waits(0.5f));
    // 31 frames make 31/64 = 0.484 seconds, still short of 0.5. The next one reaches 32/64
    // exactly.
    Frame(31);
    EXPECT_THAT(runner->steps, ElementsAre("begin@0"));
    Frame();
    EXPECT_THAT(runner->steps, ElementsAre("begin@0", "end@32"));
}

TEST_F(Routines, AZeroOrNegativeWaitResumesNextFrameNeverTheSame) {
    for (float wait : {0.0f, -1.0f}) {
        runner->steps.clear();
        // The second pass starts at frame 1, not 0, so the expected frame is worked out from the
        // current count.
        uint64_t start = Time::frameCount;
        runner->StartRoutine(runner->Waits(wait));
        // StartRoutine runs the body up to its first wait at once, so "begin" is there already but
        // "end" must not be.
        EXPECT_EQ(runner->steps.size(), 1u);
        Frame();
        ASSERT_EQ(runner->steps.size(), 2u) << wait;
        EXPECT_EQ(runner->steps[1], fmt::format("end@{}", start + 1));
    }
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    Time::timeScale = 0;
    runner->StartRoutine(runner->Waits(0.25f));
    auto& other = GameObject::Create("real").AddComponent<Runner>();
    other.StartRoutine(other.Real(0.25f));
    // The frame count still rises at time scale zero. The real-time wait ends at frame 16, while
    // the scaled one gains nothing in all 100 frames.
    Frame(100);
    EXPECT_EQ(runner->steps.size(), 1u);
    EXPECT_THAT(other.steps, ElementsAre("begin@0", "end@16"));
    Time::timeScale = 1;
    // The frozen wait still needs its whole 0.25 seconds, so it ends 16 frames after the clock
    // restarts: 100 + 16 = 116.
    Frame(16);
    EXPECT_EQ(runner->steps.back(), "end@116");
}

TEST_F(Routines, NextFrameAndNestedRoutines) {
    runner->StartRoutine(runner->Frames());
    // The last step runs in frame 2. The third frame only moves the count on, so the parent below
    // starts at frame 3 and its child's two-frame wait ends at 5.
    Frame(3);
    EXPECT_THAT(runner->steps, ElementsAre("a@0", "b@1", "c@2"));
    runner->steps.clear();
    runner->StartRoutine(runner->Parent());
    Frame(2);
    EXPECT_THAT(runner->steps, ElementsAre("parent@3", "child@3", "child done@5", "parent done@5"));
}

// One way to stop a routine and whether the routine should outlive it. The lambdas capture
// nothing, which lets them convert to plain function pointers.
struct StopCase {
    const char* what;
    void (*stop)(Runner&, RoutineHandle);
    bool keepsRunning;
};

TEST_F(Routines, StopRules) {
    const StopCase cases[] = {
        {"stop by handle", [](Runner& r, RoutineHandle h) { r.StopRoutine(h); }, false},
        {"stop all", [](Runner& r, RoutineHandle) { r.StopAllRoutines(); }, false},
        {"object deactivated", [](Runner& r, RoutineHandle) { r.gameObject().SetActive(false); }, false},
        {"object deactivated and back", [](Runner& r, RoutineHandle) {
             r.gameObject().SetActive(false);
             r.gameObject().SetActive(true);
         }, false},
        {"object destroyed", [](Runner& r, RoutineHandle) { Destroy(r.gameObject()); }, false},
        {"only the component disabled", [](Runner& r, RoutineHandle) { r.SetEnabled(false); }, true},
    };
    for (const StopCase& c : cases) {
        Runner& r = GameObject::Create(c.what).AddComponent<Runner>();
        // The destroyed case leaves r dangling after the frames below, so the steps are read only
        // while this reference still holds.
        Ref<Runner> alive = &r;
        RoutineHandle h = r.StartRoutine(r.Frames());
        c.stop(r, h);
        // Asked before any frame has run, so each stop must take effect at once, even the one that
        // goes through Destroy.
        EXPECT_EQ(Behaviour::IsRoutineRunning(h), c.keepsRunning) << c.what;
        Frame(3);
        if (alive) {
            // A full run leaves three steps and a stopped one keeps only its first. Switching the
            // object back on must not revive the routine.
            EXPECT_EQ(r.steps.size() == 3, c.keepsRunning) << c.what;
        }
    }
}

TEST_F(Routines, ARoutineIsRunningUntilItEndsOrFails) {
    RoutineHandle frames = runner->StartRoutine(runner->Frames());
    RoutineHandle throws = runner->StartRoutine(runner->Throws());
    Runner& watcher = GameObject::Create("watcher").AddComponent<Runner>();
    // Started after the routine it watches. In frame 2 that routine runs its last step and the
    // watcher already notes "ended" in the same frame.
    watcher.StartRoutine(watcher.Watch(frames, 3));
    EXPECT_TRUE(Behaviour::IsRoutineRunning(frames));
    EXPECT_TRUE(Behaviour::IsRoutineRunning(throws));
    Frame();
    // The exception is thrown in frame 1, and from then on the handle counts as not running, just
    // as after a normal end.
    EXPECT_FALSE(Behaviour::IsRoutineRunning(throws));
    EXPECT_TRUE(Behaviour::IsRoutineRunning(frames));
    Frame();
    EXPECT_FALSE(Behaviour::IsRoutineRunning(frames));
    Frame();
    EXPECT_FALSE(Behaviour::IsRoutineRunning(frames));
    // An empty handle may be asked about too and is never running.
    EXPECT_FALSE(Behaviour::IsRoutineRunning(RoutineHandle{}));
    EXPECT_THAT(watcher.steps, ElementsAre("running@1", "ended@2", "ended@3")) << "ended within its last frame";
}

TEST_F(Routines, StoppingReachesOnlyTheRoutinesItNames) {
    // Two runners share one object, to tell a stop that covers one component from a deactivation
    // that covers the whole object.
    GameObject& shared = GameObject::Create("shared");
    Runner& a = shared.AddComponent<Runner>();
    Runner& b = shared.AddComponent<Runner>();
    Runner& c = GameObject::Create("other").AddComponent<Runner>();
    for (Runner* r : {&a, &b, &c}) {
        r->StartRoutine(r->Frames());
        r->StartRoutine(r->Frames());
    }
    // A third routine on c, stopped alone. Starts alone give a and b two steps each and c three.
    // One frame then adds two to b and two to c, making 2, 4 and 5.
    RoutineHandle one = c.StartRoutine(c.Frames());
    a.StopAllRoutines();
    c.StopRoutine(one);
    Frame();
    EXPECT_EQ(a.steps.size(), 2u);
    EXPECT_EQ(b.steps.size(), 4u);
    EXPECT_EQ(c.steps.size(), 5u);

    // Deactivating ends b's routines at 4 steps. The two left on c each take their last step, so 5
    // becomes 7.
    shared.SetActive(false);
    Frame(2);
    EXPECT_EQ(b.steps.size(), 4u);
    EXPECT_EQ(c.steps.size(), 7u);
}

TEST_F(Routines, AHandleOfAnEndedRoutineStopsNothingLater) {
    RoutineHandle ended = runner->StartRoutine(runner->Frames());
    Frame(3);
    runner->steps.clear();
    RoutineHandle fresh = runner->StartRoutine(runner->Frames());
    EXPECT_NE(fresh, ended);
    // The old handle must not match the new routine, although both come from the same runner and
    // the same coroutine.
    runner->StopRoutine(ended);
    Frame(2);
    EXPECT_THAT(runner->steps, ElementsAre("a@3", "b@4", "c@5"));
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    runner->gameObject().SetActive(false);
    // Cleared after the deactivation, so the message found below comes from the refused start.
    Debug::ClearCapture();
    RoutineHandle h = runner->StartRoutine(runner->Frames());
    EXPECT_FALSE(h);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_TRUE(Debug::Contains("Routine couldn't be started because the game object 'runner' is inactive"));
}

TEST_F(Routines, AFailingStepIsLoggedAndEndsOnlyThatRoutine) {
    runner->StartRoutine(runner->Throws());
    // Started after the failing routine and due in the same frame, so it shows that the exception
    // doesn't cut short the rest of the frame's routines.
    runner->StartRoutine(runner->Frames());
    Debug::ClearCapture();
    Frame(3);
    EXPECT_THAT(runner->steps, ElementsAre("before@0", "a@0", "b@1", "c@2"));
    EXPECT_TRUE(Debug::Contains("std::runtime_error: boom in "));
    EXPECT_TRUE(Debug::Contains("Runner.routine on 'runner'"));
    // Both the failed and the finished routine must be gone from the engine's list, not merely
    // idle.
    EXPECT_EQ(detail::Lifecycle::Routines().ActiveCount(), 0u);
}

namespace {
// Target for calls made by name: Invoke finds Fire through the name given in Describe. The hook in
// then lets a test change pending calls while one is firing.
class Delayed : public Behaviour {
public:
    std::vector<uint64_t> fired;
    std::function<void()> then;  // runs inside each call
    // Static, so it can still be read once the component has been destroyed.
    static inline int total = 0;
    static void Describe(Schema<Delayed>& s) { s.Method("Fire", &Delayed::Fire); }
    void Fire() {
        // Recorded before the hook runs, so the call counts even when the hook cancels its own
        // repeats.
        fired.push_back(Time::frameCount);
        ++total;
        if (then) then();
    }
};
REGISTER_COMPONENT(Delayed);

class DelayedCalls : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        d = &GameObject::Create("d").AddComponent<Delayed>();
    }
    Delayed* d = nullptr;
};
}  // namespace

TEST_F(DelayedCalls, OneShotAndRepeatingFireOnTime) {
    d->Invoke("Fire", 0.25f);
    d->Invoke("Fire", 0.25f);  // several pending calls of one name each fire
    // First due at 0.5 seconds, frame 32, then every 16 frames, so 48 comes next. The two single
    // calls supply both 16s.
    d->InvokeRepeating("Fire", 0.5f, 0.25f);
    EXPECT_TRUE(d->IsInvoking("Fire"));
    Frame(48);
    EXPECT_THAT(d->fired, ElementsAre(16, 16, 32, 48));
    d->CancelInvoke("Fire");
    EXPECT_FALSE(d->IsInvoking());
    // Without the cancel, the repeating call would fire again at frames 64 and 80.
    Frame(32);
    EXPECT_EQ(d->fired.size(), 4u);
}

TEST_F(DelayedCalls, SurviveDisablingAndDeactivationFreezeAtScaleZeroDieWithTheObject) {
    d->Invoke("Fire", 0.25f);
    d->SetEnabled(false);
    d->gameObject().SetActive(false);
    Time::timeScale = 0;
    // Twice the delay in frames, but no scaled time passes. The call comes 16 frames after the
    // scale returns to 1, at 32 + 16 = 48, with the component still disabled and its object
    // inactive.
    Frame(32);
    EXPECT_TRUE(d->fired.empty());
    Time::timeScale = 1;
    Frame(16);
    EXPECT_THAT(d->fired, ElementsAre(48));

    Delayed::total = 0;
    d->Invoke("Fire", 0.25f);
    Destroy(d->gameObject());
    // Long past the 16 frames the call needed. The component is gone by then, so the check reads
    // the static total.
    Frame(32);
    EXPECT_EQ(Delayed::total, 0);
}

TEST_F(DelayedCalls, AFiringCallMayCancelItsOwnAndOthersPendingCallsAndMakeNewOnes) {
    Delayed& e = GameObject::Create("e").AddComponent<Delayed>();
    Delayed& f = GameObject::Create("f").AddComponent<Delayed>();
    d->InvokeRepeating("Fire", 0.25f, 0.25f);
    e.Invoke("Fire", 0.25f);  // due in the same frame, after d's
    e.Invoke("Fire", 0.5f);
    f.Invoke("Fire", 0.25f);
    f.Invoke("Fire", 0.75f);
    // Runs in frame 16. It drops d's repeats, both of e's calls, including the one due this very
    // frame, and both of f's, then gives f a new call due at 16 + 16 = 32.
    d->then = [&] {
        d->CancelInvoke("Fire");
        e.CancelInvoke("Fire");
        f.CancelInvoke();
        f.Invoke("Fire", 0.25f);
    };
    // Goes past every original due time, the latest being frame 48, so a call that survived its
    // cancel would show up.
    Frame(64);
    EXPECT_THAT(d->fired, ElementsAre(16));
    EXPECT_TRUE(e.fired.empty());
    EXPECT_THAT(f.fired, ElementsAre(32));
    EXPECT_FALSE(d->IsInvoking() || e.IsInvoking() || f.IsInvoking());
}

TEST_F(DelayedCalls, AnUnknownMethodIsLogged) {
    Debug::ClearCapture();
    d->Invoke("Missing", 0.1f);
    // The name is looked up when Invoke is called, so nothing stays pending for a method that
    // doesn't exist.
    EXPECT_FALSE(d->IsInvoking());
    EXPECT_TRUE(Debug::Contains("Delayed has no method 'Missing'"));
}
