/*
 * Answers the same load event as Loading, but with a filled image and a fixed time. The scene is
 * requested when the fill completes, so the bar shows elapsed time and not loading progress.
 */
#include "frontend/UIManagers/Loading_Screen.h"

#include "core/EventManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"

REGISTER_COMPONENT(Loading_Screen);

namespace {
constexpr float kBarSeconds = 2;
// The bar starts partly full: with linear easing it goes from 0.444 to 0.722 after 1 s and to 1
// after 2 s.
constexpr float kBarStart = 0.444f;
}  // namespace

void Loading_Screen::Describe(Schema<Loading_Screen>& s) {
    s.Field("fill_bar", &Loading_Screen::fill_bar)
        .Field("LoadingPanel", &Loading_Screen::LoadingPanel)
        .Field("IsSplashScene", &Loading_Screen::IsSplashScene)
        .Field("sceneName", &Loading_Screen::sceneName);
}

void Loading_Screen::OnEnable() {
    if (IsSplashScene) LoadScene(sceneName);
    EventManager::OnLoadScene.Add<&Loading_Screen::LoadScene>(this);
}

void Loading_Screen::OnDisable() { EventManager::OnLoadScene.Remove<&Loading_Screen::LoadScene>(this); }

void Loading_Screen::LoadScene(const std::string& obj) {
    LoadingPanel->SetActive(true);
    fill_bar->SetFillAmount(kBarStart);
    // The name is captured by copy, because the caller's string may be gone when the bar
    // completes.
    UiTween::Fill(*fill_bar, 1, kBarSeconds).SetEase(Ease::Linear).OnComplete([obj] {
        Engine::Get().RequestSceneLoad(obj);
    });
}
