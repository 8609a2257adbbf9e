/*
 * Checks how a guard takes hits, falls, gets up, chases, strikes, cools down and frees itself when
 * stuck. Most tests load a guard, set the player's distance or land a hit, run a counted number of
 * frames and read the guard's state, health, bat or coin log. Bat guards and robots follow
 * different rules: a hit stuns the first but not the second, and a fallen robot stays down. The
 * timings rest on frames of 1/64 s, where a wait ends at the first frame that reaches it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/audio/AudioJournal.h"
#include "engine/physics/Collider.h"
#include "gameplay/_Enemy/ObjectPooler.h"
#include "tests/gameplay/GuardFixture.h"

namespace {
using guard_test::GuardSetup;
using State = EnemyAI::State;

TEST_F(GuardTest, HitsAreCountedUntilTheFallAndIgnoredWhileStunned) {
    // A guard falls when its health drops below zero, not at zero: 5 health takes six hits and
    // ends at -1, and 0 health takes one.
    struct Case { const char* what; bool robot; int health; int fallsAtHit; };
    for (Case c : {Case{"bat", false, 5, 6}, {"robot", true, 5, 6}, {"bat, no health", false, 0, 1},
                   {"robot, no health", true, 0, 1}}) {
        Load({c.robot, c.health});
        for (int hit = 1; hit <= c.fallsAtHit; ++hit) {
            ASSERT_EQ(Falls(), 0) << c.what << " before hit " << hit;
            Hit();
            bool falls = hit == c.fallsAtHit;
            EXPECT_EQ(guard->stunned(), falls || !c.robot) << c.what << " hit " << hit;
            if (!c.robot && !falls) {
                Seconds(1);
                Hit(1);  // inside the 2 s stun: ignored
                EXPECT_EQ(guard->health(), c.health - hit) << c.what << " hit during the stun, " << hit;
                // About 2.5 s have now passed since the counted hit, enough for its 2 s stun. It's
                // only 1.5 s since the ignored one, so if that had restarted the stun, the next
                // hit wouldn't count.
                Seconds(1.5);
            } else {
                // A robot isn't stunned by a hit, so half a second is enough between two. After a
                // bat guard's fall this wait is still short of its recovery, so the health below
                // is read while it is down.
                Seconds(0.5);
            }
        }
        EXPECT_EQ(Falls(), 1) << c.what;
        EXPECT_EQ(guard->health(), c.health - c.fallsAtHit) << c.what;
    }
}

TEST_F(GuardTest, TwoWeaponsInOneStepStunABatGuardOnceButBothCountOnARobot) {
    for (bool robot : {false, true}) {
        Load({robot});
        Place(0);
        Place(1);
        Frame();
        Park(0);
        Park(1);
        // Both contacts begin in the same physics step. The first stuns a bat guard, so the second
        // is ignored and 5 becomes 4; a robot loses one for each and is left with 3.
        EXPECT_EQ(guard->health(), robot ? 3 : 4) << robot;
    }
}

TEST_F(GuardTest, AFallenBatGuardPaysOnceSlidesAndIsBackAtItsPostWithFullHealth) {
    // The post lies away from the origin because the slide multiplies the world position, and at
    // zero nothing would move.
    Load({false, 0, {10, 0, 10}});
    PlayerAt(6);
    Frame(4);
    ASSERT_EQ(guard->currentState(), State::Chasing);
    Vector3 at = guard->transform().position();
    Hit();
    EXPECT_EQ(coins.raised, (std::vector<std::string>{"add 100", "animate"}));
    EXPECT_FALSE(guard->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(engine->FindById("door")->activeSelf());
    Seconds(0.5);
    Vector3 slid = guard->transform().position();
    EXPECT_NEAR(slid.x, 1.1f * at.x, 1e-4f) << "the slide scales the world position";
    EXPECT_NEAR(slid.z, 1.2f * at.z, 1e-4f);
    Seconds(2.7);
    EXPECT_TRUE(guard->stunned()) << "down for 0.3 s and then the stun time";
    int frames = 0;
    // Stops in the first frame in which the guard is up, before a further frame could start a
    // chase of the player still near the post. The limit of 64 makes a guard that never rises fail
    // the test and not hang it.
    for (; guard->stunned() && frames < 64; ++frames) Frame();
    EXPECT_NEAR(frames, 7, 1) << "up 3.3 s after the fall";
    EXPECT_EQ(guard->transform().position(), guard->post());
    EXPECT_EQ(guard->currentState(), State::Patrolling) << "even though it fell in a chase";
    // Full health is 0 in this setup, so the next hit fells the guard again.
    EXPECT_EQ(guard->health(), 0);
    EXPECT_TRUE(guard->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(agent->enabled());
    EXPECT_FALSE(engine->FindById("door")->activeSelf()) << "nothing opens the door again";
    Hit();
    EXPECT_EQ(Falls(), 2) << "felled again, it pays again";
}

struct FailingCoinHandler {
    void Add(int) { throw std::runtime_error("coin counter broke"); }
};

TEST_F(GuardTest, AFallWhoseCoinHandlerFailsStillLeavesTheGuardDownAndPaysNoMore) {
    Load({false, 0});
    FailingCoinHandler failing;
    // Joins the fixture's own coin handler, which was subscribed in SetUp and still records the
    // payment.
    EventManager::OnAddcoin.Add({&failing, &FailingCoinHandler::Add});
    Hit();
    Hit(1);
    // `failing` lives on this stack frame, so the hub must let go of it before the test returns.
    EventManager::OnAddcoin.Remove({&failing, &FailingCoinHandler::Add});
    EXPECT_EQ(Falls(), 1);
    EXPECT_TRUE(guard->stunned());
}

TEST_F(GuardTest, AFallenRobotStaysDownAndPaysOnce) {
    Load({true, 0});
    Hit();
    Seconds(10);
    EXPECT_TRUE(guard->stunned());
    EXPECT_FALSE(agent->enabled());
    Hit(1);
    EXPECT_EQ(Falls(), 1);
    EXPECT_EQ(guard->transform().position(), guard->post()) << "a robot doesn't slide";
}

TEST_F(GuardTest, AGuardChasesAtItsChaseRangeAndStrikesAtItsAttackRange) {
    Load();
    // Both ranges include their limit: 12 starts a chase and 12.01 doesn't, 2 starts a strike and
    // 2.001 doesn't.
    PlayerAt(12.01f);
    Frame();
    EXPECT_EQ(guard->currentState(), State::Patrolling);
    PlayerAt(12);
    Frame();
    EXPECT_EQ(guard->currentState(), State::Chasing);
    agent->isStopped = true;  // stand, so that the distance stays where it is put
    PlayerAt(2.001f);
    Frame();
    EXPECT_EQ(guard->currentState(), State::Chasing);
    PlayerAt(2);
    Frame();
    EXPECT_EQ(guard->currentState(), State::Attacking);
}


TEST_F(GuardTest, ABatGuardSwingsAfterAWindupAndAgainEveryStrikeLength) {
    Load();
    guard->PlayerLocked(10);
    PlayerAt(1.5f);
    Frame();  // the strike begins
    ASSERT_EQ(guard->currentState(), State::Attacking);
    std::string on;  // per frame: is the bat on?
    for (int i = 0; i < 64 * 3; ++i) {
        Frame();
        on += bat->enabled() ? '1' : '0';
    }
    // Entry i is the frame (i + 1) / 64 s after the strike began. A wait resumes at the first
    // frame that reaches it: the swing at 26/64 s, off at 33/64, the end step 1.2 s after that
    // (110/64), the next strike in the frame after it and its swing 0.4 s later.
    EXPECT_EQ(on.find('1'), 25u);
    // Starting at 25 skips the zeros of the windup, and starting at 32 in the next search skips
    // the first swing. The second swing follows from 110 + 1 + 26 = 137 frames, which is index
    // 136.
    EXPECT_EQ(on.find('0', 25), 32u);
    EXPECT_EQ(on.find('1', 32), 136u);
}

TEST_F(GuardTest, ARobotFiresBothShootersATenthApartAndAgainEveryStrikeLength) {
    Load({true});
    auto& pool = *engine->FindById("pool")->GetComponent<ObjectPooler>();
    guard->PlayerLocked(10);
    PlayerAt(1.5f);
    Frame();
    // The pool starts with 4 shots and loses one per firing; none comes back while this test runs.
    EXPECT_EQ(pool.queued(), 3u) << "the first shot in the frame of the strike";
    EXPECT_TRUE(bat->enabled());
    // Six frames are 0.094 s, just short of the 0.1 s gap; the seventh reaches 0.109 s and fires.
    Frame(6);
    EXPECT_EQ(pool.queued(), 3u);
    Frame();
    EXPECT_EQ(pool.queued(), 2u) << "the second 0.1 s later";
    EXPECT_FALSE(bat->enabled());
    Frame(77);  // 1.3 s after the strike began
    EXPECT_EQ(pool.queued(), 2u);
    Frame(2);
    EXPECT_EQ(pool.queued(), 1u) << "the next strike";
}

TEST_F(GuardTest, APlayersDeathDuringAStrikeSendsTheGuardIntoCooldownTwice) {
    Load();
    guard->PlayerLocked(10);
    PlayerAt(1.5f);
    Frame();
    Seconds(0.5);
    EventManager::DoFirePlayerDied();
    EXPECT_EQ(guard->currentState(), State::Cooldown) << "at once";
    PlayerAt(20);  // the dead player is carried off, out of sight
    // Without the restart the cooldown would end 3 s after the death. The strike ends about 1.2 s
    // after it, which moves the end to about 4.2 s, between the two checks at 4.1 s and 4.3 s.
    Seconds(1.2 + 3 - 0.1);  // the strike's end step restarted the 3 s cooldown
    EXPECT_EQ(guard->currentState(), State::Cooldown);
    Seconds(0.2);
    EXPECT_EQ(guard->currentState(), State::Patrolling);
}

TEST_F(GuardTest, AStunnedGuardDoesNotHearOfThePlayersDeath) {
    Load();
    guard->PlayerLocked(10);
    PlayerAt(5);
    Frame();
    Hit();
    EventManager::DoFirePlayerDied();
    // A guard that heard of the death would be in Cooldown here.
    EXPECT_EQ(guard->currentState(), State::Chasing);
}

// A guard kept from moving counts as stuck: at the third still check when two intervals of
// 0.5 s make exactly 1 s; at the origin the first check already counts as still.
TEST_F(GuardTest, AGuardStandingStillIsSentOnByTheStuckRule) {
    struct Case { Vector3 post; int sentOnAtFrame; };
    // Checks come every 32 frames. The third still one is at 3 * 32 = 96 from the origin, and at 4
    // * 32 = 128 from (5, 0, 5), where the first check doesn't count.
    for (Case c : {Case{{0, 0, 0}, 96}, {{5, 0, 5}, 128}}) {
        Load({false, 5, c.post, R"("patrolPoints": ["point.a", "point.b"], "patrolWaitTime": 100,)"});
        agent->isStopped = true;
        // The marker matches neither patrol point, so a changed destination shows that the guard
        // was sent on. The 100 s patrol wait can't be the cause within 300 frames.
        Vector3 marker{0, 0, -20};
        agent->SetDestination(marker);
        int frame = 0;
        while (agent->destination() == marker && frame < 300) {
            Frame();
            ++frame;
        }
        EXPECT_EQ(frame, c.sentOnAtFrame) << c.post.x;
    }
}
}  // namespace
