#pragma once
#include <string>

#include "engine/Behaviour.h"

class Image;

// The other loader: an image bar filled over 2 seconds, then the named scene; no ad.
class Loading_Screen : public Behaviour {
public:
    Ref<Image> fill_bar;            // scene data
    Ref<GameObject> LoadingPanel;   // scene data
    bool IsSplashScene = false;     // scene data
    std::string sceneName;          // scene data

    static void Describe(Schema<Loading_Screen>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LoadScene(const std::string& obj);
};
