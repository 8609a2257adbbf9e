// The bundled level: it loads cleanly, holds what the level needs, and plays end to end.
#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/InputHolder.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "frontend/UIManagers/Loading.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "gameplay/GoToGamePlay.h"
#include "gameplay/Positions.h"
#include "gameplay/Weapons/weaponManager.h"
#include "gameplay/_Enemy/EnemyAI.h"
#include "gameplay/_Enemy/ObjectPooler.h"
#include "gameplay/_Enemy/ShootWithPooling.h"
#include "gameplay/_Player/PlayerManager.h"
#include "tests/support/EngineFixture.h"

namespace {
// The engine is started here but no scene is loaded, so a test can set saved keys, flags and the
// player number before it calls Load.
class GamePlaySceneTest : public EngineTest {
protected:
    void SetUp() override { StartEngine(true); }
    // ASSERT_TRUE returns only from this helper, so a failed load is reported but the test body
    // carries on. The extra frame lets the new scene run once before the checks look at it.
    void Load() {
        ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
        Frame();
    }
    // Looked up on every call because a load replaces the scene's objects. With no GoToGamePlay
    // present, at(0) throws instead of reading past the end.
    static GoToGamePlay& LevelStart() { return *FindObjectsOfType<GoToGamePlay>().at(0); }
    static Vector3 PlayerPosition() { return PlayerManager::instance->transform().position(); }
};

// Counts deaths for as long as it is in scope. The event holds this object's address, so the
// destructor must remove the same object and method pair, or a later death would call into a
// destroyed local. Don't copy it: a copy would not be subscribed, yet would still try to remove
// itself.
class DeathCounter {
public:
    DeathCounter() { EventManager::OnPlayerDied.Add({this, &DeathCounter::Died}); }
    ~DeathCounter() { EventManager::OnPlayerDied.Remove({this, &DeathCounter::Died}); }
    void Died() { ++deaths; }
    int deaths = 0;
};

TEST_F(GamePlaySceneTest, LoadsWithoutWarningsAndBuildsItsNavigationMesh) {
    Load();
    // Every captured line must be Info; one warning or error from the load fails the test and
    // prints its text.
    for (const LogLine& line : Debug::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    EXPECT_TRUE(NavMesh::IsBuilt());
}

TEST_F(GamePlaySceneTest, EverySavedIndexStartsThePlayerAtItsOwnRespawnPoint) {
    std::vector<Vector3> starts;
    for (int posKey : {0, 1, 2, 3}) {
        // Stored before Load, since the level picks the start point while it loads.
        PlayerPrefs::SetInt(GoToGamePlay::PosKey, posKey);
        Load();
        // Guards the index below, which runs up to 3.
        ASSERT_GE(LevelStart().playerStartPos.size(), 4u);
        Vector3 start = LevelStart().playerStartPos[posKey]->position();
        EXPECT_LT((PlayerPosition() - start).magnitude(), 0.1f) << posKey;
        // Each start is compared with those of the earlier rounds, which covers all six pairs of
        // the four points. Without this the test would also pass if the points lay on top of each
        // other.
        for (Vector3 other : starts) EXPECT_GT((start - other).magnitude(), 1.0f) << posKey;
        starts.push_back(start);
    }
}

TEST_F(GamePlaySceneTest, OnlyThePlayersBodyIsTaggedPlayer) {
    Load();
    auto tagged = GameObject::FindGameObjectsWithTag("Player");
    ASSERT_EQ(tagged.size(), 1u);
    // The tag sits on a direct child of the player's root object, and that child is the one
    // carrying the collider, not the root itself.
    EXPECT_EQ(&tagged[0]->transform().parent()->gameObject(), &PlayerManager::instance->gameObject());
    EXPECT_EQ(&PlayerManager::instance->colider->gameObject(), tagged[0]);
}

TEST_F(GamePlaySceneTest, ThePlayerHasAModelPerAvatarEveryHandWeaponOfEachAndTheOnScreenControls) {
    Load();
    PlayerManager& player = *PlayerManager::instance;
    EXPECT_GE(player.PlayerMesh.size(), 2u);
    EXPECT_EQ(player.PlayerMesh.size(), player.playerAvatar.size());
    // Counts the hand weapons over all models. Each must be found in the player's collider list,
    // and the total must then equal the list's size, so the list can hold no extra entry.
    size_t handWeapons = 0;
    for (const Ref<GameObject>& model : player.PlayerMesh) {
        auto* manager = model->GetComponent<weaponManager>();
        ASSERT_NE(manager, nullptr) << model->name;
        EXPECT_GE(manager->HandWeapons.size(), 9u) << model->name;
        EXPECT_EQ(manager->envWeapons.size(), 10u) << model->name;
        for (const Ref<GameObject>& weapon : manager->HandWeapons) {
            Ref<Collider> hit = weapon->GetComponent<Collider>();
            EXPECT_NE(std::find(player.weaponCollider.begin(), player.weaponCollider.end(), hit), player.weaponCollider.end())
                << model->name << " " << weapon->name;
            EXPECT_TRUE(weapon->CompareTag("playerBat")) << weapon->name;
            ++handWeapons;
        }
    }
    EXPECT_EQ(player.weaponCollider.size(), handWeapons);
    EXPECT_EQ(player.playerHealth->maxValue(), player.playerTotalHealth);
    auto controls = FindObjectsOfType<OnScreenControls>();
    ASSERT_EQ(controls.size(), 1u);
    // The controls must feed the input holder on the same object as PlayerManager, or the stick
    // would move nothing.
    EXPECT_EQ(&controls[0]->input->gameObject(), &player.gameObject());
}

TEST_F(GamePlaySceneTest, TheLevelSceneSetsEveryPlayerField) {
    PlayerPrefs::DeleteKey(GoToGamePlay::PosKey);
    // The chosen model is a static that the level reads as it loads, so it is set before Load. It
    // is put back right afterwards, or the later tests would start with model 1 too.
    GoToGamePlay::playerNo = 1;
    Load();
    GoToGamePlay::playerNo = 0;
    PlayerManager& p = *PlayerManager::instance;
    // The references are turned into flags here, once, after the load; the field name travels
    // along so that a failure says which one is unset.
    const std::pair<const char*, bool> references[] = {
        {"startpos", bool(p.startpos)},          {"playerAnimator", bool(p.playerAnimator)},
        {"controller", bool(p.controller)},      {"colider", bool(p.colider)},
        {"playerHealth", bool(p.playerHealth)},  {"fadePanle", bool(p.fadePanle)},
        {"mainCamera", bool(p.mainCamera)},      {"slap", bool(p.slap)},
        {"die", bool(p.die)},                    {"bloodParticles", bool(p.bloodParticles)},
        {"changeSkin", bool(p.changeSkin)},      {"skinChange", bool(p.skinChange)},
        {"attackButton", bool(p.attackButton)},  {"attackSound", bool(p.attackSound)},
        {"MainCamera", bool(p.MainCamera)},      {"PlayerCam", bool(p.PlayerCam)},
        {"CurrentMemeRot", bool(p.CurrentMemeRot)}};
    for (const auto& [field, set] : references) EXPECT_TRUE(set) << field;
    ASSERT_EQ(p.PlayerMesh.size(), p.playerAvatar.size());
    for (size_t i = 0; i < p.PlayerMesh.size(); ++i) {
        EXPECT_TRUE(p.PlayerMesh[i] && p.playerAvatar[i]) << i;
        EXPECT_EQ(p.PlayerMesh[i]->activeSelf(), i == 1) << i;  // the chosen model only
    }
    EXPECT_FALSE(p.weaponCollider.empty());
    for (size_t i = 0; i < p.weaponCollider.size(); ++i) EXPECT_TRUE(p.weaponCollider[i]) << "weaponCollider " << i;
    EXPECT_EQ(p.playerHealth->maxValue(), p.playerTotalHealth);
    EXPECT_EQ(p.currentHealth(), p.playerTotalHealth);

    DeathCounter counter;
    // Moving the hazard onto the player counts as stepping into it, so the next frame brings
    // exactly one death.
    GameObject::FindWithTag("Enemy")->transform().SetPosition(p.transform().position());
    Frame();
    EXPECT_EQ(counter.deaths, 1);
    Frame();  // stunDuration 3: the fade shows one frame after death
    EXPECT_TRUE(p.fadePanle->activeSelf());
    // Taken after the death but before the reload, so the difference below counts only the reload.
    // After it, p belongs to the replaced scene and must not be used.
    int loads = engine->ScenesLoaded();
    Frame(64 * 5);  // the reload asked for at the end of the sequence
    EXPECT_EQ(engine->ScenesLoaded(), loads + 1);
}

TEST_F(GamePlaySceneTest, AGuardsStrikeDropsTheCarriedBoxAndItsSlotThenReadsEmpty) {
    PlayerPrefs::DeleteKey(GoToGamePlay::PosKey);
    Load();
    PlayerManager& p = *PlayerManager::instance;
    ASSERT_TRUE(p.CurrentMemeRot);
    // The box is bound to its own reference now because the strike clears CurrentMemeRot, and its
    // parent and collider are still checked after that.
    GameObject& box = *p.CurrentMemeRot;
    auto slots = FindObjectsOfType<Positions>();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->state, PositionState::filled);
    EXPECT_EQ(box.transform().parent(), &slots[0]->transform());

    Frame(64);  // the player selection's preview hides this player for a moment at the start
    // The yard's first bat guard brought in front of the player: it spots, closes and swings.
    auto* guard = engine->FindById("guard.bat.1")->GetComponent<EnemyAI>();
    // Warp has to succeed, since a guard that was not moved would leave the player unhurt for the
    // wrong reason. The guard lands 1.5 units behind the player on z and gets two seconds (128
    // frames) to strike.
    ASSERT_TRUE(guard->agent->Warp(PlayerPosition() + Vector3{0, 0, -1.5f}));
    Frame(64 * 2);
    EXPECT_LT(p.currentHealth(), p.playerTotalHealth);
    EXPECT_FALSE(p.CurrentMemeRot);
    EXPECT_EQ(box.transform().parent(), nullptr);
    EXPECT_TRUE(box.GetComponent<Collider>()->enabled());
    Frame(64 * 5);  // the slot's next check
    EXPECT_EQ(slots[0]->state, PositionState::empty);
}

// Other tests use the results for "Enemy" and "enemyBat" without a null check, so a missing tag is
// reported by name here.
TEST_F(GamePlaySceneTest, HoldsTheLadderTheHazardsAndTheMainCamera) {
    Load();
    for (const char* tag : {"LadderTrigger", "Enemy", "enemyBat", "MainCamera"})
        EXPECT_NE(GameObject::FindWithTag(tag), nullptr) << tag;
}

TEST_F(GamePlaySceneTest, TheYardsGuardsStandOnTheNavigationMeshOutsideItsMarkerAndTheRobotHasItsGuns) {
    Load();
    auto guards = FindObjectsOfType<EnemyAI>();
    ASSERT_EQ(guards.size(), 4u);
    int robots = 0;
    for (EnemyAI* guard : guards) {
        EXPECT_TRUE(guard->agent->isOnNavMesh()) << guard->gameObject().name;
        // No guard may sit below a NavMeshSurface in the hierarchy.
        EXPECT_EQ(guard->GetComponentInParent<NavMeshSurface>(), nullptr) << guard->gameObject().name;
        EXPECT_EQ(guard->player.TryGet(), &PlayerManager::instance->transform()) << guard->gameObject().name;
        // The tag is tested first, so weaponCollider must be set on the robot as well; only its
        // tag is free.
        EXPECT_TRUE(guard->weaponCollider->gameObject().CompareTag("enemyBat") || guard->IsRobot) << guard->gameObject().name;
        if (!guard->IsRobot) continue;
        ++robots;
        // The loop takes the addresses of the two references, so each gun is first checked to be
        // set and then to have a pooler. The poolers must also differ: the guns don't share one.
        for (auto* gun : {&guard->shooting, &guard->shooting1}) {
            ASSERT_TRUE(*gun);
            EXPECT_TRUE((*gun)->pooler) << (*gun)->gameObject().name;
        }
        EXPECT_NE(guard->shooting->pooler.TryGet(), guard->shooting1->pooler.TryGet());
    }
    EXPECT_EQ(robots, 1);
}

TEST_F(GamePlaySceneTest, HoldsExactlyOneEnabledLoader) {
    Load();
    int loaders = 0;
    // Adds the enabled flags, not the loaders, so a second loader is allowed as long as it is
    // disabled. A disabled loader does not answer a load request.
    for (Loading* l : FindObjectsOfType<Loading>(true)) loaders += l->enabled();
    EXPECT_EQ(loaders, 1);
}


TEST_F(GamePlaySceneTest, WalkingThroughTheFirstSaverAndDyingBringsThePlayerBackThere) {
    PlayerPrefs::DeleteKey(GoToGamePlay::PosKey);
    Load();
    DeathCounter counter;
    // Holds the stick forward for seven seconds; at 64 frames a second the 448 frames below cover
    // the whole walk.
    ScriptedInput::Stick({0, 1}, 7);
    Frame(64 * 7);
    ASSERT_EQ(GoToGamePlay::PosNo(), 1);
    // The spikes are brought to the player: a trigger moved onto it counts as stepping in.
    GameObject::FindWithTag("Enemy")->transform().SetPosition(PlayerPosition());
    // Read after the walk and just before the death, so exactly one more load has to follow within
    // five seconds.
    int loads = engine->ScenesLoaded();
    Frame(64 * 5);
    EXPECT_EQ(counter.deaths, 1);
    EXPECT_EQ(engine->ScenesLoaded(), loads + 1);
    Frame();
    // Looked up again because the reload built a new level; the new player must stand at point 1
    // with full health.
    Vector3 saved = LevelStart().playerStartPos[1]->position();
    EXPECT_LT((PlayerPosition() - saved).magnitude(), 0.1f);
    EXPECT_FLOAT_EQ(PlayerManager::instance->playerHealth->value(), PlayerManager::instance->playerTotalHealth);
}

TEST_F(GamePlaySceneTest, TheTutorialLetsTheAdBreakInUnlessAdsAreOffWhenItAndItsTimerGoOff) {
    // The flag is static and the fixture does not reset it. The false case runs last, so ads are
    // left off for the tests that follow.
    for (bool adsOn : {true, false}) {
        SCOPED_TRACE(adsOn);
        RemoteConfig::SetIsAddEnable(adsOn);
        Load();
        // Seven frames are 7/64, about 0.109 seconds, just past the wait; six would be about 0.094
        // and too early.
        Frame(7);  // the ads flag's UI switch waits a tenth of a second
        EXPECT_EQ(engine->FindById("adsBraker")->activeSelf(), adsOn);
        EXPECT_EQ(engine->FindById("ui.adTimer")->activeSelf(), adsOn);
        EXPECT_EQ(engine->FindById("ui.adsOn")->activeSelf(), adsOn);
        EXPECT_EQ(engine->FindById("ui.adsOff")->activeSelf(), !adsOn);
    }
}
}  // namespace
