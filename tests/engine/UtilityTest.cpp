/*
 * Covers three engine services that other code leans on: seeded random numbers, the queue that
 * carries work to the main thread, and the frame clock. The random and thread identity tests call
 * static functions directly, while the queue and clock tests need a running engine, because queued
 * tasks and time only advance when a frame is run.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "tests/support/EngineFixture.h"

TEST(RandomSource, RangesAndDiscAndTheSameSequenceForTheSameSeed) {
    Random::InitState(7);
    std::set<int> ints;
    // Started at the wrong ends so that the first draws replace them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        ints.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, Random::value());
        hi = std::max(hi, Random::value());
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
    // The whole number range leaves out its upper end, so 5 never appears; the float range above
    // may reach both of its ends.
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(3, 3), 3);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);

    Random::InitState(42);
    int a = Random::Range(0, 1000000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

class MainThreadQueue : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};

TEST(MainThreadCheck, OnlyTheThreadThatStartedTheProgramIsTheMainThread) {
    EXPECT_TRUE(MainThread::IsMainThread());
    bool other = true;
    // The join comes before the read, so the other thread has finished writing the flag.
    std::thread([&] { other = MainThread::IsMainThread(); }).join();
    EXPECT_FALSE(other);
}

TEST_F(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnTheMainThreadAfterLateUpdate) {
    struct Late : Behaviour {
        std::vector<std::string>* order = nullptr;
        void LateUpdate() override { order->push_back("LateUpdate"); }
    };
    std::vector<std::string> order;
    GameObject::Create("late").AddComponent<Late>().order = &order;
    std::thread::id mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread poster([&] { MainThread::Post([&] { ranOn = std::this_thread::get_id(); order.push_back("task"); }); });
    poster.join();
    // The poster has already ended, yet nothing has run: posting only queues the task until a
    // frame comes.
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"LateUpdate", "task"}));
    EXPECT_EQ(ranOn, mainId);
}

TEST_F(MainThreadQueue, AFailingTaskIsLoggedAndTheNextOneStillRuns) {
    bool second = false;
    MainThread::Post([] { throw std::runtime_error("sdk callback failed"); });
    MainThread::Post([&] { second = true; });
    // Clears earlier log lines, so the match below must come from this frame.
    Debug::ClearCapture();
    Frame();
    EXPECT_TRUE(second);
    EXPECT_TRUE(Debug::Contains("sdk callback failed"));
}

class FrameTime : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};

TEST_F(FrameTime, TheClockDrivesRealTimeAndTheScaleDrivesGameTime) {
    ManualClock clock;
    engine->SetClock(&clock);
    clock.Advance(20000);
    engine->Tick();
    EXPECT_EQ(Time::unscaledTimeMicros, 20000);
    EXPECT_EQ(Time::timeMicros, 20000);
    Time::timeScale = 0.5f;
    clock.Advance(20000);
    engine->Tick();
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.01f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.02f);
    // 20000 from the first tick plus half of the second 20000. Real time goes on at full rate and
    // reaches 60000 after three ticks.
    EXPECT_EQ(Time::timeMicros, 30000);
    Time::timeScale = -3;  // counts as a pause, never as time running backwards
    clock.Advance(20000);
    engine->Tick();
    EXPECT_EQ(Time::timeMicros, 30000);
    EXPECT_EQ(Time::unscaledTimeMicros, 60000);
    EXPECT_EQ(Time::frameCount, 3u);
}
