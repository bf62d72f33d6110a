// Projections, views and culling for the renderer. World space is left-handed (z forward),
// and so is GL's clip space, so a perspective maps view z straight to depth with no mirror.
#pragma once

#include <algorithm>

#include "platform/math.h"

namespace ws::render {

inline Matrix4x4 Perspective(float fovYDegrees, float aspect, float n, float f) {
    Matrix4x4 p;
    float t = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    p.m[0][0] = t / aspect;
    p.m[1][1] = t;
    p.m[2][2] = (f + n) / (f - n);
    p.m[2][3] = 1.0f;
    p.m[3][2] = -2.0f * f * n / (f - n);
    p.m[3][3] = 0.0f;
    return p;
}

inline Matrix4x4 Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 p;
    p.m[0][0] = 2.0f / (r - l);
    p.m[1][1] = 2.0f / (t - b);
    p.m[2][2] = 2.0f / (f - n);
    p.m[3][0] = -(r + l) / (r - l);
    p.m[3][1] = -(t + b) / (t - b);
    p.m[3][2] = -(f + n) / (f - n);
    return p;
}

// The inverse of a pose without scale: what a camera or a light sees from.
inline Matrix4x4 ViewFromPose(Vector3 position, Quaternion rotation) {
    Quaternion inv = rotation.normalized().Inverse();
    Vector3 t = inv * (-position);
    return Matrix4x4::TRS(t, inv, Vector3::one());
}

struct Aabb {
    Vector3 min{}, max{};
};

// The box around both.
inline Aabb Join(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}
// Whether the ball reaches into the box.
inline bool BallMeetsBox(Vector3 center, float radius, const Aabb& b) {
    const Vector3 c{std::clamp(center.x, b.min.x, b.max.x), std::clamp(center.y, b.min.y, b.max.y),
                    std::clamp(center.z, b.min.z, b.max.z)};
    return (c - center).sqrMagnitude() < radius * radius;
}

// The world box around a local box under a transform.
inline Aabb TransformBox(const Matrix4x4& m, Vector3 lo, Vector3 hi) {
    Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    Vector3 wc = m.MultiplyPoint(c);
    Vector3 we;
    for (int r = 0; r < 3; ++r)
        we[r] = std::fabs(m.m[0][r]) * e.x + std::fabs(m.m[1][r]) * e.y + std::fabs(m.m[2][r]) * e.z;
    return {wc - we, wc + we};
}

// The six planes of a view-projection, pointing inwards.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Matrix4x4& vp) {
        auto row = [&](int i, float out[4]) {
            for (int c = 0; c < 4; ++c) out[c] = vp.m[c][i];
        };
        float r0[4], r1[4], r2[4], r3[4];
        row(0, r0);
        row(1, r1);
        row(2, r2);
        row(3, r3);
        for (int c = 0; c < 4; ++c) {
            planes[0][c] = r3[c] + r0[c];
            planes[1][c] = r3[c] - r0[c];
            planes[2][c] = r3[c] + r1[c];
            planes[3][c] = r3[c] - r1[c];
            planes[4][c] = r3[c] + r2[c];
            planes[5][c] = r3[c] - r2[c];
        }
    }
    bool Intersects(const Aabb& b) const {
        for (const auto& p : planes) {
            Vector3 v{p[0] >= 0 ? b.max.x : b.min.x, p[1] >= 0 ? b.max.y : b.min.y,
                      p[2] >= 0 ? b.max.z : b.min.z};
            if (p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] < 0) return false;
        }
        return true;
    }
};

// Material colours are written in sRGB; lighting runs in linear light.
inline float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline Color SrgbToLinear(Color c) { return {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a}; }

}  // namespace ws::render
