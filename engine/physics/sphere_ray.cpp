#include "engine/physics/sphere_ray.h"

#include <cmath>

namespace ws::detail {

bool SphereRayHit(const btVector3& from, const btVector3& to, const btVector3& centre,
                  btScalar radius, btScalar& fraction, btVector3& normal) {
    // In double: a shot's ray is hundreds of units long and a bird's sphere half a unit.
    double d[3], m[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = static_cast<double>(to[i]) - from[i];
        m[i] = static_cast<double>(from[i]) - centre[i];
    }
    double a = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double b = m[0] * d[0] + m[1] * d[1] + m[2] * d[2];
    double r = radius;
    double c = m[0] * m[0] + m[1] * m[1] + m[2] * m[2] - r * r;
    if (!(a > 0) || !(c > 0) || !(b < 0)) return false;  // no length, inside, or heading away
    double disc = b * b - a * c;
    if (disc < 0) return false;
    // The nearer root, in the form that keeps its digits when the ray grazes the sphere.
    double t = c / (std::sqrt(disc) - b);
    if (t > 1) return false;
    double p[3] = {m[0] + d[0] * t, m[1] + d[1] * t, m[2] + d[2] * t};
    double len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (!(len > 0)) return false;
    fraction = static_cast<btScalar>(t);
    normal.setValue(static_cast<btScalar>(p[0] / len), static_cast<btScalar>(p[1] / len),
                    static_cast<btScalar>(p[2] / len));
    return true;
}

}  // namespace ws::detail
