/*
 * Adds a click listener in Awake if the object has a Button, and looks up SoundManager::Instance
 * at each click.
 */
#include "core/Sounds/ButtonClickSound.h"

#include "core/Sounds/SoundManager.h"
#include "engine/Schema.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(ButtonClickSound);

void ButtonClickSound::Awake() {
    // Bound once and never removed.
    if (auto* button = GetComponent<Button>()) button->onClick.AddListener({this, &ButtonClickSound::OnClick});
}

void ButtonClickSound::OnClick() { SoundManager::Instance->PlayClickSound(); }
