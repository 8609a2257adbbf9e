#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Math.h"

class Transform;

namespace detail {
// What a tween moves: takes its start value when the tween starts, then writes the value
// for an eased share of the way (outside [0, 1] when an ease overshoots), and at the end
// the exact end value. Made once per tween, so nothing here allocates per frame.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Start() = 0;
    virtual void Apply(float t) = 0;
    virtual void ApplyEnd() = 0;
};

// T: float, int, Vector2, Vector3, Color or Quaternion (the shortest way round).
template <class T>
std::unique_ptr<TweenDriver> MakeValueDriver(std::function<T()> get, std::function<void(T)> set, T end,
                                             bool snapping);

// A transform's own property that a move tween writes with direct calls; the tween step
// keeps the move's ends beside its times and walks no pointer to reach them.
enum class TransformProperty : uint8_t { Position, LocalPosition, LocalScale };
// The world rotation, or the local one.
std::unique_ptr<TweenDriver> MakeTransformDriver(Transform& t, bool local, Quaternion end);

struct ShakeSettings {
    float duration = 1;
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;  // degrees
    bool snapping = false;
    bool fadeOut = true;
};
std::unique_ptr<TweenDriver> MakeShake(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                       ShakeSettings settings);
std::unique_ptr<TweenDriver> MakeShake(std::function<Vector3()> get, std::function<void(Vector3)> set,
                                       ShakeSettings settings);

std::unique_ptr<TweenDriver> MakeJump(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                                      float power, int jumps, bool snapping);
}  // namespace detail
