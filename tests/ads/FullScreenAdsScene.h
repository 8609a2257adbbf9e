#pragma once
#include <algorithm>
#include <string>

#include "services/Mediation.h"
#include "services/MediationScript.h"
#include "tests/ads/AdsScene.h"
#include "tests/ads/RewardCaller.h"

// The ad manager of the first scene with a reward station beside it, the mediation SDK
// started (online unless asked) and one remote fetch copied. No scene of the game asks for
// interstitials or rewarded ads yet; this one does, through `RewardCaller`.
class FullScreenAdsScene : public AdsScene {
protected:
    void SetUp() override {
        AdsScene::SetUp();
        Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
    }

    static std::string SceneWithStation() {
        nlohmann::json scene = nlohmann::json::parse(Scene());
        scene["objects"].push_back({{"id", "station"}, {"components", {{{"type", "RewardCaller"}}}}});
        return scene.dump();
    }

    // Started; `setUp` false: offline when the mediation SDK reported its start.
    void Start(const nlohmann::json& remote = {{"IsAdShow", true}}, bool setUp = true) {
        Load(SceneWithStation());
        StartCloud();
        Fetch(ConfigOrigin::Remote, remote);
        if (!setUp) Application::internetReachability = NetworkReachability::NotReachable;
        ASSERT_TRUE(MediationScript::CompleteInitialization());
        Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        Frame();
        Debug::ClearCapture();
    }

    RewardCaller& Station() { return *engine->FindById("station")->GetComponent<RewardCaller>(); }
    const std::string& Inter() { return Manager().MedInterstitial; }
    const std::string& Rewarded() { return Manager().MedRewarded; }
    static int Calls(const std::string& call) {
        const auto& calls = Mediation::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    int InterLoads() { return Calls("LoadInterstitial " + Inter()); }
    int RewardedLoads() { return Calls("LoadRewardedAd " + Rewarded()); }
    bool NoticeShown() { return engine->FindById("ads.noAd")->activeSelf(); }
    static void Offline() { Application::internetReachability = NetworkReachability::NotReachable; }
};
