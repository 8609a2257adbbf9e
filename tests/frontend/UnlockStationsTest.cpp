/*
 * Walks a player in and out of a weapon station's trigger and presses its buttons to check the
 * ways of unlocking it: with coins, with rewarded ads, and for nothing when there is no coin
 * label. Most steps are judged by which of the panel, unlock button and pick button are active,
 * along with the balance, the progress text and the stored values. Open must come first in each
 * test, and the buttons follow the station's order: enter, unlock, then buy or ad.
 */
#include <functional>

#include "ads/AdsScripts/Ads_Manager.h"
#include "engine/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Coin/coins.h"
#include "frontend/Unlock/UnlockManager.h"
#include "services/MediationScript.h"
#include "services/RemoteConfigScript.h"
#include "tests/frontend/ShopScene.h"

namespace {
class UnlockStations : public ShopScene {
protected:
    UnlockManager& Station() { return Get<UnlockManager>("station"); }
    // The frame after the move lets the trigger see the new position; without it the buttons would
    // still reflect the old one.
    void WalkTo(float z) {
        engine->FindById("player")->transform().SetPosition({0, 0, z});
        Frame();
    }
    void Enter() { WalkTo(5); }
    // The trigger spans about z = 3.5 to 6.5, so -10 is well outside.
    void Exit() { WalkTo(-10); }
    void Press(const char* id) { ASSERT_TRUE(Get<Button>(id).Press()) << id; }
    // One digit each for the panel, the unlock button and the pick button, in that order: "010"
    // means only the unlock button is active.
    std::string Shown() {
        std::string s;
        for (const char* id : {"panel", "unlock", "pick"}) s += Active(id) ? '1' : '0';
        return s;
    }
};
}  // namespace

// Panel, unlock button, pick button after each step, from a fresh install.
TEST_F(UnlockStations, WhatTheStationShowsOnEachStep) {
    Open();
    // The rows build on one another, so a step inserted or moved changes the starting point of
    // those after it.
    struct Step { const char* what; std::function<void()> act; const char* shown; };
    const std::vector<Step> steps = {
        {"start", [] {}, "000"},
        {"entry, locked", [&] { Enter(); }, "010"},
        {"unlock button", [&] { Press("unlock"); }, "100"},
        {"exit with the panel open", [&] { Exit(); }, "100"},
        {"back", [&] { Press("back"); }, "000"},
        {"entry again", [&] { Enter(); }, "010"},
        {"buy", [&] { Press("unlock"); Press("buy"); }, "001"},
        {"exit", [&] { Exit(); }, "000"},
        {"entry, unlocked", [&] { Enter(); }, "001"},
        {"pick", [&] { Press("pick"); }, "000"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Shown(), s.shown) << s.what;
    }
    EXPECT_EQ(coins::CoinAmount(), 500);
    EXPECT_TRUE(toasts.empty());
}

TEST_F(UnlockStations, TooFewCoinsIsAToastAndNothingElse) {
    Open();
    // One coin short of the price of 500, the closest balance that must be refused.
    coins::SetCoinAmount(499);
    Enter();
    Press("unlock");
    Press("buy");
    EXPECT_EQ(toasts, std::vector<std::string>{"Not enough coins!"});
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(coins::CoinAmount(), 499);
    EXPECT_FALSE(PlayerPrefs::HasKey("unlockItem"));
}

TEST_F(UnlockStations, WithNoCoinLabelTheWeaponIsFree) {
    Open();
    // A disabled label counts as none, so the purchase goes through and the starting 1000 coins
    // stay untouched.
    Get<coins>("coins").SetEnabled(false);
    Station().BuyWithCoins();
    EXPECT_EQ(coins::CoinAmount(), 1000);
    EXPECT_TRUE(Station().IsUnlocked());
}

// The reward is what the ad layer calls; the count is kept across runs of the game.
TEST_F(UnlockStations, ThreeRewardsAcrossAReopenOfTheStoreUnlockIt) {
    Open();
    EXPECT_EQ(Get<Text>("progress").text, "0/3 ads");
    EXPECT_EQ(Get<Text>("price").text, "500");
    Enter();
    Press("unlock");
    Station().OnAdWatched();
    EXPECT_EQ(Get<Text>("progress").text, "1/3 ads");
    // The second reward is the last act before the restart, so the 2 read afterwards must come
    // from the store.
    Station().OnAdWatched();
    Open();  // the game was left and started again
    EXPECT_EQ(Get<Text>("progress").text, "2/3 ads");
    Enter();
    Press("unlock");
    Exit();  // the reward comes after the player walked out
    Station().OnAdWatched();
    EXPECT_EQ(Get<Text>("progress").text, "3/3 ads");
    EXPECT_FALSE(Active("progress"));
    // The third reward closes the panel and offers the pick button although the player is outside
    // the trigger.
    EXPECT_EQ(Shown(), "001");
    EXPECT_EQ(coins::CoinAmount(), 1000);
}

TEST_F(UnlockStations, ACountAlreadyReachedUnlocksOnTheAdButtonWithoutAnAd) {
    Open();
    // Preferences need a running engine, hence the first Open. The second one makes the station
    // read the 4 as it starts, which alone does not unlock it.
    PlayerPrefs::SetInt("AdsWatchedCount", 4);
    Open();
    EXPECT_EQ(Get<Text>("progress").text, "4/3 ads");
    EXPECT_TRUE(Active("progress")) << "hidden only at exact equality";
    Enter();
    Press("unlock");
    Press("ad");  // no ad manager in this scene: asking for an ad would fail
    EXPECT_EQ(Shown(), "001");
    EXPECT_TRUE(Station().IsUnlocked());
}

// The station's ad button goes through the ad manager; the network's reward pays the station.
TEST_F(UnlockStations, TheAdButtonAsksForARewardedAdWhoseRewardCountsAtTheStation) {
    std::string scene = kScene;
    // The last "]}" closes the object list and the scene, so the ad objects are inserted just
    // behind the station.
    scene.insert(scene.rfind("]}"), R"(, {"id": "ads", "components": [{"type": "Ads_Manager", "fields": {
        "remoteSetting": "ads", "NoAdLoaded": "ads.noAd", "MediationSdkKey": "k"}},
        {"type": "RemoteConfigurationSetting", "fields": {"adsManager": "ads"}}]},
        {"id": "ads.noAd", "parent": "ads", "active": false})");
    Open(scene);
    // The ad layer is brought up in order: remote configuration, its fetched switch that allows
    // ads, then mediation. Only after that can a rewarded ad be loaded, and it must be loaded
    // before the button asks for it.
    ASSERT_TRUE(RemoteConfigScript::CompleteInitialization());
    Frame();
    ASSERT_TRUE(RemoteConfigScript::CompleteFetch(ConfigOrigin::Remote, {{"IsAdShow", true}}));
    ASSERT_TRUE(MediationScript::CompleteInitialization());
    Frame();
    // Loading and rewarding use the manager's own unit, so the reward belongs to the ad the button
    // requested.
    const std::string unit = Get<Ads_Manager>("ads").MedRewarded;
    ASSERT_TRUE(MediationScript::Load(unit));
    Enter();
    Press("unlock");
    Press("ad");
    ASSERT_TRUE(MediationScript::Reward(unit));
    EXPECT_EQ(Get<Text>("progress").text, "1/3 ads");
    EXPECT_EQ(PlayerPrefs::GetInt("AdsWatchedCount"), 1);
    // One reward of three leaves the station locked and the panel open.
    EXPECT_EQ(Shown(), "100");
}
