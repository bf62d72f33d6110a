// Small value types the game and engine share: vectors, quaternions, colours, 4x4 matrices.
// Conventions: left-handed, y up, z forward; angles in degrees at the API, radians inside.
// Euler angles apply z, then x, then y (roll, pitch, yaw), as a first-person camera expects.
#pragma once

#include <cmath>
#include <cstdint>

namespace ws {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// An absolute cut-off, used below on both lengths and squared lengths. Compared with a magnitude
// it means 0.000001 units, but compared with sqrMagnitude() it means a length of about 0.001.
inline constexpr float Epsilon = 1e-6f;
// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged, so clamping does not
// filter it out.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Calls that mix int and float arguments match neither overload better and do not compile, so give
// all three the same type.
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Clamping t keeps the result from running past either end; use LerpUnclamped to extrapolate.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The equality test avoids dividing by zero on an empty range. A descending range works too: a =
// 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Flooring rather than truncating makes negative input wrap upwards: -30 with length 360 gives -30
// + 360 = 330. The clamp absorbs rounding, so a tiny negative t can return exactly `length`.
// `length` must not be 0, which would divide by zero.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Shortest signed difference between two angles, in -180..180.
inline float DeltaAngle(float current, float target) {
    // Wrapping first makes the number of whole turns in either angle irrelevant. From 350 to 10
    // the difference -340 wraps to 20; from 10 to 350 it is 340, which the next line turns into
    // -20. Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// The result is not wrapped back into one turn: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot and lets callers compare for arrival exactly:
    // 9 towards 10 by 3 gives 10. A negative maxDelta never passes this test and steps away from
    // the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Here t is the fraction and from/to are the output values, unlike the shader function of the same
// name, which takes two edges and a position. The curve is flat at both ends: from 0 to 10 at t =
// 0.25 gives 0.15625 * 10 = 1.5625.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}
// Zero counts as positive, so the result can be used as a direction without a zero case.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Critically damped spring toward target; velocity is carried by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Smooth 2D gradient noise in 0..1.
float PerlinNoise(float x, float y);
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison, component by component with no tolerance; computed vectors that differ by
    // rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // Too short a vector has no reliable direction and would divide by almost nothing, so it
        // gives zero. Callers cannot assume a result of length 1.
        return m > Mathf::Epsilon ? *this / m : Vector2{};
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // Indices are not checked: anything other than 0 or 1 selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        return m > Mathf::Epsilon ? *this / m : Vector3{};
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign. With these axes Cross(up, forward) is right, which
    // LookRotation relies on.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The second test covers a zero maxDelta with a target almost reached, where dividing by m
        // below would be unstable.
        if (m <= maxDelta || m < Mathf::Epsilon) return target;
        return current + d / m * maxDelta;
    }
    // Unsigned angle between two directions, in degrees.
    static float Angle(Vector3 a, Vector3 b);
    // The normal need not be unit length, because the dot product is divided by its squared
    // length. For v = (3, 4, 0) and normal (0, 2, 0) that is 8 / 4 = 2, leaving (3, 0, 0). A
    // normal shorter than about 0.001 defines no plane, and v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
        float n2 = normal.sqrMagnitude();
        return n2 < Mathf::Epsilon ? v : v - normal * (Dot(v, normal) / n2);
    }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

// Channels are plain floats that no operator clamps, so sums and products may leave 0..1. The
// default is opaque white, which leaves another colour unchanged when multiplied.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the rest, so halving a colour's brightness this way also halves
    // its opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        // `b + a * -1` is b - a, written this way because Color has no subtraction; alpha is
        // interpolated as well.
        return a + (b + a * -1.0f) * t;
    }
};

// A rotation as a unit quaternion, identity by default. The operators do not renormalise, so long
// chains of products drift and need normalized(). q and -q are the same rotation, yet operator==
// treats them as different.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // The right-hand rotation applies first: (a * b) * v equals a * (b * v). Swapping the operands
    // generally gives a different rotation.
    Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Defined below Quaternion: small and hot (every turn and every world point of a child).
    Vector3 operator*(Vector3 v) const;
    Quaternion normalized() const;
    // The conjugate, which is the inverse only for a unit quaternion; normalise first if the
    // length may have drifted.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Euler angles in degrees, each in 0..360.
    Vector3 eulerAngles() const;
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The same, for a caller that has `forward.magnitude()` already (`length`).
    static Quaternion LookRotation(Vector3 forward, float length, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(Quaternion a, Quaternion b);
};

inline Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // Two cross products replace the full q * v * inverse product. For a 90 degree yaw, q = (0,
    // 0.707, 0, 0.707), and v = (0, 0, 1), t is (1.414, 0, 0); the sum below is (0, 0, 1) + (1, 0,
    // 0) + (0, 0, -1) = (1, 0, 0), so forward turns to the right.
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

inline Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // All zeros is not a rotation, so the fallback is identity rather than a zero value as in the
    // vectors.
    if (m < Mathf::Epsilon) return identity();
    return {x / m, y / m, z / m, w / m};
}

namespace detail {
// The rotation whose matrix has columns x, y and z (an orthonormal basis).
inline Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
    // For a rotation the trace equals 4w² - 1, so a positive one means |w| is above 0.5 and safe
    // to divide by. Otherwise the branches pick the largest diagonal entry, hence the largest of
    // x, y and z. In each branch s is four times the chosen component, which keeps the divisor
    // well away from zero.
    float trace = x.x + y.y + z.z;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        // A half turn about y ends here: the diagonal is -1, 1, -1, the trace is -1, s is sqrt(4)
        // * 2 = 4, and the result is (0, 1, 0, 0).
        float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    // Removes the rounding left by the square root and divisions, and by a basis that is only
    // nearly orthonormal.
    return q.normalized();
}
}  // namespace detail

inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    return LookRotation(forward, forward.magnitude(), up);
}

// `length` must really be the length of `forward`: z is not measured again for scaling, so a wrong
// value gives a basis that is not orthonormal.
inline Quaternion Quaternion::LookRotation(Vector3 forward, float length, Vector3 up) {
    // forward.normalized(), from its length
    Vector3 z = length > Mathf::Epsilon ? forward / length : Vector3{};
    // A forward too short to have a direction yields no turn at all.
    if (z.sqrMagnitude() < Mathf::Epsilon) return identity();
    Vector3 x = Vector3::Cross(up, z);
    // Also catches a zero up hint. The fallback axis is chosen by z.y so that it cannot itself be
    // parallel to z: looking straight up takes right instead of up.
    if (x.sqrMagnitude() < Mathf::Epsilon) {
        // Looking straight along the up hint: any right axis will do.
        x = Vector3::Cross(std::fabs(z.y) < 0.9f ? Vector3::up() : Vector3::right(), z);
    }
    // The cross product's length shrinks as the hint nears z, so it must be normalised. y then
    // needs no such step, being the product of two perpendicular unit vectors.
    x = x.normalized();
    // The true up axis, which replaces the hint; the hint need not be perpendicular to forward.
    // Cross(x, z) would point down and make the basis a mirror image.
    Vector3 y = Vector3::Cross(z, x);
    return detail::FromBasis(x, y, z);
}

// Column-major 4x4 matrix (m[column][row]), for transforms and the renderer.
struct Matrix4x4 {
    // Identity by default. Each inner brace is one column, so values typed in row by row would
    // come out transposed.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
};

// A set of the 32 layers, as a bit field.
struct LayerMask {
    // A default mask holds every layer; to build one up layer by layer, start from 0.
    uint32_t value = 0xffffffffu;
    constexpr bool Contains(int layer) const {
        // The range test must come before the shift, which is undefined for a negative count or
        // one of 32 and over. It also makes -1, the answer of Layers::NameToLayer for an unknown
        // name, belong to no mask. With value 0xfffffffb, layer 2 is out and layer 3 is in.
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace ws
