// The bundled first scene: the persistent services as the game meets them.
#include <gtest/gtest.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfigurationSetting.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {
class SplashSceneTest : public EngineTest {
protected:
    void SetUp() override { StartEngine(true); }
};
}  // namespace

TEST_F(SplashSceneTest, OneAdManagerHoldsTheSwitchesAndTheNoticeUnderThePersistentServicesRoot) {
    ASSERT_TRUE(engine->LoadSceneNow("Splash"));
    // One warning or error logged up to this point fails the test and prints its text.
    for (const LogLine& line : Debug::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    GameObject* ads = engine->FindById("services.ads");
    ASSERT_NE(ads, nullptr);
    Ads_Manager* manager = ads->GetComponent<Ads_Manager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Ads_Manager::instance.TryGet(), manager);
    // The manager and the remote settings sit on one object and refer to each other, so both
    // directions are checked.
    EXPECT_EQ(manager->remoteSetting.TryGet(), ads->GetComponent<RemoteConfigurationSetting>());
    EXPECT_EQ(ads->GetComponent<RemoteConfigurationSetting>()->adsManager.TryGet(), manager);
    EXPECT_EQ(ads->transform().parent()->gameObject().name, "Services");
    // Asserted first because the following lines dereference the notice.
    ASSERT_TRUE(manager->NoAdLoaded);
    EXPECT_EQ(manager->NoAdLoaded->transform().parent(), &ads->transform());
    // The notice has to start hidden, since it is meant for a failed ad request.
    EXPECT_FALSE(manager->NoAdLoaded->activeSelf());
    // These only have to be filled in; their values are not compared.
    EXPECT_FALSE(manager->MediationSdkKey.empty());
    EXPECT_FALSE(manager->PARTNER_ID.PARTNER_INTERTITIAL_AD_ID.empty());
    EXPECT_FALSE(manager->PARTNER_ID.PARTNER_AppOpen_AD_ID.empty());
}
