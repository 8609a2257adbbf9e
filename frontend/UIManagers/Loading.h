#pragma once
#include <string>

#include "engine/Behaviour.h"

class Slider;

// The scene's loader: on every load request it shows its panel, runs its bar to full over
// `loadingTime` and then loads the named scene, asking for an interstitial first when the
// remote flags let it. The splash scene's loader also loads `sceneName` when enabled.
class Loading : public Behaviour {
public:
    Ref<Slider> slider;             // scene data
    Ref<GameObject> LoadingPanel;   // scene data
    bool IsSplashScene = false;     // scene data
    std::string sceneName;          // scene data
    int loadingTime = 0;            // scene data, whole seconds

    static void Describe(Schema<Loading>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadScene(const std::string& obj);
};
