#pragma once
#include <string>

#include "engine/Behaviour.h"

class Text;
class AudioSource;
class AudioClip;

// Types its label's text anew, one character per step, with a looping typing sound, then
// shows the OK button.
class TypewriterWith_SoundsScripts : public Behaviour {
public:
    Ref<Text> uiText;                // scene data
    float typingSpeed = 0.05f;
    Ref<AudioSource> audioSource;    // scene data
    Ref<AudioClip> typingLoopSound;  // scene data, optional
    Ref<GameObject> ok_btn;          // scene data

    static void Describe(Schema<TypewriterWith_SoundsScripts>& s);

    void SetText();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine TypeText();
    std::string msj;
};
