// The exact ray-sphere test against Bullet's convex cast of a ray at a sphere, which stops
// within a hundredth of a unit of the surface: the two agree on hit or miss away from that
// sliver, and ours lands on the surface where Bullet's lands just short of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/physics/sphere_ray.h"

namespace ws::detail {
namespace {

struct Nearest final : btCollisionWorld::RayResultCallback {
    btVector3 normal;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Bullet's convex cast stops once it is this close to the surface.
constexpr double kBulletReach = 0.0101;

TEST(SphereRay, MeetsTheSurfaceWhereBulletsCastComesWithinItsReach) {
    struct Case {
        const char* name;
        btVector3 centre;
        float radius;
        float length;  // of the rays
    } cases[] = {
        {"a bird near by", btVector3(3, 12, -4), 0.6f, 40},
        {"a bird at the end of a shot", btVector3(-150, 80, 210), 0.6f, 400},
        {"a large ball", btVector3(0, 0, 0), 25, 120},
        {"a small one", btVector3(1, 2, 3), 0.05f, 3},
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btSphereShape shape(c.radius);
        btCollisionObject obj;
        obj.setCollisionShape(&shape);
        btTransform pose(btQuaternion::getIdentity(), c.centre);
        obj.setWorldTransform(pose);
        int hits = 0, misses = 0;
        for (int i = 0; i < 2000; ++i) {
            // From somewhere around, aimed at a point near the sphere: some through its
            // middle, many at its rim, some wide of it, some from inside it.
            btVector3 dir(unit(rng), unit(rng), unit(rng));
            if (dir.length2() < 1e-4f) continue;
            dir.normalize();
            float back = (i % 10 == 0 ? 0.5f : 2.0f + std::abs(unit(rng)) * 0.4f * c.length / c.radius);
            btVector3 aim = c.centre + btVector3(unit(rng), unit(rng), unit(rng)) * (1.3f * c.radius);
            btVector3 from = aim - dir * (back * c.radius);
            btVector3 to = from + dir * (i % 7 == 0 ? back * c.radius * 0.8f : c.length);
            std::string ray = "ray " + std::to_string(i);

            btScalar fraction = -1;
            btVector3 normal;
            bool ours = SphereRayHit(from, to, c.centre, c.radius, fraction, normal);
            Nearest bullet;
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
            btCollisionWorld::rayTestSingle(a, b, &obj, &shape, pose, bullet);
            bool theirs = bullet.hasHit();

            // The nearest approach of the segment, as a distance from the surface.
            btVector3 d = to - from;
            double t = std::clamp(static_cast<double>((c.centre - from).dot(d) / d.length2()), 0.0, 1.0);
            double gap = (from + d * static_cast<btScalar>(t) - c.centre).length() - c.radius;
            double start = (from - c.centre).length() - c.radius;
            if (start < 0) {
                EXPECT_FALSE(ours) << ray << ": starts inside";
            } else if (std::abs(gap) > kBulletReach && start > kBulletReach) {
                // (Bullet's cast misses a sphere from a start within its reach of the
                // surface; ours meets it.)
                EXPECT_EQ(ours, theirs) << ray << ", gap " << gap;
            }
            if (!ours) {
                ++misses;
                continue;
            }
            ++hits;
            btVector3 at = from.lerp(to, fraction);
            EXPECT_NEAR((at - c.centre).length(), c.radius, 2e-5 * (c.radius + c.length)) << ray;
            EXPECT_NEAR(normal.length(), 1, 1e-6) << ray;
            EXPECT_LT(normal.dot(d), 0) << ray << ": the normal faces the ray";
            EXPECT_LT((normal - (at - c.centre) / c.radius).length(), 1e-4) << ray;
            if (theirs && gap < -kBulletReach) {
                // Bullet's point lies just short of ours along the ray, off the surface by no
                // more than its reach.
                btVector3 there = from.lerp(to, bullet.m_closestHitFraction);
                double off = (there - c.centre).length() - c.radius;
                EXPECT_GE(off, -2e-5 * (c.radius + c.length)) << ray;
                EXPECT_LE(off, kBulletReach) << ray;
                EXPECT_LE(bullet.m_closestHitFraction, fraction + 1e-6f) << ray;
            }
        }
        EXPECT_GT(hits, 300);
        EXPECT_GT(misses, 300);
    }
}

TEST(SphereRay, MissesWhatLiesOutsideTheSegment) {
    const btVector3 centre(0, 0, 0);
    struct Case {
        const char* name;
        btVector3 from, to;
        bool hit;
        float fraction;
    } cases[] = {
        {"head on", btVector3(-5, 0, 0), btVector3(5, 0, 0), true, 0.4f},
        {"stops short", btVector3(-5, 0, 0), btVector3(-1.5f, 0, 0), false, 0},
        {"ends on the surface", btVector3(-5, 0, 0), btVector3(-1, 0, 0), true, 1},
        {"heads away", btVector3(-5, 0, 0), btVector3(-9, 0, 0), false, 0},
        {"starts inside", btVector3(0.5f, 0, 0), btVector3(5, 0, 0), false, 0},
        {"starts on the surface", btVector3(-1, 0, 0), btVector3(5, 0, 0), false, 0},
        {"touches it", btVector3(-5, 1, 0), btVector3(5, 1, 0), true, 0.5f},
        {"passes just by", btVector3(-5, 1.001f, 0), btVector3(5, 1.001f, 0), false, 0},
        {"no length", btVector3(-5, 0, 0), btVector3(-5, 0, 0), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btScalar fraction = -1;
        btVector3 normal;
        ASSERT_EQ(SphereRayHit(c.from, c.to, centre, 1, fraction, normal), c.hit);
        if (c.hit) {
            EXPECT_NEAR(fraction, c.fraction, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace ws::detail
