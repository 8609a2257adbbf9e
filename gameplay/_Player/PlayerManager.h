#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/tween/TweenHandle.h"

template <class T>
class Schema;
class Animator;
class AudioSource;
class Avatar;
class Button;
class Camera;
class CharacterController;
class Collider;
class InputHolder;
class ParticleSystem;
class Rigidbody;
class Slider;
class ThirdPersonController;
struct Vector3;

// The player in the level: the chosen model, health and the bar, bat hits with their
// knock-back and recovery, deadly contacts and the death sequence that asks for a reload,
// the attack, ladder mode and the shop's camera switch.
class PlayerManager : public Behaviour {
public:
    // The player component created last; only the skin pickups read it.
    static inline Ref<PlayerManager> instance;

    std::vector<Ref<GameObject>> PlayerMesh;    // scene data: the models, index = character number
    std::vector<Ref<Avatar>> playerAvatar;      // scene data: same indices as PlayerMesh
    Ref<Transform> startpos;                    // scene data
    Ref<Animator> playerAnimator;               // scene data
    Ref<ThirdPersonController> controller;      // scene data
    Ref<Collider> colider;                      // scene data: the body collider, off while dead
    Ref<Slider> playerHealth;                   // scene data: the health bar
    Ref<GameObject> fadePanle;                  // scene data
    Ref<Camera> mainCamera;                     // scene data: shaken on a hit
    Ref<AudioSource> slap;                      // scene data
    Ref<AudioSource> die;                       // scene data
    Ref<ParticleSystem> bloodParticles;         // scene data
    Ref<ParticleSystem> changeSkin;             // scene data
    Ref<AudioSource> skinChange;                // scene data
    Ref<GameObject> CurrentMemeRot;             // scene data: the carried object, may be empty
    Ref<Button> attackButton;                   // scene data
    std::vector<Ref<Collider>> weaponCollider;  // scene data: the hand weapons' hit colliders
    Ref<AudioSource> attackSound;               // scene data
    Ref<Camera> MainCamera;                     // scene data: off while the shop is open
    Ref<GameObject> PlayerCam;                  // scene data: shown while the shop is open

    int playerTotalHealth = 5;
    float stunDuration = 3;
    float climbSpeed = 3;

    static void Describe(Schema<PlayerManager>& s);

    void ChangePlayer(int playerNo);
    void Attack();
    void EndAttack();
    void ShowPlayerCamera(bool obj);
    void OnLadder();
    void ExitLader();

    int currentHealth() const { return playerCurrentHealth; }
    bool stunned() const { return isStunned; }
    bool attacking() const { return isAttacking; }
    bool onLadder() const { return isOnLadder; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    static constexpr float kKnockbackDistance = 10;
    static constexpr float kKnockbackTime = 0.5f;
    static constexpr float kLadderRadius = 0.1f;
    static constexpr float kWalkRadius = 0.5f;
    // The player animator's state behind the trigger "attack".
    static constexpr const char* kAttackState = "Attack";

    void SetRagdoll(bool enable);
    template <class F>
    void Effect(const char* what, F&& play);
    void BatHit(Collider& bat);
    void DropCarried();
    void DropCarriedObject();
    void LadderMovement();
    void WatchAttackState();
    void ResetControllerState();
    Routine EnableAnimator();
    Routine KnockbackRoutine(Ref<CharacterController> cc, Vector3 direction, float distance, float time);
    Routine Hitme();
    Routine GotHitRagdoll();
    Routine Respawn();
    void RestartRecovery();

    int playerCurrentHealth = 5;
    bool isStunned = false;
    bool isAttacking = false;
    bool attackStateEntered = false;  // the animator has taken the attack's trigger
    TweenHandle hitWindow;            // the pending switch-on of the weapon colliders
    bool isOnLadder = false;
    int staggersRunning = 0;    // knock-backs whose recovery has not ended
    int deathsRunning = 0;      // death sequences that have not respawned
    bool routinesLost = false;  // hidden: every routine stopped with the object
    std::vector<Ref<Rigidbody>> ragdollBodies;
    Ref<CharacterController> CC;
    Ref<InputHolder> inputs;
};
