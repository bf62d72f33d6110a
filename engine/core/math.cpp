/*
 * Implements smoothing, gradient noise, rotations and 4x4 transforms. Quaternions are built from
 * half angles, and the interpolation, Euler and from-to functions normalize their results to keep
 * them rotations. Euler and eulerAngles share one axis order, and RotateTowards is built on Angle
 * and Slerp, so a change to one of these reaches its partners. Matrices are stored as
 * m[column][row] and act on column vectors, a layout that TRS, the product and the Multiply
 * functions must share.
 */
#include "platform/math.h"

#include <algorithm>

#include "engine/core/noise_permutation.h"

namespace ws {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Uses the incoming velocity, so it must be computed before velocity is overwritten on the
    // next line.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = deltaTime > 0 ? (out - target) / deltaTime : 0.0f;
    }
    return out;
}

namespace {
// The mask also wraps negative indices (-1 becomes 255), so the noise repeats every 256 units
// along each axis.
int P(int i) { return detail::kNoisePermutation[i & 255]; }
// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
// Fade(0.5) is 0.125 * 4 = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The eight gradients as factors of x and y: (1,1) (-1,1) (1,-1) (-1,-1) (1,0) (-1,0)
// (0,1) (0,-1). A product by 1, -1 or 0 is exact, so gx * x + gy * y is the plain sum
// or difference, or the lone coordinate (give or take the sign of a zero, which the +1 of
// the final step removes), without a branch per corner.
constexpr float kGradX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
constexpr float kGradY[8] = {1, 1, -1, -1, 0, 0, 1, -1};
float Grad(int h, float x, float y) { return kGradX[h & 7] * x + kGradY[h & 7] * y; }
}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    // floor, not a plain cast, keeps the fraction in the cell for negative input: -0.25 gives cell
    // -1 and fraction 0.75.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float xf = x - static_cast<float>(xi), yf = y - static_cast<float>(yi);
    float u = Fade(xf), v = Fade(yf);
    int px = P(xi), px1 = P(xi + 1);
    // The first letter is the corner's x side and the second its y side. Each corner's gradient is
    // later applied to the offset from that corner, hence the xf - 1 and yf - 1.
    int aa = P(px + yi), ab = P(px + yi + 1), ba = P(px1 + yi), bb = P(px1 + yi + 1);
    float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    // Maps the signed sum to 0..1. At whole-number coordinates the offsets and weights are zero,
    // so the result is exactly 0.5.
    return Clamp01((LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // A zero-length vector has no direction; returning 0 avoids dividing by zero.
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about (0,1,0) gives (0, 0.7071, 0, 0.7071).
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Applied z first, then x, then y.
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
           AngleAxis(ez, Vector3::forward());
}

// Undoes Euler by reading the angles from the rotation matrix, whose entries are named row then
// column. -m12 is the sine of x, so x comes out within 90 degrees of zero before wrapping.
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x within about 0.26 degrees of straight up or down, y and z turn about nearly the
        // same axis and cannot be told apart, so the whole turn goes to y.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    auto wrap = [](float r) {
        float d = r * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle would come out as 360 after the addition; it is reported as 0
        // instead.
        if (d >= 359.9999f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        // Opposite vectors have no unique axis, and their cross product vanishes, so any
        // perpendicular one will do. Up replaces right when a lies along right.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Normalizing (cross, 1 + dot) gives the half-angle form without trigonometry: x to y gives
    // (0,0,1,1), which is 90 degrees about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// Expects unit quaternions, since the dot product is taken as the cosine of the angle between
// them.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        // q and -q are the same rotation; flipping one takes the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal rotations make the sine below almost zero, so the division is avoided; a straight
    // blend is indistinguishable here.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // Doubled because the dot product is the cosine of half the angle. The cutoff makes rotations
    // less than about 0.16 degrees apart count as equal, so RotateTowards jumps to its target from
    // there.
    return d > 0.999999f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped by Slerp to
    // no turn at all.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    // The columns are where the scaled axes end up, so a point is scaled first, then rotated, then
    // moved.
    Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
    out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
    out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
    out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
    out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
    return out;
}

// The product applies o first and this matrix second.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k][row] * o.m[c][k];
            r.m[c][row] = sum;
        }
    return r;
}

// Takes w as 1 and does not divide by it, so it suits affine matrices such as those from TRS, not
// projections.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, so offsets turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

// Divides the matrix of cofactors by the determinant. It reads and writes the same flat order, so
// the storage layout does not matter.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
             a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
             a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
              a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
              a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // For a TRS matrix det is the product of the scales: 0.001 on each axis gives 1e-9 and is
    // inverted, but a zero scale gives a default-constructed matrix.
    if (std::fabs(det) < 1e-20f) return r;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
    return r;
}

}  // namespace ws
