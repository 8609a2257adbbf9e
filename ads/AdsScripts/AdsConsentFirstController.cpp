/*
 * Swaps between two panels: starting the screen and pressing OK both end in UserSplashScreen,
 * which hides the consent panel and shows the splash.
 */
#include "ads/AdsScripts/AdsConsentFirstController.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/store/PlayerPrefs.h"

REGISTER_COMPONENT(AdsConsentFirstController);

void AdsConsentFirstController::Describe(Schema<AdsConsentFirstController>& s) {
    s.Field("consent", &AdsConsentFirstController::consent)
        .Field("UserSplash", &AdsConsentFirstController::UserSplash)
        .Field("PrivacyLink", &AdsConsentFirstController::PrivacyLink);
    s.Method("Okbutton", &AdsConsentFirstController::Okbutton)
        .Method("PrivacyOpen", &AdsConsentFirstController::PrivacyOpen);
}

void AdsConsentFirstController::Start() {
    // The time scale is global, so a freeze left behind by AdsBraker could otherwise still hold
    // when this screen starts.
    Time::timeScale = 1;
    UserSplashScreen();
}

void AdsConsentFirstController::UserSplashScreen() {
    consent->SetActive(false);
    UserSplash->SetActive(true);
}

void AdsConsentFirstController::Okbutton() {
    // The mark is read by nothing; the next save of the store keeps it.
    PlayerPrefs::SetInt(ConsentKey, 1);
    // The same swap as in Start, so a repeated press leaves the panels as they are.
    UserSplashScreen();
}

void AdsConsentFirstController::PrivacyOpen() {
    if (Application::internetReachability != NetworkReachability::NotReachable) Application::OpenURL(PrivacyLink);
}
