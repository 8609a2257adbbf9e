/*
 * Shows a message as a sliding toast whenever the hub raises OnShowText. Start records the panel's
 * resting position, which ShowText uses as the end of its slide back, so Start has to run before
 * the first message. While the component is disabled it is unsubscribed, and messages raised then
 * are not shown later.
 */
#include "core/MessageShow/TextDisplayer.h"

#include "core/EventManager.h"
#include "core/Sounds/SoundManager.h"
#include "engine/Debug.h"
#include "engine/Schema.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"

REGISTER_COMPONENT(TextDisplayer);

namespace {
constexpr Vector2 kShownAt{0, 250};
}

void TextDisplayer::Describe(Schema<TextDisplayer>& s) {
    s.Field("textpanel", &TextDisplayer::textpanel)
        .Field("text", &TextDisplayer::text)
        .Field("moveDuration", &TextDisplayer::moveDuration)
        .Field("stayDuration", &TextDisplayer::stayDuration)
        .Field("originalAnchoredPos", &TextDisplayer::originalAnchoredPos);
}

void TextDisplayer::OnEnable() { EventManager::OnShowText.Add<&TextDisplayer::ShowText>(this); }
void TextDisplayer::OnDisable() { EventManager::OnShowText.Remove<&TextDisplayer::ShowText>(this); }

void TextDisplayer::Start() { originalAnchoredPos = textpanel->anchoredPosition; }

// With the default durations a toast lasts 3 in all: 0.5 in, 2 held, 0.5 out.
void TextDisplayer::ShowText(const std::string& msj) {
    text->text = msj;
    // A toast still running goes on beside this one; both end where the panel started.
    Tween::NewSequence()
        .Append(UiTween::AnchorPos(*textpanel, kShownAt, moveDuration).SetEase(Ease::OutExpo))
        .AppendInterval(stayDuration)
        .Append(UiTween::AnchorPos(*textpanel, originalAnchoredPos, moveDuration).SetEase(Ease::InBack));
    Debug::Log("add sounddd");
    // PlayNotificationSound checks the sound setting itself, so with effects off the toast still
    // appears, silently.
    SoundManager::Instance->PlayNotificationSound();
}
