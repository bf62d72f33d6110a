// The exact ray tests of spheres and capsules against Bullet's convex cast of a ray, which
// stops within a hundredth of a unit of the surface: the two agree on hit or miss away from
// that sliver, and ours lands on the surface where Bullet's lands just short of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/round_ray.h"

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

// Bullet's convex cast stops once its estimate is within a hundredth of a unit of the
// surface, a little further off where its iterations run out first.
constexpr double kBulletReach = 0.02;
// How far off a box a ray may pass and still be claimed by Bullet's cast (seen up to 0.25).
constexpr double kBoxSlip = 0.3;

// A round shape in the world: Bullet's, and what ours is told of it.
struct Round {
    const char* name;
    std::unique_ptr<btConvexShape> shape;
    btTransform pose;
    float size;    // its radius
    float length;  // of the rays
    btVector3 ends[2];  // a capsule's core; both at the centre for a sphere

    btVector3 half{0, 0, 0};  // a box's

    bool Ours(const btVector3& from, const btVector3& to, btScalar& f, btVector3& n) const {
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            return SphereRayHit(from, to, pose.getOrigin(), size, f, n);
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return BoxRayHit(from, to, pose, half, f, n);
        return CapsuleRayHit(from, to, ends, size, f, n);
    }
    // Signed distance from the surface, and the outward direction there.
    double Gap(const btVector3& p, btVector3* outward = nullptr) const {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btVector3 local = pose.invXform(p), out;
            double inside = -1e30, outside = 0;
            int face = 0;
            for (int i = 0; i < 3; ++i) {
                double e = std::abs(local[i]) - half[i];
                if (e > inside) {
                    inside = e;
                    face = i;
                }
                out[i] = e > 0 ? static_cast<btScalar>(e) * (local[i] < 0 ? -1 : 1) : 0;
                outside += e > 0 ? e * e : 0;
            }
            if (outward) {
                btVector3 dir = out;
                if (outside == 0) dir[face] = local[face] < 0 ? -1 : 1;
                *outward = (pose.getBasis() * dir).normalized();
            }
            return outside > 0 ? std::sqrt(outside) : inside;
        }
        btVector3 axis = ends[1] - ends[0];
        double s = axis.length2() > 0 ? std::clamp((p - ends[0]).dot(axis) / axis.length2(), 0.0f, 1.0f) : 0;
        btVector3 core = ends[0] + axis * static_cast<btScalar>(s);
        if (outward) *outward = (p - core).normalized();
        return (p - core).length() - size;
    }
};

Round Sphere(const char* name, btVector3 centre, float radius, float length) {
    Round r{name, std::make_unique<btSphereShape>(radius),
            btTransform(btQuaternion::getIdentity(), centre), radius, length, {centre, centre}};
    return r;
}

Round Capsule(const char* name, int axis, btQuaternion turn, btVector3 centre, float radius,
              float height, float length) {
    std::unique_ptr<btConvexShape> shape;
    if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(radius, height);
    else if (axis == 1) shape = std::make_unique<btCapsuleShape>(radius, height);
    else shape = std::make_unique<btCapsuleShapeZ>(radius, height);
    btTransform pose(turn, centre);
    btVector3 tip(0, 0, 0);
    tip[axis] = height * 0.5f;
    return Round{name, std::move(shape), pose, radius, length, {pose * -tip, pose * tip}};
}

Round Box(const char* name, btQuaternion turn, btVector3 centre, btVector3 half, float length) {
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(std::min(0.04f, half[half.minAxis()] * 0.2f));  // as the world makes it
    btTransform pose(turn, centre);
    btVector3 outer = box->getHalfExtentsWithMargin();  // Bullet's, after its margin rules
    Round r{name, std::move(box), pose, outer.length(), length, {centre, centre}};
    r.half = outer;
    return r;
}

TEST(RoundRay, MeetsTheSurfaceWhereBulletsCastComesWithinItsReach) {
    std::vector<Round> cases;
    cases.push_back(Sphere("a bird near by", btVector3(3, 12, -4), 0.6f, 40));
    cases.push_back(Sphere("a bird at the end of a shot", btVector3(-150, 80, 210), 0.6f, 400));
    cases.push_back(Sphere("a large ball", btVector3(0, 0, 0), 25, 120));
    cases.push_back(Sphere("a small one", btVector3(1, 2, 3), 0.05f, 3));
    cases.push_back(Capsule("an upright capsule", 1, btQuaternion::getIdentity(),
                            btVector3(5, 1, 8), 0.4f, 2.5f, 30));
    cases.push_back(Capsule("a capsule along x, turned", 0,
                            btQuaternion(btVector3(1, 2, 3).normalized(), 0.8f),
                            btVector3(-20, 3, 40), 0.3f, 1.2f, 80));
    cases.push_back(Capsule("a capsule along z", 2, btQuaternion(btVector3(0, 1, 0), 2.0f),
                            btVector3(0, 0, 0), 1.5f, 9, 60));
    cases.push_back(Box("a crate", btQuaternion::getIdentity(), btVector3(2, 0.5f, 7),
                        btVector3(0.5f, 0.5f, 0.5f), 30));
    cases.push_back(Box("a turned plank", btQuaternion(btVector3(1, 1, 0).normalized(), 0.7f),
                        btVector3(-8, 2, 30), btVector3(2, 0.05f, 0.3f), 60));
    cases.push_back(Box("the dog, far off", btQuaternion(btVector3(0, 1, 0), 1.1f),
                        btVector3(90, 0.4f, -120), btVector3(0.3f, 0.4f, 0.7f), 300));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (const Round& c : cases) {
        SCOPED_TRACE(c.name);
        btCollisionObject obj;
        obj.setCollisionShape(c.shape.get());
        obj.setWorldTransform(c.pose);
        btVector3 mid = (c.ends[0] + c.ends[1]) * 0.5f;
        float span = c.size + (c.ends[1] - c.ends[0]).length() * 0.5f;
        int hits = 0, misses = 0;
        for (int i = 0; i < 2000; ++i) {
            // From somewhere around, aimed at a point near the shape: some through its
            // middle, many at its rim, some wide of it, some from inside it.
            btVector3 dir(unit(rng), unit(rng), unit(rng));
            if (dir.length2() < 1e-4f) continue;
            dir.normalize();
            float back = (i % 10 == 0 ? 0.5f : 2.0f + std::abs(unit(rng)) * 0.4f * c.length / span);
            btVector3 aim = mid + btVector3(unit(rng), unit(rng), unit(rng)) * (1.3f * span);
            btVector3 from = aim - dir * (back * span);
            if (i % 13 == 0)  // from well inside
                from = c.ends[0].lerp(c.ends[1], (unit(rng) + 1) * 0.5f) +
                       btVector3(unit(rng), unit(rng), unit(rng)) * (0.5f * c.size);
            btVector3 to = from + dir * (i % 7 == 0 ? back * span * 0.8f : c.length);
            std::string ray = "ray " + std::to_string(i);

            btScalar fraction = -1;
            btVector3 normal;
            bool ours = c.Ours(from, to, fraction, normal);
            Nearest bullet;
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
            btCollisionWorld::rayTestSingle(a, b, &obj, c.shape.get(), c.pose, bullet);
            bool theirs = bullet.hasHit();

            // The nearest approach of the segment to the surface: the distance from a convex
            // shape is convex along a line, so a ternary search finds it.
            double lo = 0, hi = 1;
            for (int k = 0; k < 100; ++k) {
                double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
                if (c.Gap(from.lerp(to, static_cast<btScalar>(m1))) <
                    c.Gap(from.lerp(to, static_cast<btScalar>(m2))))
                    hi = m2;
                else
                    lo = m1;
            }
            double gap = c.Gap(from.lerp(to, static_cast<btScalar>(lo)));
            double start = c.Gap(from);
            double step = 1e-5 * (to - from).length();  // what the search may miss by
            if (start < 0) {
                EXPECT_FALSE(ours) << ray << ": starts inside";
            } else if (std::abs(gap) > kBulletReach + step && start > kBulletReach) {
                // (Bullet's cast misses a shape from a start within its reach of the
                // surface; ours meets it.)
                if (c.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                    EXPECT_EQ(ours, theirs) << ray << ", gap " << gap;
                } else if (ours) {
                    EXPECT_TRUE(theirs) << ray << ", gap " << gap;
                } else if (theirs) {
                    // On a box's flat faces Bullet's cast can stop early and claim a box
                    // that the ray passes within a few tenths of, at a point well off it.
                    EXPECT_LT(gap, kBoxSlip) << ray;
                }
            }
            if (!ours) {
                ++misses;
                continue;
            }
            ++hits;
            btVector3 at = from.lerp(to, fraction), outward;
            double tolerance = 2e-5 * (span + c.length);
            EXPECT_NEAR(c.Gap(at, &outward), 0, tolerance) << ray;
            EXPECT_NEAR(normal.length(), 1, 1e-6) << ray;
            EXPECT_LT(normal.dot(to - from), 0) << ray << ": the normal faces the ray";
            EXPECT_LT((normal - outward).length(), 1e-3) << ray;
            if (theirs && gap < -kBulletReach - step) {
                // Bullet's point lies just short of ours along the ray, off the surface by no
                // more than its reach.
                double off = c.Gap(from.lerp(to, bullet.m_closestHitFraction));
                EXPECT_GE(off, -tolerance) << ray;
                EXPECT_LE(off, kBulletReach) << ray;
                EXPECT_LE(bullet.m_closestHitFraction, fraction + 1e-6f) << ray;
            }
        }
        EXPECT_GT(hits, 100);
        EXPECT_GT(misses, 100);
    }
}

TEST(RoundRay, MissesWhatLiesOutsideTheSegment) {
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
