#pragma once
#include <string>

#include "engine/Behaviour.h"

class Slider;

// The scene's loader: on every load request it shows its panel, runs its bar to full over
// `loadingTime` and then loads the named scene. The splash scene's loader also loads
// `sceneName` the moment it is enabled. Stands in for the loading screens, without their ad.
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
