/*
 * Gates a press on the button's state before its listeners run: Press asks IsPressable first and
 * returns true once onClick has been invoked, even if a listener failed.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Canvas.h"

REGISTER_COMPONENT(Button);

Button::Button() { onClick.SetOwner(this, "onClick"); }

void Button::Describe(Schema<Button>& s) {
    s.Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
}

bool Button::IsPressable() const { return isActiveAndEnabled() && interactable && !Canvas::Blocks(gameObject()); }

bool Button::Press() {
    if (!IsPressable()) return false;
    onClick.Invoke();
    return true;
}
