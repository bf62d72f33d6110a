// Our walk of a height field against Bullet's own ray test of the same object: every hit it
// reports, in order, with the same figures to the bit.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/ground_ray.h"

namespace ws::detail {
namespace {

struct Report {
    btScalar fraction;
    btVector3 normal;
    int part, index;
    bool operator==(const Report& o) const {
        // Bit for bit: the walk must not move a hit even in the last place.
        return std::memcmp(&fraction, &o.fraction, sizeof fraction) == 0 &&
               std::memcmp(&normal[0], &o.normal[0], 3 * sizeof(btScalar)) == 0 &&
               part == o.part && index == o.index;
    }
};

// Nearest hit wins, as the world's callbacks do; every report is kept.
struct Recorder final : btCollisionWorld::RayResultCallback {
    std::vector<Report> reports;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        EXPECT_TRUE(inWorld);
        reports.push_back({r.m_hitFraction, r.m_hitNormalLocal, r.m_localShapeInfo->m_shapePart,
                           r.m_localShapeInfo->m_triangleIndex});
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

std::string Describe(const std::vector<Report>& rs) {
    std::string out;
    for (const Report& r : rs)
        out += std::to_string(r.fraction) + " (" + std::to_string(r.part) + "," +
               std::to_string(r.index) + ") ";
    return out.empty() ? "no hit" : out;
}

struct FieldCase {
    const char* name;
    int sticksX, sticksZ;
    btVector3 scaling;
    bool diamond, accelerator;
    btTransform pose;
};

// Rolling hills with a sharp ridge and a flat shelf: slopes both ways, a crest a ray can
// graze, and corners at equal heights where a hit can fall on a shared edge.
std::vector<float> Heights(int nx, int nz) {
    std::vector<float> h(static_cast<size_t>(nx) * nz);
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            float v = 3.0f * std::sin(x * 0.37f) * std::cos(z * 0.23f) + 0.05f * x;
            if (x == nx / 2) v += 4.0f;  // the ridge
            if (z < 4) v = 1.0f;         // the shelf
            h[static_cast<size_t>(z) * nx + x] = v;
        }
    return h;
}

TEST(GroundRay, WalksTheSameCellsAndReportsTheSameHitsAsBullet) {
    btTransform turned(btQuaternion(btVector3(0, 1, 0), 0.6f), btVector3(12.5f, -2.0f, 7.25f));
    const FieldCase fields[] = {
        {"plain", 40, 33, btVector3(1, 1, 1), false, true, btTransform::getIdentity()},
        {"scaled and moved", 40, 33, btVector3(0.7f, 1.3f, 1.9f), false, true,
         btTransform(btQuaternion::getIdentity(), btVector3(20, 3, -11))},
        {"diamond split, turned", 37, 50, btVector3(2.5f, 1, 2.5f), true, true, turned},
        {"no chunk bounds", 40, 33, btVector3(1.5f, 1, 1.5f), false, false,
         btTransform::getIdentity()},
        {"chunk-sized, diamond", 17, 17, btVector3(1, 0.5f, 1), true, true,
         btTransform::getIdentity()},
    };
    std::mt19937 rng(7);
    for (const FieldCase& fc : fields) {
        SCOPED_TRACE(fc.name);
        std::vector<float> heights = Heights(fc.sticksX, fc.sticksZ);
        float lo = *std::min_element(heights.begin(), heights.end());
        float hi = *std::max_element(heights.begin(), heights.end());
        btHeightfieldTerrainShape shape(fc.sticksX, fc.sticksZ, heights.data(), lo, hi, 1, false);
        shape.setUseDiamondSubdivision(fc.diamond);
        shape.setLocalScaling(fc.scaling);
        if (fc.accelerator) shape.buildAccelerator();
        btCollisionObject obj;
        obj.setCollisionShape(&shape);
        obj.setWorldTransform(fc.pose);

        // The field's extent in the world, to aim rays at it from all around.
        btVector3 min, max;
        shape.getAabb(fc.pose, min, max);
        btVector3 mid = (min + max) * 0.5f, half = (max - min) * 0.5f;
        std::uniform_real_distribution<float> unit(-1, 1);
        auto around = [&](float spread) {
            return mid + btVector3(unit(rng) * half.x() * spread, unit(rng) * half.y() * spread,
                                   unit(rng) * half.z() * spread);
        };
        auto onGrid = [&](btVector3 p) {  // a point on a cell corner of the unturned field
            btVector3 step = fc.scaling;
            btVector3 corner = mid - half;
            for (int i : {0, 2}) p[i] = corner[i] + std::round((p[i] - corner[i]) / step[i]) * step[i];
            return p;
        };

        struct Ray {
            btVector3 from, to;
            btScalar reach;  // the callback's nearest hit so far
        };
        std::vector<Ray> rays;
        for (int i = 0; i < 300; ++i) rays.push_back({around(1.3f), around(1.3f), 1});  // any
        for (int i = 0; i < 100; ++i) {  // long and low over the hills: the chunk walk
            btVector3 a = around(1.2f), b = around(1.2f);
            a.setY(mid.y() + half.y() * 0.2f * unit(rng));
            b.setY(mid.y() + half.y() * 0.2f * unit(rng));
            rays.push_back({a, b, 1});
        }
        for (int i = 0; i < 100; ++i) {  // straight down and nearly so: one cell
            btVector3 a = around(1), b = a;
            a.setY(max.y() + 5);
            b.setY(min.y() - 5);
            b += btVector3(unit(rng), 0, unit(rng)) * 0.01f;
            rays.push_back({a, b, 1});
        }
        for (int i = 0; i < 100; ++i) {  // grazing: level rays at the height of a crest
            btVector3 a = around(1.1f), b = around(1.1f);
            float y = lo + (hi - lo) * (0.9f + 0.1f * unit(rng));
            a.setY(fc.pose.getOrigin().y() + (y - (lo + hi) * 0.5f) * fc.scaling.y());
            b.setY(a.y() + 0.001f * unit(rng));
            rays.push_back({a, b, 1});
        }
        for (int i = 0; i < 100; ++i) {  // from far beyond the field to far beyond it, either
            // way: the aim ray's length, whose walk ends where it leaves the field or goes
            // past its nearest hit
            btVector3 a = around(1), far = btVector3(unit(rng), 0.05f * unit(rng), unit(rng));
            btVector3 b = a + far * (300 * half.length());
            rays.push_back(i % 2 ? Ray{a, b, 1} : Ray{b, a, 1});
        }
        for (int i = 0; i < 100; ++i)  // from and to cell corners and lines
            rays.push_back({onGrid(around(1)), onGrid(around(1)), 1});
        for (int i = 0; i < 100; ++i)  // a nearer hit known already: only hits before it count
            rays.push_back({around(1.3f), around(1.3f), 0.2f + 0.6f * (unit(rng) + 1) * 0.5f});
        rays.push_back({mid, mid, 1});                                  // no length at all
        rays.push_back({mid, mid + btVector3(0, 1e-5f, 0), 1});         // too short to test
        rays.push_back({min - btVector3(9, 9, 9), max + btVector3(9, 9, 9), 1});  // corner to corner
        if (fc.pose.getBasis() == btMatrix3x3::getIdentity()) {
            // Through a corner or a hair above it, level or nearly: where a cell the ray
            // passes just over must still be tested.
            std::uniform_int_distribution<int> cx(1, fc.sticksX - 2), cz(1, fc.sticksZ - 2);
            for (int i = 0; i < 200; ++i) {
                int x = cx(rng), z = cz(rng);
                float h = heights[static_cast<size_t>(z) * fc.sticksX + x];
                btVector3 at = fc.pose.getOrigin() +
                               btVector3(x - (fc.sticksX - 1) * 0.5f, h - (lo + hi) * 0.5f,
                                         z - (fc.sticksZ - 1) * 0.5f) *
                                   fc.scaling;
                const float above[] = {0, 1e-6f, 1e-5f, 1e-4f, 1e-3f, -1e-5f};
                at.setY(at.y() + above[i % 6] * fc.scaling.y());
                btVector3 way(unit(rng), 0.002f * unit(rng), unit(rng));
                way *= half.length() / way.length();
                rays.push_back({at - way, at + way, 1});
            }
            // Straight down just across a cell's diagonal, inside and outside the sliver of
            // edge tolerance by which the first triangle of the cell still counts as hit.
            btVector3 corner = fc.pose.getOrigin() -
                               btVector3((fc.sticksX - 1) * 0.5f, 0, (fc.sticksZ - 1) * 0.5f) *
                                   fc.scaling;
            // Cells (3, 3) and (10, 10) have their diagonal from (x + 1, z) to (x, z + 1) in
            // either split.
            for (int cell : {3, 10})
                for (float past : {0.5e-4f, 0.9e-4f, 1.05e-4f, 1.2e-4f, 2e-4f, -0.5e-4f}) {
                    float u = 0.4f + past * 0.5f, v = 0.6f + past * 0.5f;
                    btVector3 at = corner + btVector3(cell + u, 0, cell + v) * fc.scaling;
                    rays.push_back({btVector3(at.x(), max.y() + 1, at.z()),
                                    btVector3(at.x(), min.y() - 1, at.z()), 1});
                }
        }

        int hits = 0;
        for (size_t i = 0; i < rays.size(); ++i) {
            const Ray& r = rays[i];
            Recorder ours, bullet;
            ours.m_closestHitFraction = bullet.m_closestHitFraction = r.reach;
            ASSERT_TRUE(WalkHeightField(&obj, r.from, r.to, ours));
            btTransform a(btQuaternion::getIdentity(), r.from), b(btQuaternion::getIdentity(), r.to);
            btCollisionWorld::rayTestSingle(a, b, &obj, &shape, fc.pose, bullet);
            EXPECT_EQ(ours.reports, bullet.reports)
                << "ray " << i << ": ours " << Describe(ours.reports) << ", Bullet's "
                << Describe(bullet.reports);
            hits += !bullet.reports.empty();
        }
        // The cases mean something only if many rays hit and many miss.
        EXPECT_GT(hits, static_cast<int>(rays.size()) / 4);
        EXPECT_LT(hits, static_cast<int>(rays.size()) * 9 / 10);
    }
}

TEST(GroundRay, LeavesWhatItCannotWalkToBullet) {
    std::vector<float> heights(16, 0.5f);
    btHeightfieldTerrainShape sideways(4, 4, heights.data(), 0.0f, 1.0f, 0, false);  // x up
    btBoxShape box(btVector3(1, 1, 1));
    struct Case {
        const char* name;
        btCollisionShape* shape;
        unsigned int flags;
    } cases[] = {
        {"another up axis", &sideways, 0},
        {"not a height field", &box, 0},
        {"the plain walk asked for", nullptr,
         btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator},
    };
    btHeightfieldTerrainShape upright(4, 4, heights.data(), 0.0f, 1.0f, 1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btCollisionObject obj;
        obj.setCollisionShape(c.shape ? c.shape : &upright);
        Recorder cb;
        cb.m_flags = c.flags;
        EXPECT_FALSE(WalkHeightField(&obj, btVector3(0, 5, 0), btVector3(0, -5, 0), cb));
        EXPECT_TRUE(cb.reports.empty());
    }
}

}  // namespace
}  // namespace ws::detail
