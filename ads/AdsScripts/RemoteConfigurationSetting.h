#pragma once
#include "engine/Behaviour.h"
#include "services/RuntimeConfig.h"

class Ads_Manager;

// Once before its first frame: starts the cloud services and asks for the remote
// configuration. Each completed fetch, whatever its origin, copies every remote value into
// the flag store, into the nine ad-format switches below and into the link store, and only
// then starts the ad networks. It sits on the ad manager's persistent object, so the
// switches the ad manager reads stay there for the whole run.
class RemoteConfigurationSetting : public Behaviour {
public:
    // Passed, empty, with the fetch request.
    struct UserAttributes {};
    struct AppAttributes {};

    Ref<Ads_Manager> adsManager;  // scene data

    // The scene's values until a fetch writes them; not persisted.
    bool isAd = false;                          // copy of the ads flag; nothing reads it
    bool AdBanner = false;                      // mediation banner 1 may be created and shown
    bool AdBannerAdaptive = false;              // banner 1 adaptive at the top centre, else 300 wide
    bool AdBanner2 = false;                     // mediation banner 2 may be created, shown and moved
    bool AdMrec = false;                        // the medium rectangle may be created and shown
    bool FirstPartnerAppOpen = false;           // the first partner app-open slot may load and show
    bool CloseAppOpen = false;                  // a partner app-open ad follows a closed mediation full-screen ad
    bool showappOpenOnPartnerClose = false;     // a partner app-open ad follows a used partner interstitial
    bool SecondPartnerAppOpen = false;          // the second partner app-open slot may load and show
    bool showMedAppOpenOnPartnerClose = false;  // the mediation app-open format is set up

    static void Describe(Schema<RemoteConfigurationSetting>& s);

protected:
    void Start() override;

private:
    Routine StartUp();
    Routine InitializeCloudServices();
    void OnRemoteConfigFetched(const ConfigResponse& configResponse);
};
