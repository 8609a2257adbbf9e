/*
 * Holds the player's health, stun, attack, ladder and model state and changes it through triggers,
 * events and routines. A bat hit runs from BatHit through KnockbackRoutine to Hitme, which ends
 * the stun; a deadly hit or an Enemy contact runs through GotHitRagdoll to Respawn, which ends by
 * asking for a scene load. Both paths raise isStunned and lower it when control returns, while
 * staggersRunning and deathsRunning tell OnEnable which recovery to start over. Attack opens the
 * hit window by a delayed call, and EndAttack closes it.
 */
#include "gameplay/_Player/PlayerManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/controller/ThirdPersonController.h"
#include "engine/input/InputHolder.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTween.h"
#include "gameplay/GoToGamePlay.h"

REGISTER_COMPONENT(PlayerManager);

void PlayerManager::Describe(Schema<PlayerManager>& s) {
    s.Field("PlayerMesh", &PlayerManager::PlayerMesh)
        .Field("playerAvatar", &PlayerManager::playerAvatar)
        .Field("startpos", &PlayerManager::startpos)
        .Field("playerAnimator", &PlayerManager::playerAnimator)
        .Field("controller", &PlayerManager::controller)
        .Field("colider", &PlayerManager::colider)
        .Field("playerHealth", &PlayerManager::playerHealth)
        .Field("fadePanle", &PlayerManager::fadePanle)
        .Field("mainCamera", &PlayerManager::mainCamera)
        .Field("slap", &PlayerManager::slap)
        .Field("die", &PlayerManager::die)
        .Field("bloodParticles", &PlayerManager::bloodParticles)
        .Field("changeSkin", &PlayerManager::changeSkin)
        .Field("skinChange", &PlayerManager::skinChange)
        .Field("CurrentMemeRot", &PlayerManager::CurrentMemeRot)
        .Field("attackButton", &PlayerManager::attackButton)
        .Field("weaponCollider", &PlayerManager::weaponCollider)
        .Field("attackSound", &PlayerManager::attackSound)
        .Field("MainCamera", &PlayerManager::MainCamera)
        .Field("PlayerCam", &PlayerManager::PlayerCam)
        .Field("playerTotalHealth", &PlayerManager::playerTotalHealth)
        .Field("stunDuration", &PlayerManager::stunDuration)
        .Field("climbSpeed", &PlayerManager::climbSpeed);
    s.Method("ChangePlayer", &PlayerManager::ChangePlayer)
        .Method("Attack", &PlayerManager::Attack)
        .Method("EndAttack", &PlayerManager::EndAttack)
        .Method("ShowPlayerCamera", &PlayerManager::ShowPlayerCamera)
        .Method("OnLadder", &PlayerManager::OnLadder)
        .Method("ExitLader", &PlayerManager::ExitLader);
}

namespace {
std::vector<Ref<Rigidbody>> BodiesUnder(GameObject& root) {
    std::vector<Ref<Rigidbody>> out;
    for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>()) out.emplace_back(body);
    return out;
}
}  // namespace

void PlayerManager::Awake() {
    instance = this;
    CC = GetComponent<CharacterController>();
    inputs = GetComponent<InputHolder>();
    ragdollBodies = BodiesUnder(gameObject());
    playerHealth->SetMaxValue(static_cast<float>(playerTotalHealth));
    playerCurrentHealth = playerTotalHealth;
}

void PlayerManager::OnEnable() {
    EventManager::OnEnablePlayerCamera.Add<&PlayerManager::ShowPlayerCamera>(this);
    attackButton->onClick.AddListener({this, &PlayerManager::Attack});
    // A model hidden during its own start lost the routine that would switch its animator back on.
    if (!isStunned) playerAnimator->SetEnabled(true);
    if (routinesLost) RestartRecovery();
}

// Routines stop with the object: a player hidden mid-stagger or mid-death would stay stunned
// (controller and animator off, hits ignored) for good, so its recovery starts over.
void PlayerManager::RestartRecovery() {
    routinesLost = false;
    if (staggersRunning > 0) {
        // Set to 1 because a single Hitme is started here and takes one off at its end. A
        // knockback cut short is not resumed; the player recovers where it stopped.
        staggersRunning = 1;
        ResetControllerState();
        StartRoutine(Hitme());
    }
    if (deathsRunning > 0) {
        deathsRunning = 1;
        // Starts at Respawn and not at GotHitRagdoll, so the death event is not fired twice for
        // one death.
        StartRoutine(Respawn());
    }
}

void PlayerManager::OnDisable() {
    // A component switched off on an active object keeps its routines, so only an inactive object
    // asks for a restart.
    if (!gameObject().activeInHierarchy()) routinesLost = true;
    EventManager::OnEnablePlayerCamera.Remove<&PlayerManager::ShowPlayerCamera>(this);
    // At a scene change the button may already be gone, and with it the listener.
    if (attackButton) attackButton->onClick.RemoveListener({this, &PlayerManager::Attack});
}

void PlayerManager::Start() {
    ChangePlayer(GoToGamePlay::playerNo);
    SetRagdoll(false);
}

void PlayerManager::Update() {
    if (isOnLadder && !isStunned) LadderMovement();
}

void PlayerManager::LateUpdate() { WatchAttackState(); }

// The end event sits in the attack's own state: a state that cuts in (the ladder's any-state
// "Climb") would leave the attack running and the bat's collider live for good, so leaving the
// state ends the attack, hit window included.
void PlayerManager::WatchAttackState() {
    if (!isAttacking) return;
    if (playerAnimator->GetCurrentAnimatorStateInfo().IsName(kAttackState)) {
        attackStateEntered = true;
        return;
    }
    if (!attackStateEntered) return;  // the trigger is still pending (the animator is off, say)
    // Killed before the attack ends: a window still waiting for its 0.3 s would switch the
    // colliders on afterwards, with nothing to switch them off until another attack ends.
    hitWindow.Kill();
    EndAttack();
}

void PlayerManager::ChangePlayer(int playerNo) {
    // A model needs both a mesh and an avatar, so the shorter list decides: with five meshes and
    // four avatars, 0 to 3 are valid and 4 falls back to 0.
    int models = static_cast<int>(std::min(PlayerMesh.size(), playerAvatar.size()));
    if (playerNo < 0 || playerNo >= models) {
        if (models == 0) {
            Debug::LogError(fmt::format("PlayerManager.ChangePlayer: no player models, model {} not shown", playerNo));
            return;
        }
        Debug::LogWarning(fmt::format("PlayerManager.ChangePlayer: no model {}, showing model 0", playerNo));
        playerNo = 0;
    }
    for (const Ref<GameObject>& mesh : PlayerMesh) mesh->SetActive(false);
    GameObject& shown = *PlayerMesh[playerNo];
    shown.transform().SetSiblingIndex(0);
    shown.SetActive(true);
    changeSkin->Play();
    skinChange->Play();
    playerAnimator->avatar = playerAvatar[playerNo];
    // Gathered again after the models are switched, so that SetRagdoll below works on a current
    // list.
    ragdollBodies = BodiesUnder(gameObject());
    // Stores the number really shown, so after a fallback the next Start asks for model 0 and not
    // for the missing one.
    GoToGamePlay::playerNo = playerNo;
    StartRoutine(EnableAnimator());
    SetRagdoll(false);
}

// A body on the player's own object is left out; only those below it change between physics and
// animation.
void PlayerManager::SetRagdoll(bool enable) {
    for (const Ref<Rigidbody>& body : ragdollBodies)
        if (&body->gameObject() != &gameObject()) body->isKinematic = !enable;
}

Routine PlayerManager::EnableAnimator() {
    playerAnimator->SetEnabled(false);
    co_await WaitForSeconds{1};
    playerAnimator->SetEnabled(true);
}

void PlayerManager::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("enemyBat")) {
        if (!isStunned) BatHit(other);
    } else if (other.CompareTag("Enemy")) {
        // Contact with this tag doesn't touch the health count: it goes straight to the death
        // routine.
        StartRoutine(GotHitRagdoll());
    }
}

// A stun that never ends strands the player, so a missing effect is one error line and the
// hit or death goes on.
template <class F>
void PlayerManager::Effect(const char* what, F&& play) {
    Guarded(this, what, std::forward<F>(play));
}

void PlayerManager::BatHit(Collider& bat) {
    // Raised before anything else, so another bat contact during this hit costs no second point.
    isStunned = true;
    Effect("bloodParticles", [this] { bloodParticles->Play(); });
    playerCurrentHealth -= 1;
    Effect("slap", [this] { slap->Play(); });
    Effect("playerHealth", [this] { UiTween::Value(*playerHealth, static_cast<float>(playerCurrentHealth), 0.3f); });
    Effect("mainCamera", [this] { Tween::ShakePosition(mainCamera->transform(), 0.5f, 0.5f, 10, 90, false, true); });
    // A deadly hit leaves before the stagger is counted, so it starts the death routine alone and
    // no Hitme.
    if (playerCurrentHealth <= 0) {
        StartRoutine(GotHitRagdoll());
        return;
    }
    playerAnimator->SetEnabled(false);
    SetRagdoll(true);
    controller->SetEnabled(false);
    DropCarried();
    Vector3 away = transform().position() - bat.transform().position();
    // A bat at the player's own position gives no direction. Zero then keeps the player in place,
    // while the knockback and the stun still run their full time.
    Vector3 direction = away.magnitude() <= 1e-5f ? Vector3{} : away.normalized();
    // Counted before the routine starts, and taken off at the end of Hitme, so a player hidden
    // anywhere between is known to need recovery.
    ++staggersRunning;
    StartRoutine(KnockbackRoutine(CC, direction, kKnockbackDistance, kKnockbackTime));
}

void PlayerManager::DropCarried() {
    if (!CurrentMemeRot) return;
    // A carried object without a collider is logged; the hit or the death still runs to its end.
    Guarded(this, "DropCarried", [this] { DropCarriedObject(); });
}

void PlayerManager::DropCarriedObject() {
    Ref<GameObject> carried = CurrentMemeRot;
    // Cleared before the steps that can fail, so a later hit or death doesn't try to drop the same
    // object again.
    CurrentMemeRot.Reset();
    Ref<Collider>(carried->GetComponent<Collider>())->SetEnabled(true);
    carried->transform().SetParent(nullptr, true);
    EventManager::DoFireShowPlayerPath(false);
    Transform* hop = &carried->transform();
    Tween::Move(*hop, transform().position(), 0.5f).OnComplete([hop] {
        // The end point is where the object already lies, so it hops on the spot once the move is
        // over.
        Tween::Jump(*hop, hop->position(), 0.5f, 1, 0.5f);
    });
    playerAnimator->SetBool("pickThings", false);
}

// Counted in whole microseconds, and a rest under half a frame goes with the frame before
// it: summed float steps overshot (10.67 units in 0.533 s at 30 fps), now every frame rate
// covers the distance exactly and ends within half a frame of `time`.
Routine PlayerManager::KnockbackRoutine(Ref<CharacterController> cc, Vector3 direction, float distance, float time) {
    const Vector3 speed = direction * (distance / time);
    const int64_t total = Time::ToMicros(time);
    for (int64_t covered = 0; covered < total;) {
        const int64_t frame = Time::ToMicros(Time::deltaTime);
        const int64_t rest = total - covered;
        // With frames of 33333 and 60000 left, twice 26667 is not below 33333, so one frame is
        // taken; with 40000 left, twice 6667 is, and the whole rest goes at once. A frame of zero,
        // as in a pause, moves nothing and the loop waits.
        const int64_t step = 2 * (rest - frame) < frame ? rest : frame;
        cc->Move(speed * static_cast<float>(step / 1e6));
        covered += step;
        co_await NextFrame{};
    }
    ResetControllerState();
    StartRoutine(Hitme());
}

// Clears the motion and input left from before the hit, so the controller doesn't go on with an
// old fall speed or a held stick when Hitme switches it back on.
void PlayerManager::ResetControllerState() {
    controller->transform().SetPosition(transform().position());
    struct Cleared {
        const char* name;
        Json zero;
    };
    for (const Cleared& field : {Cleared{"_verticalVelocity", 0.0}, Cleared{"_rotationVelocity", 0.0},
                                 Cleared{"_moveInput", Json::array({0.0, 0.0})}}) {
        // Each field is looked up first, so a controller that lacks one is passed over.
        const ClassInfo* info = controller->Info();
        if (info && info->FindField(field.name)) SetFieldByName(*controller, field.name, field.zero);
    }
    if (auto* holder = controller->GetComponent<InputHolder>()) {
        holder->move = {};
        holder->look = {};
    }
}

// Gives control back two seconds after the knockback. Until isStunned falls here, bat hits and
// ladder movement are ignored.
Routine PlayerManager::Hitme() {
    co_await WaitForSeconds{1};
    co_await WaitForSeconds{1};
    playerAnimator->SetEnabled(true);
    controller->SetEnabled(true);
    isStunned = false;
    SetRagdoll(false);
    --staggersRunning;
}

Routine PlayerManager::GotHitRagdoll() {
    DropCarried();
    isStunned = true;
    controller->SetEnabled(false);
    colider->SetEnabled(false);
    Effect("die", [this] { die->Play(); });
    playerAnimator->SetEnabled(false);
    // Guards that listen break off their chase on this event, unless they are stunned or down
    // themselves.
    EventManager::DoFirePlayerDied();
    SetRagdoll(true);
    // Counted before the first wait, so a player hidden from here on gets a new Respawn from
    // OnEnable.
    ++deathsRunning;
    co_await Respawn();
}

Routine PlayerManager::Respawn() {
    // The waits add up to stunDuration: with 6, the fade comes on at 3 s, the player is back at
    // the start at 5.5 s and the fade goes off at 6 s. Below 3 this first wait would be negative.
    co_await WaitForSeconds{stunDuration - 3};
    Effect("fadePanle", [this] { fadePanle->SetActive(true); });
    co_await WaitForSeconds{2.5f};
    // Moved under the fade and while the controller is still off, so it takes over at the new
    // position.
    transform().SetPosition(startpos->position());
    SetRagdoll(false);
    playerAnimator->SetEnabled(true);
    playerAnimator->Update(0);
    controller->SetEnabled(true);
    colider->SetEnabled(true);
    isStunned = false;
    co_await WaitForSeconds{0.5f};
    Effect("fadePanle", [this] { fadePanle->SetActive(false); });
    playerCurrentHealth = playerTotalHealth;
    Effect("playerHealth", [this] { UiTween::Value(*playerHealth, static_cast<float>(playerTotalHealth), 0.3f); });
    --deathsRunning;
    EventManager::DoFireStartLoading("GamePlay");
}

void PlayerManager::Attack() {
    // Further presses are dropped until EndAttack, so two hit windows never overlap.
    if (isAttacking) return;
    // Real time: the hit window opens also while the game is paused.
    hitWindow = Tween::DelayedCall(
        0.3f,
        [this] {
            // Weapons on inactive objects, such as those of a model not shown, stay off.
            for (const Ref<Collider>& weapon : weaponCollider)
                if (weapon->gameObject().activeInHierarchy()) weapon->SetEnabled(true);
        },
        true, this);
    playerAnimator->SetTrigger("attack");
    attackSound->Play();
    isAttacking = true;
    // Cleared for each attack: WatchAttackState would otherwise end this one in the frames before
    // the animator reaches the attack state.
    attackStateEntered = false;
}

void PlayerManager::EndAttack() {
    // Switches off the whole list, active or not, so a weapon whose model was hidden during the
    // swing doesn't stay on.
    for (const Ref<Collider>& weapon : weaponCollider) weapon->SetEnabled(false);
    isAttacking = false;
}

void PlayerManager::ShowPlayerCamera(bool obj) {
    MainCamera->SetEnabled(!obj);
    PlayerCam->SetActive(obj);
}

void PlayerManager::OnLadder() {
    isOnLadder = true;
    // ExitLader sets the fixed kWalkRadius and not a saved value, so a radius set elsewhere
    // doesn't outlast a ladder.
    CC->radius = kLadderRadius;
    playerAnimator->SetBool("Climb", true);
    controller->climbing = true;
}

void PlayerManager::ExitLader() {
    isOnLadder = false;
    CC->radius = kWalkRadius;
    controller->SetEnabled(true);
    controller->climbing = false;
    playerAnimator->SetBool("Climb", false);
}

void PlayerManager::LadderMovement() {
    float y = inputs->move.y;
    if (y == 0) return;
    // Only the vertical input counts: 0.5 at a climbSpeed of 3 climbs 1.5 units a second, and a
    // negative value climbs down.
    CC->Move({0, y * climbSpeed * Time::deltaTime, 0});
}
