/*
 * Retypes the text already in a label: the OnSetTypeText event calls SetText, which saves the
 * label's text in msj and starts the TypeText routine, which clears the label and puts the text
 * back character by character. The new text must therefore be in the label before the event is
 * raised.
 */
#include "core/Typing/TypewriterWith_SoundsScripts.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(TypewriterWith_SoundsScripts);

namespace {
// Bytes of the UTF-8 character starting at text[i]; a stray byte counts as one.
size_t CharacterLength(const std::string& text, size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so 2 bytes, and 0xE2 >> 4 is 0xE,
    // so 3; a continuation byte such as 0x80 matches none and counts as 1.
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}
}  // namespace

void TypewriterWith_SoundsScripts::Describe(Schema<TypewriterWith_SoundsScripts>& s) {
    s.Field("uiText", &TypewriterWith_SoundsScripts::uiText)
        .Field("typingSpeed", &TypewriterWith_SoundsScripts::typingSpeed)
        .Field("audioSource", &TypewriterWith_SoundsScripts::audioSource)
        .Field("typingLoopSound", &TypewriterWith_SoundsScripts::typingLoopSound)
        .Field("ok_btn", &TypewriterWith_SoundsScripts::ok_btn);
}

void TypewriterWith_SoundsScripts::OnEnable() {
    EventManager::OnSetTypeText.Add<&TypewriterWith_SoundsScripts::SetText>(this);
}

void TypewriterWith_SoundsScripts::OnDisable() {
    EventManager::OnSetTypeText.Remove<&TypewriterWith_SoundsScripts::SetText>(this);
    audioSource->Pause();
}

void TypewriterWith_SoundsScripts::SetText() {
    // Saved first, because StartRoutine runs TypeText at once up to its first wait, and that
    // clears the label.
    msj = uiText->text;
    ok_btn->SetActive(false);
    StopAllRoutines();  // a run in progress ends where it stands
    StartRoutine(TypeText());
}

Routine TypewriterWith_SoundsScripts::TypeText() {
    uiText->text.clear();
    if (typingLoopSound) {
        audioSource->clip = typingLoopSound;
        audioSource->loop = true;
        audioSource->Play();
    }
    // Whole characters, so a letter beyond ASCII never shows half-typed.
    for (size_t i = 0; i < msj.size();) {
        size_t n = CharacterLength(msj, i);
        uiText->text.append(msj, i, n);
        i += n;
        co_await WaitForSeconds(typingSpeed);
    }
    audioSource->Stop();
    ok_btn->SetActive(true);
}
