/*
 * Calls the given member function on the ad manager found at call time, or logs who asked.
 */
#include "frontend/UIManagers/AdRequest.h"

#include <string>

#include "ads/AdsScripts/Ads_Manager.h"
#include "engine/Debug.h"

void AskAdManager(void (Ads_Manager::*show)(), const char* who) {
    if (Ads_Manager* ads = Ads_Manager::instance.TryGet()) {
        (ads->*show)();
        return;
    }
    Debug::LogWarning(std::string(who) + ": no ad manager, ad skipped");
}
