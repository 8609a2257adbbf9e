/*
 * Provides the value types for positions, rotations and colours, and scalar helpers for angles and
 * blending. The types are plain floats passed by value: operators return new values, and the
 * compound assignments are written in terms of them. Rotations act through multiplication, on a
 * vector or on another rotation, and expect unit quaternions. Equality is exact, component by
 * component, so results of arithmetic that ought to agree may still compare unequal.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>

// Vectors, rotations and colours in the game's convention: y up, z forward, x right;
// angles in degrees; Euler angles applied Z, then X, then Y.

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when comparing lengths; the limit must be squared too, so "within 3"
    // is sqrMagnitude() <= 9.
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // A vector too short to have a dependable direction becomes zero instead of being divided
        // by almost nothing.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    // t is not clamped here, unlike in Vector3::Lerp: 1.5 goes half the distance beyond b.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // Callers can test for the zero result, as Quaternion::LookRotation does to detect a
        // missing direction.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, as swapping the arguments negates the result: Cross(up, forward) is
    // right, Cross(forward, up) is left.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // Keeps the result between a and b; LerpUnclamped is the one that can go past them.
        t = std::clamp(t, 0.0f, 1.0f);
        return LerpUnclamped(a, b, t);
    }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d{target.x - current.x, target.y - current.y, target.z - current.z};
        float m = d.magnitude();
        // Arrives exactly instead of overshooting: from 0 towards 10 along x, a maxDelta of 3
        // gives 3 and one of 12 gives 10. The zero test avoids 0/0 when maxDelta is negative and
        // the two points coincide.
        if (m <= maxDelta || m == 0) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta, current.z + d.z / m * maxDelta};
    }
    // Removes the part of v that lies along n. Dividing by the squared length means n need not be
    // a unit vector: v = (1, 2, 3) and n = (0, 2, 0) give sq = 4, d = 1 and the result (1, 0, 3).
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
        float sq = Dot(n, n);
        // A normal this short defines no plane, so v is returned as it came.
        if (sq < 1e-12f) return v;
        float d = Dot(v, n) / sq;
        return {v.x - n.x * d, v.y - n.y * d, v.z - n.z * d};
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// A rotation, the identity by default. The operations below don't normalise their inputs unless
// they say so in code, so a long chain of products should be normalised now and then.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Z, then X, then Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Negating the vector part inverts only a unit quaternion; for another length the result is
    // also scaled wrongly.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // For unit quaternions this is the cosine of half the angle between them, up to sign, which is
    // what Angle and SlerpUnclamped build on.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    // a * b applies b first and then a, which is why Euler multiplies Y * X * Z to turn about Z
    // first. Swapping the operands generally gives another rotation.
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Gives the same as q * v * Inverse(q) with fewer multiplications, provided q has unit length.
    // For 90 degrees about up and v = forward, t is about (1.414, 0, 0), t * q.w is (1, 0, 0) and
    // the last cross product is (0, 0, -1), so the sum is right.
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    // q and -q turn a vector the same way but compare unequal here; Angle treats them as equal.
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

struct Color {
    // Opaque black by default, whereas clear() is black with alpha 0.
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color x, Color y, float t) {
        // Clamped, so a blend of two colours never leaves the range between them; alpha is blended
        // like the other channels.
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// lo must not be greater than hi, since std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Lands on t once it is within d: from 10 towards 4 by 3 gives 7, then 4.
inline float MoveTowards(float c, float t, float d) { return std::fabs(t - c) <= d ? t : c + (t > c ? d : -d); }
// floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. length must be
// positive; the clamp catches rounding at the ends.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference from a to b, in degrees.
inline float DeltaAngle(float a, float b) {
    // From 350 to 10, b - a is -340 and wraps to 20; from 10 to 350 it is 340, which the next line
    // turns into -20. Exactly half a turn stays +180.
    float d = Repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// Takes the short way but doesn't wrap the result: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
}  // namespace Mathf

// Whether two values hold the very same bits (a NaN matches itself, 0 and -0 differ): what is
// worked out of one is then worked out of the other to the bit, so it may be kept.
template <class T>
bool SameBits(const T& x, const T& y) {
    // Compares padding bytes too, so T should be a trivially copyable type without padding, such
    // as the structs above.
    return std::memcmp(&x, &y, sizeof x) == 0;
}
