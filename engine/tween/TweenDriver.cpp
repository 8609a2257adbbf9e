#include "engine/tween/TweenDriver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Random.h"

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

template <class T>
class ValueDriver : public TweenDriver {
public:
    ValueDriver(std::function<T()> get, std::function<void(T)> set, T end, bool snapping)
        : get_(std::move(get)), set_(std::move(set)), end_(end), snapping_(snapping) {}
    void Start() override { start_ = get_(); }
    void Apply(float t) override {
        T v = Lerp(start_, end_, t);
        set_(snapping_ ? Snap(v) : v);
    }
    void ApplyEnd() override { set_(snapping_ ? Snap(end_) : end_); }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
    bool snapping_;
};

// Direction of the first swing, and of each next one: roughly back the way it came,
// turned by up to `randomness` degrees.
struct Swing2 {
    float angle = 0;
    Vector2 First() {
        angle = Random::Range(0.0f, 360.0f);
        return Dir();
    }
    Vector2 Next(float randomness) {
        angle += 180 + Random::Range(-randomness, randomness);
        return Dir();
    }
    Vector2 Dir() const { return {std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad)}; }
};

struct Swing3 {
    Vector3 dir;
    static Vector3 RandomUnit() {
        Vector3 v = Random::insideUnitSphere().normalized();
        return v == Vector3::zero() ? Vector3::right() : v;
    }
    Vector3 First() { return dir = RandomUnit(); }
    Vector3 Next(float randomness) {
        Vector3 axis = Vector3::Cross(dir, RandomUnit()).normalized();
        if (axis == Vector3::zero()) axis = Vector3::Cross(dir, Vector3::up()).normalized();
        if (axis == Vector3::zero()) axis = Vector3::forward();
        dir = (Quaternion::AngleAxis(Random::Range(-randomness, randomness), axis) * -dir).normalized();
        return dir;
    }
};

// Swings between random points within `strength` of where the shake started, through
// `vibrato` points a second, the last one being the start itself.
template <class V, class Swing>
class ShakeDriver : public TweenDriver {
public:
    ShakeDriver(std::function<V()> get, std::function<void(V)> set, ShakeSettings s)
        : get_(std::move(get)), set_(std::move(set)), s_(s) {}

    void Start() override {
        origin_ = get_();
        int n = std::max(2, static_cast<int>(std::lround(static_cast<double>(s_.vibrato) * s_.duration)));
        float randomness = std::clamp(s_.randomness, 0.0f, 180.0f);
        keys_.assign(static_cast<size_t>(n) + 1, V{});
        Swing swing;
        for (int i = 1; i < n; ++i) {
            V dir = i == 1 ? swing.First() : swing.Next(randomness);
            float fade = s_.fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(n - 1) : 1;
            keys_[static_cast<size_t>(i)] = dir * (s_.strength * fade);
        }
    }
    void Apply(float t) override {
        size_t segments = keys_.size() - 1;
        float f = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
        size_t j = std::min(static_cast<size_t>(f), segments - 1);
        float u = f - static_cast<float>(j);
        Write(origin_ + keys_[j] + (keys_[j + 1] - keys_[j]) * u);
    }
    void ApplyEnd() override { set_(origin_); }

private:
    void Write(V v) { set_(s_.snapping ? Snap(v) : v); }

    std::function<V()> get_;
    std::function<void(V)> set_;
    ShakeSettings s_;
    V origin_{};
    std::vector<V> keys_;  // offsets from the origin; the first and last are zero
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
    return std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end, snapping);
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
