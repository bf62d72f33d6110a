#include "engine/physics/round_ray.h"

#include <cmath>
#include <utility>

namespace ws::detail {
namespace {

// In double: a shot's ray is hundreds of units long and a bird's sphere half a unit.
struct V {
    double x = 0, y = 0, z = 0;
    V() = default;
    V(double a, double b, double c) : x(a), y(b), z(c) {}
    explicit V(const btVector3& v) : x(v.x()), y(v.y()), z(v.z()) {}
    V operator+(const V& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V operator-(const V& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const V& o) const { return x * o.x + y * o.y + z * o.z; }
};

// The first t in (0, 1] at which m + t·d reaches length r, for a start outside (|m| > r).
// a = d·d, b = m·d, c = m·m − r² > 0.
bool FirstRoot(double a, double b, double c, double& t) {
    if (!(a > 0) || !(b < 0)) return false;  // no length, or heading away
    double disc = b * b - a * c;
    if (disc < 0) return false;
    // The nearer root, in the form that keeps its digits when the ray grazes.
    t = c / (std::sqrt(disc) - b);
    return t <= 1;
}

bool Report(const V& normal, double t, btScalar& fraction, btVector3& out) {
    double len = std::sqrt(normal.Dot(normal));
    if (!(len > 0)) return false;
    fraction = static_cast<btScalar>(t);
    out.setValue(static_cast<btScalar>(normal.x / len), static_cast<btScalar>(normal.y / len),
                 static_cast<btScalar>(normal.z / len));
    return true;
}

}  // namespace

bool SphereRayHit(const btVector3& from, const btVector3& to, const btVector3& centre,
                  btScalar radius, btScalar& fraction, btVector3& normal) {
    V d = V(to) - V(from), m = V(from) - V(centre);
    double r = radius, c = m.Dot(m) - r * r, t;
    if (!(c > 0) || !FirstRoot(d.Dot(d), m.Dot(d), c, t)) return false;  // inside, or missed
    return Report(m + d * t, t, fraction, normal);
}

bool CapsuleRayHit(const btVector3& from, const btVector3& to, const btVector3 ends[2],
                   btScalar radius, btScalar& fraction, btVector3& normal) {
    V a(ends[0]), axis = V(ends[1]) - a, p(from), d = V(to) - p;
    double r = radius, length2 = axis.Dot(axis);
    // Nearest point of the core segment to the start: inside or on it, no hit.
    V m = p - a;
    double along = length2 > 0 ? std::fmin(1.0, std::fmax(0.0, m.Dot(axis) / length2)) : 0;
    V off = m - axis * along;
    if (!(off.Dot(off) - r * r > 0)) return false;
    // The capsule is the union of its side (a cylinder between the end planes) and its two
    // end balls; the ray enters the union where it first enters one of them.
    double best = 2;
    V bestNormal;
    if (length2 > 0) {
        // Across the axis only.
        V mp = m - axis * (m.Dot(axis) / length2), dp = d - axis * (d.Dot(axis) / length2);
        double c = mp.Dot(mp) - r * r, t;
        if (c > 0 && FirstRoot(dp.Dot(dp), mp.Dot(dp), c, t)) {
            double s = (m + d * t).Dot(axis) / length2;
            if (s >= 0 && s <= 1) {
                best = t;
                bestNormal = mp + dp * t;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        V mc = p - V(ends[i]);
        double c = mc.Dot(mc) - r * r, t;
        if (c > 0 && FirstRoot(d.Dot(d), mc.Dot(d), c, t) && t < best) {
            best = t;
            bestNormal = mc + d * t;
        }
    }
    return best <= 1 && Report(bestNormal, best, fraction, normal);
}

bool BoxRayHit(const btVector3& from, const btVector3& to, const btTransform& pose,
               const btVector3& half, btScalar& fraction, btVector3& normal) {
    // Into the box's frame, in double.
    const btMatrix3x3& basis = pose.getBasis();
    V origin(pose.getOrigin()), p = V(from) - origin, d = V(to) - V(from), lp, ld;
    double* lpv[3] = {&lp.x, &lp.y, &lp.z};
    double* ldv[3] = {&ld.x, &ld.y, &ld.z};
    for (int i = 0; i < 3; ++i) {
        V axis(basis[0][i], basis[1][i], basis[2][i]);
        *lpv[i] = p.Dot(axis);
        *ldv[i] = d.Dot(axis);
    }
    // The slabs: the ray is inside the box between the latest entry and the first exit.
    double enter = -1, exit = 2;
    int face = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        double h = half[i], s = *lpv[i], v = *ldv[i];
        if (s < -h || s > h) inside = false;
        if (v == 0) {
            if (s < -h || s > h) return false;  // alongside the slab, outside it
            continue;
        }
        double t0 = (-h - s) / v, t1 = (h - s) / v;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            face = i;
        }
        exit = std::fmin(exit, t1);
    }
    // Starting inside or on it is no hit, as with Bullet's casts.
    if (inside || face < 0 || enter > exit || enter <= 0 || enter > 1) return false;
    double sign = *ldv[face] > 0 ? -1 : 1;
    V n(basis[0][face] * sign, basis[1][face] * sign, basis[2][face] * sign);
    return Report(n, enter, fraction, normal);
}

}  // namespace ws::detail
