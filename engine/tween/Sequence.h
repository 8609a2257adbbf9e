#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"

// A timeline of tweens and callbacks that plays as one tween. Build it before its first
// update: once it has started (or inside another sequence) nothing more can be added.
// A tween put into a sequence is played by it alone; its own time setting is ignored.
class Sequence : public TweenControls<Sequence> {
public:
    using TweenControls::TweenControls;

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the start of the item added last.
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // Length of one loop, in seconds; 0 once the sequence has ended.
    float Duration() const;
};
