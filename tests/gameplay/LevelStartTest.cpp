/*
 * Checks how a level start places the player from the stored "PosKey", and how the shop is opened
 * and closed. StartLevel sets or removes the key first, then writes the scene, clears the captured
 * log and loads, because the start reads the key while the level comes up. The tests then look at
 * the player's transform, at the number of matching log lines and at the key itself. Preferences
 * outlive a scene load, which the reload test uses to play a saver followed by a restart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/store/PlayerPrefs.h"
#include "gameplay/GoToGamePlay.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace {
// The player sits under a parent at world (11, 0, 0); four respawn points, each turned its own way.
std::string LevelScene(const std::string& points) {
    // `points` is the text of a whole JSON array, brackets included, so a test can pass an empty
    // list or a null entry. The four points differ in position and yaw, so a wrong index shows in
    // both.
    return R"({"objects": [
        {"id": "holder", "transform": {"position": [10, 0, 0]}},
        {"id": "player", "parent": "holder", "transform": {"position": [1, 0, 0]}},
        {"id": "p0", "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0]}},
        {"id": "p1", "transform": {"position": [5, 0, 0], "rotation": [0, 90, 0]}},
        {"id": "p2", "transform": {"position": [0, 0, 5], "rotation": [0, 180, 0]}},
        {"id": "p3", "transform": {"position": [5, 1, 5], "rotation": [0, 270, 0]}},
        {"id": "hud"},
        {"id": "shop", "active": false},
        {"id": "start", "components": [{"type": "GoToGamePlay", "fields": {
            "player": "player", "playerStartPos": )" +
           points + R"(, "InGamePanel": "hud", "ShopPanel": "shop"}}]}
    ]})";
}

int WarningsAbout(const char* text) {
    int n = 0;
    // Errors count as well as warnings, since just the Info level is left out.
    for (const LogLine& line : Debug::Lines())
        if (line.level != LogLevel::Info && line.text.find(text) != std::string::npos) ++n;
    return n;
}

class LevelStart : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }

    // Loads the level with "PosKey" set as given (nullopt: absent) and runs the level start.
    void StartLevel(std::optional<int> stored, const std::string& points = R"(["p0", "p1", "p2", "p3"])") {
        // An absent key is a case of its own: it means the first point without a warning, unlike a
        // stored number outside the list.
        if (stored)
            PlayerPrefs::SetInt(GoToGamePlay::PosKey, *stored);
        else
            PlayerPrefs::DeleteKey(GoToGamePlay::PosKey);
        WriteAsset("scenes/GamePlay.json", LevelScene(points));
        // Cases run one after another in the same engine, so without this the warnings of one
        // would count for the next.
        Debug::ClearCapture();
        ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
        Frame();
    }
    // Looked up on each call, because a reload replaces the player object.
    Transform& Player() { return engine->FindById("player")->transform(); }
};

struct StartCase {
    const char* what;
    std::optional<int> stored;
    const char* points;
    Vector3 position;
    float yaw;
    bool warned;
};

}  // namespace

TEST_F(LevelStart, ThePlayerStartsAtTheSavedRespawnPointAndNeverOutsideTheList) {
    const char* four = R"(["p0", "p1", "p2", "p3"])";
    // With four points the valid numbers are 0 to 3. Both 4 and -1 fall back to p0 with one
    // warning, and with no points the player keeps its world position of 10 + 1 = 11.
    for (const StartCase& c : {
             StartCase{"absent", std::nullopt, four, {0, 0, 0}, 0, false},
             {"first", 0, four, {0, 0, 0}, 0, false},
             {"last", 3, four, {5, 1, 5}, 270, false},
             {"one past the last", 4, four, {0, 0, 0}, 0, true},
             {"negative", -1, four, {0, 0, 0}, 0, true},
             {"no points: the player only leaves its parent", 2, "[]", {11, 0, 0}, 0, true},
         }) {
        StartLevel(c.stored, c.points);
        EXPECT_EQ(Player().parent(), nullptr) << c.what;
        ExpectNear(Player().position(), c.position, c.what);
        EXPECT_NEAR(Player().eulerAngles().y, c.yaw, 1e-3f) << c.what;
        EXPECT_EQ(WarningsAbout("PosKey"), c.warned ? 1 : 0) << c.what;
        // The guard never rewrites what the savers stored.
        EXPECT_EQ(PlayerPrefs::HasKey(GoToGamePlay::PosKey), c.stored.has_value()) << c.what;
        if (c.stored) {
            EXPECT_EQ(GoToGamePlay::PosNo(), *c.stored) << c.what;
        }
    }
}

TEST_F(LevelStart, EveryStartReadsTheKeyAfresh) {
    StartLevel(1);
    ExpectNear(Player().position(), {5, 0, 0}, "first start");
    GoToGamePlay::SetPosNo(2);  // as a saver does, then the death reload
    // Loads directly and not through StartLevel, which would set the key itself and hide whether
    // the saved 2 was read.
    ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
    Frame();
    ExpectNear(Player().position(), {0, 0, 5}, "after the reload");
}

TEST_F(LevelStart, AMissingRespawnPointIsOneErrorAndTheLevelGoesOn) {
    StartLevel(0, R"([null, "p1"])");
    EXPECT_EQ(WarningsAbout("GoToGamePlay.Start"), 1);
    // The player has left its parent even though its respawn point is null, so the error doesn't
    // keep that step from happening.
    EXPECT_EQ(Player().parent(), nullptr);
    Frame();
    // The wider search text takes in every line that names the class, so an error repeated in the
    // next frame would raise the count.
    EXPECT_EQ(WarningsAbout("GoToGamePlay"), 1);
}

namespace {
// Writes down the hub raises that the shop makes, in order.
struct ShopWitness {
    std::vector<std::string> raised;
    void Camera(bool on) { raised.push_back(on ? "camera on" : "camera off"); }
    void AdBreak(bool pause) { raised.push_back(pause ? "ad break held" : "ad break runs"); }
    ShopWitness() {
        // The hub stores `this`, so a witness must stay where it was built; a copy would not be
        // subscribed, yet its destructor would still run the removals.
        EventManager::OnEnablePlayerCamera.Add({this, &ShopWitness::Camera});
        EventManager::OnPauseAdBraker.Add({this, &ShopWitness::AdBreak});
    }
    ~ShopWitness() {
        EventManager::OnEnablePlayerCamera.Remove({this, &ShopWitness::Camera});
        EventManager::OnPauseAdBraker.Remove({this, &ShopWitness::AdBreak});
    }
};
}  // namespace

TEST_F(LevelStart, TheShopSwitchesCameraThenAdBreakThenPanelsAndLeavesTimeRunning) {
    StartLevel(0);
    // Created after the level start, so raises made while loading don't enter the list.
    ShopWitness witness;
    Component& start = *engine->FindById("start")->GetComponent<GoToGamePlay>();
    GameObject& hud = *engine->FindById("hud");
    GameObject& shop = *engine->FindById("shop");

    // Called by name through the component, which also checks that the method is registered under
    // that name.
    ASSERT_TRUE(CallMethodByName(start, "ShowShop"));
    EXPECT_EQ(witness.raised, (std::vector<std::string>{"camera on", "ad break held"}));
    EXPECT_FALSE(hud.activeSelf());
    EXPECT_TRUE(shop.activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);

    ASSERT_TRUE(CallMethodByName(start, "HideShop"));
    // The list still holds the two raises of the opening, so closing must add exactly two more,
    // camera first.
    EXPECT_EQ(witness.raised,
              (std::vector<std::string>{"camera on", "ad break held", "camera off", "ad break runs"}));
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_FALSE(shop.activeSelf());
}
