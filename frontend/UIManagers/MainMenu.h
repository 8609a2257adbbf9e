#pragma once
#include <string>

#include "ads/AdsScripts/GameLinksConfig.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class Ads_Manager;
class Button;
class Slider;

// The menu's five buttons and its four remote-gated ad slots. A slot covers the menu with
// the loading overlay (slots 1 to 3) and asks for its ad 2 s of real time later, through a
// delayed call that belongs to nobody: it runs whatever happens to the menu meanwhile.
class MainMenu : public Behaviour {
public:
    Ref<Button> playBtn;            // scene data
    Ref<Button> rateUsbtn;          // scene data
    Ref<Button> moreGamebtn;        // scene data
    Ref<Button> privacybtn;         // scene data
    Ref<Button> exitbtn;            // scene data
    Ref<GameObject> LoadingPanel;   // scene data: the ad slots' overlay
    Ref<Slider> loadingSlider;      // scene data
    // The game's own store page: configuration of the menu, scene data over this default.
    std::string storeLink = GameLinksConfig::DefaultRateUsLink;

    static void Describe(Schema<MainMenu>& s);

    void ShowAdd1st();
    void ShowAdd2nd();
    void ShowAdd3rd();
    void Show4thAdd();

    // The show call slot 0..3 would make now, by the remote flags of this moment.
    static void (Ads_Manager::*SlotAd(int slot))();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayClicked();
    void OnRateUsClicked();
    void OnMoreGamesClicked();
    void OnPrivacyClicked();
    void OnExitClicked();
    void ShowSlot(int slot);
    Routine ShowLoading();
};
