#pragma once
#include <nlohmann/json.hpp>

#include "engine/device/DateTime.h"
#include "services/MediationScript.h"
#include "services/PartnerScript.h"
#include "tests/ads/AdsScene.h"

// The first scene's ad manager with the scene fields a test picks, its switches set by hand
// and each network started when the test says so.
class AdFormatsScene : public AdsScene {
protected:
    static constexpr const char* kAppOpenUnit = "partner-open";

    void SetUp() override {
        AdsScene::SetUp();
        // the manager's statics outlive an engine: each test starts from a fresh run
        Ads_Manager::firstOpen = Ads_Manager::firstOpen2 = true;
        Ads_Manager::OppenApp_Not_Shown = false;
        Ads_Manager::TimeForAppOpenAds = DateTime::Never();
        Debug::ClearCapture();
    }

    void LoadWith(const nlohmann::json& fields) {
        nlohmann::json scene = nlohmann::json::parse(Scene());
        nlohmann::json& f = scene["objects"][1]["components"][0]["fields"];
        for (const auto& [key, value] : fields.items()) f[key] = value;
        f["PARTNER_ID"]["PARTNER_AppOpen_AD_ID"] = kAppOpenUnit;
        Load(scene.dump());
        Frame();  // the first frame clears the return flags
        Debug::ClearCapture();
    }

    // The mediation SDK reports its start, online: the formats are set up.
    void StartMediation() {
        Manager().InitializeMediation();
        ASSERT_TRUE(MediationScript::CompleteInitialization());
    }
    void StartPartner() {
        ASSERT_TRUE(PartnerScript::CompleteInitialization({{{"PartnerMobileAdsAdapter", {AdapterState::Ready, "Ready"}}}}));
    }
};
