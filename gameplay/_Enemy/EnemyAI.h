#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class Animator;
class AudioSource;
class Collider;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
class ShootWithPooling;

// A guard: patrols its points, chases the player who comes near, strikes when close (a bat
// swing, or a robot's two shots), is stunned by the player's weapon, falls into its ragdoll
// when its health is spent and pays coins at every fall. A bat guard gets up at its post; a
// fallen robot stays down.
class EnemyAI : public Behaviour {
public:
    enum class State : int { Patrolling = 0, Chasing, Attacking, Cooldown, snatched };

    static constexpr int kFallCoins = 100;  // paid by event at every fall

    Ref<Collider> weaponCollider;             // scene data: off except during a strike window
    Ref<Transform> player;                    // scene data
    Ref<NavMeshAgent> agent;                  // scene data, else the guard's own
    float chaseRange = 12;
    float attackRange = 2;
    std::vector<Ref<Transform>> patrolPoints;  // scene data, may be empty
    float patrolWaitTime = 2;
    float chaseDuration = 4;  // seconds of pursuit outside striking range
    float detectionCooldown = 3;
    float attackCooldown = 1.2f;
    float walkSpeed = 2;
    float runSpeed = 5;
    Ref<AudioSource> Die;         // scene data: stun and fall sound
    Ref<AudioSource> slap;        // scene data: hit sound
    Ref<ParticleSystem> Blood;    // scene data
    Ref<Animator> anim;           // scene data, else the guard's own
    Ref<GameObject> Door;         // scene data, optional: switched off at a fall
    bool IsRobot = false;         // scene data
    Ref<ShootWithPooling> shooting;   // scene data, robots
    Ref<ShootWithPooling> shooting1;  // scene data, robots
    float checkInterval = 0.5f;
    float stunDuration = 3;  // a fallen bat guard lies this long after its fall sound
    int TotalHealth = 5;
    std::string hitTag = "playerBat";

    static void Describe(Schema<EnemyAI>& s);

    void PlayerLocked(float timer);

    State currentState() const { return state; }
    bool stunned() const { return isStunned; }
    int health() const { return currntHealth; }
    Vector3 post() const { return homePos; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void PlayerDied();
    void Patrol();
    void WaitAtPoint();
    void StuckCheck();
    void RunRun();
    void GoToNextPatrolPoint();
    void BeginChase();
    void BeginAttack();
    void StopChase();
    void FaceTarget(Vector3 targetPos);
    void SetRagdoll(bool enable);
    void SetMoving(bool walking, bool running);
    float DistanceToPlayer() const;
    Routine AttackRoutine();
    Routine Hitme();
    Routine GotHitRagdoll();

    Vector3 homePos;
    float patrolTimer = 0;
    State state = State::Patrolling;
    float chaseTimer = 0;
    float cooldownTimer = 0;
    bool attackBusy = false;
    float checkTimer = 0;
    float temptime = 0;
    Vector3 lastCheckedPos;
    std::vector<Ref<Rigidbody>> ragdollBodies;
    bool isStunned = false;
    int currntHealth = 5;
};
