#pragma once
#include <string>
#include <vector>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfigurationSetting.h"
#include "engine/GameObject.h"
#include "services/RemoteConfigScript.h"
#include "services/RemoteConfigService.h"
#include "tests/support/EngineFixture.h"

// The first scene's ad manager as the game places it: Ads_Manager and
// RemoteConfigurationSetting on one object under the Services root, the no-ad notice hidden
// under it. Every service answers only when the test says so.
class AdsScene : public EngineTest {
protected:
    static constexpr const char* kSdkKey = "test-sdk-key-5f2a";

    void SetUp() override { StartEngine(); }

    // The ad manager object `id`; its remote setting has no `adsManager` when `linked` is false.
    static std::string Scene(const std::string& id = "ads", bool linked = true) {
        return fmt::format(R"({{"objects": [
            {{"id": "{0}.services", "name": "Services"}},
            {{"id": "{0}", "name": "AdsManager", "parent": "{0}.services", "components": [
                {{"type": "Ads_Manager", "fields": {{"remoteSetting": "{0}", "NoAdLoaded": "{0}.noAd",
                    "MediationSdkKey": "{1}", "PARTNER_ID": {{"PARTNER_INTERTITIAL_AD_ID": "partner-inter"}}}}}},
                {{"type": "RemoteConfigurationSetting", "fields": {{{2}}}}}]}},
            {{"id": "{0}.noAd", "name": "NoAdLoaded", "parent": "{0}", "active": false}}]}})",
                           id, kSdkKey, linked ? fmt::format(R"("adsManager": "{}")", id) : "");
    }

    void Load(const std::string& text = Scene()) {
        WriteAsset("scenes/First.json", text);
        ASSERT_TRUE(engine->LoadSceneNow("First"));
    }

    Ads_Manager& Manager() { return *engine->FindById("ads")->GetComponent<Ads_Manager>(); }
    RemoteConfigurationSetting& Setting() {
        return *engine->FindById("ads")->GetComponent<RemoteConfigurationSetting>();
    }

    // The cloud services start; the component's fetch is then pending.
    void StartCloud() {
        ASSERT_TRUE(RemoteConfigScript::CompleteInitialization());
        Frame();
        ASSERT_EQ(RemoteConfigScript::PendingFetches(), 1);
    }

    // One more completed fetch with these values (the component's own first).
    void Fetch(ConfigOrigin origin, const nlohmann::json& values) {
        if (RemoteConfigScript::PendingFetches() == 0) RemoteConfigService::FetchConfigs();
        ASSERT_TRUE(RemoteConfigScript::CompleteFetch(origin, values));
    }

    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const LogLine& l : Debug::Lines()) texts.push_back(l.text);
        return texts;
    }
    static int Count(const std::string& text) {
        int n = 0;
        for (const LogLine& l : Debug::Lines()) n += l.text == text;
        return n;
    }
};
