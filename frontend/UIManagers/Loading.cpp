/*
 * Turns a load request, from the event or from the splash flag, into a timed bar whose completion
 * asks for the scene. The bar measures loadingTime, not real loading progress, as the scene is
 * requested only once it is full.
 */
#include "frontend/UIManagers/Loading.h"

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "core/EventManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTween.h"
#include "frontend/UIManagers/AdRequest.h"

REGISTER_COMPONENT(Loading);

void Loading::Describe(Schema<Loading>& s) {
    s.Field("slider", &Loading::slider)
        .Field("LoadingPanel", &Loading::LoadingPanel)
        .Field("IsSplashScene", &Loading::IsSplashScene)
        .Field("sceneName", &Loading::sceneName)
        .Field("loadingTime", &Loading::loadingTime);
}

void Loading::OnEnable() {
    // Calls the handler directly, so the splash load does not depend on anyone firing the event.
    if (IsSplashScene) LoadScene(sceneName);
    EventManager::OnLoadScene.Add<&Loading::LoadScene>(this);
}

void Loading::OnDisable() { EventManager::OnLoadScene.Remove<&Loading::LoadScene>(this); }

void Loading::LoadScene(const std::string& obj) {
    LoadingPanel->SetActive(true);
    slider->SetValue(0.01f);
    // Each request keeps its own name and its loader; nothing cancels an earlier bar.
    Ref<Loading> loader(this);
    UiTween::Value(*slider, 1, static_cast<float>(loadingTime))
        .SetEase(Ease::Linear)
        .OnComplete([loader, obj] {
            // The splash flag is read now, as the bar completes.
            if (loader && !loader->IsSplashScene && RemoteConfig::IsAddEnable() && RemoteConfig::MainMenuPlayClickAd())
                AskAdManager(&Ads_Manager::ShowInterstitial, "Loading");
            // Stands outside the ad test, so the scene is requested even when the loader is gone,
            // the flags say no or no ad manager exists.
            Engine::Get().RequestSceneLoad(obj);
        });
}
