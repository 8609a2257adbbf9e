/*
 * Runs a guard as a state machine: Update measures the distance to the player once a frame and
 * lets the current state patrol, chase, strike or cool down. Strikes, stuns and falls run beside
 * it as routines and share state, chaseTimer, attackBusy and isStunned with it. While isStunned is
 * set, Update does nothing and hits are ignored. A sighting leads from Patrolling to Chasing to
 * Attacking, and the end of a strike picks Attacking, Chasing or Cooldown, which leads back to
 * Patrolling. Awake has to find the agent and animator before Start sends the guard off.
 */
#include "gameplay/_Enemy/EnemyAI.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "gameplay/_Enemy/ShootWithPooling.h"

REGISTER_COMPONENT(EnemyAI);

namespace {
constexpr float kBatWindup = 0.4f;
constexpr float kStrikeWindow = 0.1f;
constexpr float kStunTime = 2;
constexpr float kFallSoundDelay = 0.3f;
constexpr float kFallSlideTime = 0.5f;
constexpr float kStillDistance = 0.05f;
constexpr float kStuckTime = 1;
constexpr float kSnatchedSpeed = 3;
// Set every frame: by id, no name is compared.
constexpr int kWalking = Animator::StringToHash("isWalking");
constexpr int kRunning = Animator::StringToHash("isRunning");
constexpr int kAttack = Animator::StringToHash("Attack");
}  // namespace

void EnemyAI::Describe(Schema<EnemyAI>& s) {
    s.Field("weaponCollider", &EnemyAI::weaponCollider)
        .Field("player", &EnemyAI::player)
        .Field("agent", &EnemyAI::agent)
        .Field("chaseRange", &EnemyAI::chaseRange)
        .Field("attackRange", &EnemyAI::attackRange)
        .Field("patrolPoints", &EnemyAI::patrolPoints)
        .Field("patrolWaitTime", &EnemyAI::patrolWaitTime)
        .Field("chaseDuration", &EnemyAI::chaseDuration)
        .Field("detectionCooldown", &EnemyAI::detectionCooldown)
        .Field("attackCooldown", &EnemyAI::attackCooldown)
        .Field("walkSpeed", &EnemyAI::walkSpeed)
        .Field("runSpeed", &EnemyAI::runSpeed)
        .Field("Die", &EnemyAI::Die)
        .Field("slap", &EnemyAI::slap)
        .Field("Blood", &EnemyAI::Blood)
        .Field("anim", &EnemyAI::anim)
        .Field("homePos", &EnemyAI::homePos)
        .Field("patrolTimer", &EnemyAI::patrolTimer)
        .Field("state", &EnemyAI::state)
        .Field("chaseTimer", &EnemyAI::chaseTimer)
        .Field("cooldownTimer", &EnemyAI::cooldownTimer)
        .Field("attackBusy", &EnemyAI::attackBusy)
        .Field("Door", &EnemyAI::Door)
        .Field("IsRobot", &EnemyAI::IsRobot)
        .Field("shooting", &EnemyAI::shooting)
        .Field("shooting1", &EnemyAI::shooting1)
        .Field("checkInterval", &EnemyAI::checkInterval)
        .Field("checkTimer", &EnemyAI::checkTimer)
        .Field("temptime", &EnemyAI::temptime)
        .Field("lastCheckedPos", &EnemyAI::lastCheckedPos)
        .Field("stunDuration", &EnemyAI::stunDuration)
        .Field("isStunned", &EnemyAI::isStunned)
        .Field("TotalHealth", &EnemyAI::TotalHealth)
        .Field("currntHealth", &EnemyAI::currntHealth)
        .Field("hitTag", &EnemyAI::hitTag);
    s.Method("PlayerLocked", &EnemyAI::PlayerLocked);
}

void EnemyAI::Awake() {
    weaponCollider->SetEnabled(false);
    if (!agent) agent = GetComponent<NavMeshAgent>();
    if (!anim) anim = GetComponent<Animator>();
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>()) ragdollBodies.emplace_back(body);
    SetRagdoll(false);
}

// Paired with OnDisable, so a disabled guard isn't told of the player's death.
void EnemyAI::OnEnable() { EventManager::OnPlayerDied.Add<&EnemyAI::PlayerDied>(this); }

void EnemyAI::OnDisable() { EventManager::OnPlayerDied.Remove<&EnemyAI::PlayerDied>(this); }

void EnemyAI::Start() {
    currntHealth = TotalHealth;
    homePos = transform().position();
    agent->SetDestination(patrolPoints.empty() ? homePos : patrolPoints[0]->position());
    // Nine tenths of the striking range, so a chaser that has arrived is inside it: a range of 2
    // stops the agent at 1.8. WaitAtPoint measures arrival by the same distance.
    agent->stoppingDistance = std::max(0.9f * attackRange, 0.05f);
}

void EnemyAI::Update() {
    if (isStunned) return;
    const Vector3 target = player->position();  // read once: nothing below moves the player
    float d = Vector3::Distance(transform().position(), target);
    switch (state) {
        case State::Patrolling:
            Patrol();
            // Tested after Patrol, which sets walking speed and animation; BeginChase then
            // overrides both in the same frame.
            if (d <= chaseRange) BeginChase();
            break;
        case State::Chasing:
            if (d <= attackRange) {
                BeginAttack();
                break;
            }
            agent->SetDestination(target);
            SetMoving(false, true);
            chaseTimer -= Time::deltaTime;
            if (chaseTimer <= 0) StopChase();
            break;
        case State::Attacking:
            // BeginAttack returns at once while a strike is running, so this starts the next one
            // only after attackBusy has been cleared.
            if (d <= attackRange) BeginAttack();
            FaceTarget(target);
            break;
        case State::Cooldown:
            cooldownTimer -= Time::deltaTime;
            SetMoving(false, false);
            if (cooldownTimer <= 0) {
                state = State::Patrolling;
                // StopChase cleared the path, so the patrol needs a new destination.
                GoToNextPatrolPoint();
            }
            break;
        case State::snatched:
            RunRun();
            break;
    }
}

float EnemyAI::DistanceToPlayer() const { return Vector3::Distance(transform().position(), player->position()); }

void EnemyAI::SetMoving(bool walking, bool running) {
    Animator& a = *anim;
    a.SetBool(kWalking, walking);
    a.SetBool(kRunning, running);
}

void EnemyAI::Patrol() {
    agent->speed = walkSpeed;
    SetMoving(true, false);
    WaitAtPoint();
    StuckCheck();
}

void EnemyAI::WaitAtPoint() {
    // A path still being worked out doesn't count as arrival, or the wait could begin before the
    // guard has set off.
    if (agent->pathPending() || agent->remainingDistance() > agent->stoppingDistance) return;
    patrolTimer += Time::deltaTime;
    if (patrolTimer >= patrolWaitTime) {
        GoToNextPatrolPoint();
        patrolTimer = 0;
    }
}

// Doesn't ask why the guard stands still: one waiting at a reached point counts as stuck too.
void EnemyAI::StuckCheck() {
    checkTimer += Time::deltaTime;
    if (checkTimer < checkInterval) return;
    Vector3 here = transform().position();
    if (Vector3::Distance(here, lastCheckedPos) < kStillDistance) {
        // Adds the time since the last sample. Two still samples of exactly 0.5 s make 1, which is
        // not above kStuckTime, so the third sends the guard on; with samples of 0.52 s the second
        // already does, at 1.04.
        temptime += checkTimer;
        if (temptime > kStuckTime) {
            GoToNextPatrolPoint();
            temptime = 0;
        }
    } else {
        temptime = 0;
    }
    checkTimer = 0;
    lastCheckedPos = here;
}

// Shares the arrival wait with Patrol but skips StuckCheck, and Update makes no distance test in
// this state, so only a finished wait sends the guard to another point.
void EnemyAI::RunRun() {
    agent->speed = kSnatchedSpeed;
    SetMoving(false, true);
    WaitAtPoint();
}

// The point the guard stands at may come again.
void EnemyAI::GoToNextPatrolPoint() {
    if (patrolPoints.empty()) return;
    // Relies on Range leaving out its upper bound: three points give 0 to 2.
    int next = Random::Range(0, static_cast<int>(patrolPoints.size()));
    agent->SetDestination(patrolPoints[next]->position());
}

void EnemyAI::BeginChase() {
    state = State::Chasing;
    chaseTimer = chaseDuration;
    agent->speed = runSpeed;
    SetMoving(false, true);
}

// A stunned or fallen guard's agent is off and keeps no path to clear.
void EnemyAI::StopChase() {
    state = State::Cooldown;
    cooldownTimer = detectionCooldown;
    // isStunned can be set here when AttackRoutine reaches its end during a stun or after a fall.
    if (!isStunned) agent->ResetPath();
    SetMoving(false, false);
}

void EnemyAI::BeginAttack() {
    // Stays set until AttackRoutine has waited out attackCooldown, so one strike runs at a time
    // although Update calls here again and again.
    if (attackBusy) return;
    attackBusy = true;
    state = State::Attacking;
    agent->ResetPath();
    SetMoving(false, false);
    anim->SetTrigger(kAttack);
    StartRoutine(AttackRoutine());
}

// Forces a chase from any state with a budget of its own and no distance test. A stunned guard
// takes the state too but acts on it after the stun; getting up from a fall overwrites it with
// Patrolling.
void EnemyAI::PlayerLocked(float timer) {
    chaseTimer = timer;
    state = State::Chasing;
    agent->speed = runSpeed;
    SetMoving(false, true);
}

void EnemyAI::FaceTarget(Vector3 targetPos) {
    Vector3 offset = targetPos - transform().position();
    // Height is dropped so that the guard turns about the vertical axis only. What is left may be
    // almost zero, which gives no direction to look in.
    offset.y = 0;
    if (offset.sqrMagnitude() <= 0.001f) return;
    Quaternion look = Quaternion::LookRotation(offset, Vector3::up());
    // At 60 frames a second each frame covers about a sixth of the angle left; the cap matters for
    // frames longer than 0.1 s.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, std::min(10 * Time::deltaTime, 1.0f)));
}

// Enabling hands the child bodies to physics, disabling makes them kinematic again. A body on the
// guard's own object is left as it is.
void EnemyAI::SetRagdoll(bool enable) {
    for (const Ref<Rigidbody>& body : ragdollBodies)
        if (&body->gameObject() != &gameObject()) body->isKinematic = !enable;
}

// Time in Attacking does not use up the chase budget; the end step decides where to go on.
Routine EnemyAI::AttackRoutine() {
    // A bat's collider is on from 0.4 s to 0.5 s, and with a cooldown of 1.2 the strike is over at
    // 1.7 s. A robot has no windup: it shoots at 0 and 0.1 s and is done at 1.3 s.
    if (!IsRobot) {
        co_await WaitForSeconds{kBatWindup};
        weaponCollider->SetEnabled(true);
        co_await WaitForSeconds{kStrikeWindow};
        weaponCollider->SetEnabled(false);
    } else {
        weaponCollider->SetEnabled(true);
        shooting->Shoot();
        co_await WaitForSeconds{kStrikeWindow};
        shooting1->Shoot();
        weaponCollider->SetEnabled(false);
    }
    co_await WaitForSeconds{attackCooldown};
    attackBusy = false;
    weaponCollider->SetEnabled(false);
    // The state is set directly, because BeginChase would refill the budget. PlayerDied zeroes
    // chaseTimer, so a strike still running then ends in StopChase.
    if (chaseTimer > 0)
        state = DistanceToPlayer() <= attackRange ? State::Attacking : State::Chasing;
    else
        StopChase();
}

// The health test comes before the count: with a health of 5 the sixth counted hit fells.
void EnemyAI::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(hitTag) || isStunned) return;
    slap->Play();
    // A robot is never stunned: its hits are only counted until one finds the health spent.
    if (currntHealth <= 0)
        StartRoutine(GotHitRagdoll());
    else if (!IsRobot)
        StartRoutine(Hitme());
    currntHealth -= 1;
}

// A stun leaves the state and a running strike alone; the guard goes on when it ends.
Routine EnemyAI::Hitme() {
    anim->SetEnabled(false);
    agent->SetEnabled(false);
    // Keeps Update from giving the switched-off agent a destination, and a second hit from
    // starting an overlapping stun.
    isStunned = true;
    Blood->Play();
    Die->Play();
    SetRagdoll(true);
    co_await WaitForSeconds{kStunTime};
    anim->SetEnabled(true);
    agent->SetEnabled(true);
    isStunned = false;
    SetRagdoll(false);
}

Routine EnemyAI::GotHitRagdoll() {
    Blood->Play();
    if (!IsRobot) {
        // The slide scales the world position, so guards far from the origin slide further.
        Vector3 p = transform().position();
        // A guard at x 10, z 10 slides to x 11, z 12; its height stays the same.
        Tween::Move(transform(), {1.1f * p.x, p.y, 1.2f * p.z}, kFallSlideTime);
    }
    Ref<CapsuleCollider> capsule = GetComponent<CapsuleCollider>();
    capsule->SetEnabled(false);
    // Marked down before paying: a failing coin handler can't make this fall pay twice.
    isStunned = true;
    EventManager::DoFireAddcoin(kFallCoins);
    EventManager::DoFireAnimateCoin();
    agent->SetEnabled(false);
    anim->SetEnabled(false);
    if (Door) Door->SetActive(false);
    SetRagdoll(true);
    co_await WaitForSeconds{kFallSoundDelay};
    Die->Play();
    // isStunned stays set for the robot, so neither Update nor a hit does anything from here on.
    if (IsRobot) co_return;
    // With a stunDuration of 3 a bat guard gets up 3.3 s after its fall, the sound delay included.
    co_await WaitForSeconds{stunDuration};
    SetRagdoll(false);
    // Moved while the agent is still off, so it comes back on at the post and not where the body
    // fell.
    transform().SetPosition(homePos);
    anim->SetEnabled(true);
    anim->Update(0);
    agent->SetEnabled(true);
    currntHealth = TotalHealth;
    state = State::Patrolling;
    isStunned = false;
    capsule->SetEnabled(true);
}

// A guard that is down or stunned doesn't hear of it.
void EnemyAI::PlayerDied() {
    if (isStunned) return;
    chaseTimer = 0;
    // One patrol step puts the speed back to walking; StopChase then drops any path it chose and
    // starts the cooldown.
    Patrol();
    StopChase();
}
