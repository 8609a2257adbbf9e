#pragma once
#include "engine/tween/TweenHandle.h"

// One value moving from where it is when the tween starts to an end value.
class Tweener : public TweenControls<Tweener> {
public:
    using TweenControls::TweenControls;
};
