#include "engine/tween/TweenDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Random.h"
#include "engine/Transform.h"

namespace detail {
namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
int Lerp(int a, int b, float t) {
    return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * static_cast<double>(t)));
}
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }

float Snap(float v) { return std::round(v); }
int Snap(int v) { return v; }
Vector2 Snap(Vector2 v) { return {Snap(v.x), Snap(v.y)}; }
Vector3 Snap(Vector3 v) { return {Snap(v.x), Snap(v.y), Snap(v.z)}; }
Color Snap(Color v) { return v; }
Quaternion Snap(Quaternion v) { return v; }

// Reads and writes a value through a getter and a setter given as callables.
template <class T>
class FunctionAccess {
public:
    FunctionAccess(std::function<T()> get, std::function<void(T)> set) : get_(std::move(get)), set_(std::move(set)) {}
    T Get() const { return get_(); }
    void Set(T v) const { set_(v); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
};

// Reads and writes one property of a transform with direct calls: the most common tweens
// step without calling through a callable each.
template <class T, T (Transform::*Getter)() const, void (Transform::*Setter)(T)>
class TransformAccess {
public:
    explicit TransformAccess(Transform& t) : t_(&t) {}
    T Get() const { return (t_->*Getter)(); }
    void Set(T v) const { (t_->*Setter)(v); }

private:
    Transform* t_;
};

template <class T, class Access>
class ValueDriver : public TweenDriver {
public:
    ValueDriver(Access access, T end, bool snapping) : access_(std::move(access)), end_(end), snapping_(snapping) {}
    void Start() override { start_ = access_.Get(); }
    // Two calls rather than one of a chosen value: the value then goes straight to the
    // setter in registers instead of through the stack, which stalled every step.
    void Apply(float t) override {
        if (snapping_)
            access_.Set(Snap(Lerp(start_, end_, t)));
        else
            access_.Set(Lerp(start_, end_, t));
    }
    void ApplyEnd() override {
        if (snapping_)
            access_.Set(Snap(end_));
        else
            access_.Set(end_);
    }

private:
    Access access_;
    T start_{};
    T end_;
    bool snapping_;
};

template <class T, T (Transform::*Getter)() const, void (Transform::*Setter)(T)>
std::unique_ptr<TweenDriver> MakeOnTransform(Transform& t, T end, bool snapping) {
    using Access = TransformAccess<T, Getter, Setter>;
    return std::make_unique<ValueDriver<T, Access>>(Access(t), end, snapping);
}

// The swings of one shake come from a stream of its own, seeded once from the engine's
// Random, so the shake can replay them after a restart without keeping them all.
class SwingRandom {
public:
    explicit SwingRandom(uint64_t seed = 0) : state_(seed) {}
    float Range(float lo, float hi) {  // [lo, hi]
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return lo + (hi - lo) * static_cast<float>(z >> 40) / static_cast<float>((1u << 24) - 1);
    }

private:
    uint64_t state_;
};

// Direction of the first swing, and of each next one: roughly back the way it came,
// turned by up to `randomness` degrees.
struct Swing2 {
    float angle = 0;
    Vector2 First(SwingRandom& rng) {
        angle = rng.Range(0.0f, 360.0f);
        return Dir();
    }
    Vector2 Next(SwingRandom& rng, float randomness) {
        angle += 180 + rng.Range(-randomness, randomness);
        return Dir();
    }
    Vector2 Dir() const { return {std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad)}; }
};

struct Swing3 {
    Vector3 dir;
    static Vector3 RandomUnit(SwingRandom& rng) {
        for (;;) {
            Vector3 v{rng.Range(-1, 1), rng.Range(-1, 1), rng.Range(-1, 1)};
            float sq = v.sqrMagnitude();
            if (sq > 1e-4f && sq <= 1) return v.normalized();
        }
    }
    Vector3 First(SwingRandom& rng) { return dir = RandomUnit(rng); }
    Vector3 Next(SwingRandom& rng, float randomness) {
        Vector3 axis = Vector3::Cross(dir, RandomUnit(rng)).normalized();
        if (axis == Vector3::zero()) axis = Vector3::Cross(dir, Vector3::up()).normalized();
        if (axis == Vector3::zero()) axis = Vector3::forward();
        dir = (Quaternion::AngleAxis(rng.Range(-randomness, randomness), axis) * -dir).normalized();
        return dir;
    }
};

// Swings between random points within `strength` of where the shake started, through
// `vibrato` points a second, the last one being the start itself. Only the segment being
// played is kept: playing on draws the next swing, going back replays from the first.
template <class V, class Swing>
class ShakeDriver : public TweenDriver {
public:
    ShakeDriver(std::function<V()> get, std::function<void(V)> set, ShakeSettings s)
        : get_(std::move(get)), set_(std::move(set)), s_(s) {
        float duration = std::isfinite(s_.duration) ? std::max(0.0f, s_.duration) : 0.0f;
        double points = std::min(1e15, static_cast<double>(s_.vibrato) * duration);
        segments_ = std::max<int64_t>(2, std::llround(points));
        s_.randomness = std::isfinite(s_.randomness) ? std::clamp(s_.randomness, 0.0f, 180.0f) : 0.0f;
    }

    void Start() override {
        origin_ = get_();
        seed_ = static_cast<uint64_t>(Random::Range(0, 0x7FFFFFFF)) << 31 ^
                static_cast<uint64_t>(Random::Range(0, 0x7FFFFFFF));
        Rewind();
    }
    void Apply(float t) override {
        double f = static_cast<double>(std::clamp(t, 0.0f, 1.0f)) * static_cast<double>(segments_);
        int64_t j = std::min(static_cast<int64_t>(f), segments_ - 1);
        if (j < segment_) Rewind();
        while (segment_ < j) Advance();
        auto u = static_cast<float>(f - static_cast<double>(j));
        V v = origin_ + from_ + (to_ - from_) * u;
        set_(s_.snapping ? Snap(v) : v);
    }
    void ApplyEnd() override { set_(origin_); }

private:
    void Rewind() {
        rng_ = SwingRandom(seed_);
        swing_ = Swing{};
        segment_ = 0;
        from_ = V{};
        to_ = Key(1);
    }
    void Advance() {
        ++segment_;
        from_ = to_;
        to_ = Key(segment_ + 1);
    }
    // Offset of point k from the origin; points 0 and `segments_` are the origin itself.
    V Key(int64_t k) {
        if (k >= segments_) return V{};
        V dir = k == 1 ? swing_.First(rng_) : swing_.Next(rng_, s_.randomness);
        float fade = s_.fadeOut ? 1 - static_cast<float>(static_cast<double>(k - 1) / static_cast<double>(segments_ - 1))
                                : 1;
        return dir * (s_.strength * fade);
    }

    std::function<V()> get_;
    std::function<void(V)> set_;
    ShakeSettings s_;
    int64_t segments_ = 2;
    uint64_t seed_ = 0;
    V origin_{};
    SwingRandom rng_;
    Swing swing_;
    int64_t segment_ = 0;
    V from_{};
    V to_{};
};

// Moves in a straight line from start to end while hopping `jumps` times, each hop a
// parabola that peaks `power` above the line.
class JumpDriver : public TweenDriver {
public:
    JumpDriver(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float power, int jumps,
               bool snapping)
        : get_(std::move(get)), set_(std::move(set)), end_(end), power_(power), jumps_(std::max(1, jumps)),
          snapping_(snapping) {}
    void Start() override { start_ = get_(); }
    void Apply(float t) override {
        Vector3 v = Vector3::LerpUnclamped(start_, end_, t);
        float hops = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(jumps_);
        float f = hops - std::floor(hops);
        v.y += 4 * f * (1 - f) * power_;
        set_(snapping_ ? Snap(v) : v);
    }
    void ApplyEnd() override { set_(snapping_ ? Snap(end_) : end_); }

private:
    std::function<Vector3()> get_;
    std::function<void(Vector3)> set_;
    Vector3 start_{};
    Vector3 end_;
    float power_;
    int jumps_;
    bool snapping_;
};
}  // namespace

template <class T>
std::unique_ptr<TweenDriver> MakeValueDriver(std::function<T()> get, std::function<void(T)> set, T end,
                                             bool snapping) {
    return std::make_unique<ValueDriver<T, FunctionAccess<T>>>(FunctionAccess<T>(std::move(get), std::move(set)), end,
                                                               snapping);
}

std::unique_ptr<TweenDriver> MakeTransformDriver(Transform& t, bool local, Quaternion end) {
    if (local) return MakeOnTransform<Quaternion, &Transform::localRotation, &Transform::SetLocalRotation>(t, end, false);
    return MakeOnTransform<Quaternion, &Transform::rotation, &Transform::SetRotation>(t, end, false);
}
template std::unique_ptr<TweenDriver> MakeValueDriver(std::function<float()>, std::function<void(float)>, float, bool);
template std::unique_ptr<TweenDriver> MakeValueDriver(std::function<int()>, std::function<void(int)>, int, bool);
template std::unique_ptr<TweenDriver> MakeValueDriver(std::function<Vector2()>, std::function<void(Vector2)>, Vector2,
                                                      bool);
template std::unique_ptr<TweenDriver> MakeValueDriver(std::function<Vector3()>, std::function<void(Vector3)>, Vector3,
                                                      bool);
template std::unique_ptr<TweenDriver> MakeValueDriver(std::function<Color()>, std::function<void(Color)>, Color, bool);
template std::unique_ptr<TweenDriver> MakeValueDriver(std::function<Quaternion()>, std::function<void(Quaternion)>,
                                                      Quaternion, bool);

std::unique_ptr<TweenDriver> MakeShake(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                       ShakeSettings settings) {
    return std::make_unique<ShakeDriver<Vector2, Swing2>>(std::move(get), std::move(set), settings);
}
std::unique_ptr<TweenDriver> MakeShake(std::function<Vector3()> get, std::function<void(Vector3)> set,
                                       ShakeSettings settings) {
    return std::make_unique<ShakeDriver<Vector3, Swing3>>(std::move(get), std::move(set), settings);
}

std::unique_ptr<TweenDriver> MakeJump(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                                      float power, int jumps, bool snapping) {
    return std::make_unique<JumpDriver>(std::move(get), std::move(set), end, power, jumps, snapping);
}
}  // namespace detail
