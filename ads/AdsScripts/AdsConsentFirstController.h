#pragma once
#include <string>

#include "engine/Behaviour.h"

// The consent screen: a splash panel, a consent panel (shown by the scene's own bindings),
// an OK button that stores the consent mark, and a privacy link.
class AdsConsentFirstController : public Behaviour {
public:
    Ref<GameObject> consent;     // scene data: the consent panel
    Ref<GameObject> UserSplash;  // scene data: the splash panel
    std::string PrivacyLink;     // scene data

    static constexpr const char* ConsentKey = "ConsentAd";

    static void Describe(Schema<AdsConsentFirstController>& s);

    void Okbutton();
    // Online only; the link is vetted by the device's opener.
    void PrivacyOpen();

protected:
    void Start() override;

private:
    void UserSplashScreen();
};
