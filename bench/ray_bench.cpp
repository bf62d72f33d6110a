// A ray over the ground's height field: our walk of its cells against Bullet's own test of
// the same object, on a field of the meadow's make (128 x 128 cells over 400 m, corners at
// the origin's side, Bullet's chunk bounds built). The rays are the game's: the aim ray from
// the stand, level or a little down or up, out to the shot's reach; one that meets the
// ground some tens of metres out; a bird's fall straight down; and a ray from outside the
// field across it.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/ground_ray.h"

namespace {

constexpr int kSticks = 129;
constexpr float kSize = 400.0f;

struct Meadow {
    std::vector<float> heights;
    btHeightfieldTerrainShape* shape = nullptr;
    btCollisionObject obj;

    Meadow() {
        heights.resize(static_cast<size_t>(kSticks) * kSticks);
        float lo = 1e9f, hi = -1e9f;
        for (int z = 0; z < kSticks; ++z)
            for (int x = 0; x < kSticks; ++x) {
                // Rolling land, higher towards the rim, as the meadow rises to its hills.
                float rim = std::hypot(x - 64.0f, z - 64.0f) / 64.0f;
                float h = 1.5f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 6.0f * rim * rim;
                heights[static_cast<size_t>(z) * kSticks + x] = h;
                lo = std::fmin(lo, h);
                hi = std::fmax(hi, h);
            }
        shape = new btHeightfieldTerrainShape(kSticks, kSticks, heights.data(), lo, hi, 1, false);
        shape->setUseDiamondSubdivision(true);
        const float cell = kSize / (kSticks - 1);
        shape->setLocalScaling(btVector3(cell, 1, cell));
        shape->buildAccelerator();
        obj.setCollisionShape(shape);
        obj.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0, (lo + hi) / 2, 0)));
    }
    ~Meadow() { delete shape; }
};

struct Nearest final : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

struct Case {
    btVector3 from, to;
};

// The case's name and how far along the ray the ground was met, in metres.
void Report(benchmark::State& state, const char* name, const Case& c, const Nearest& cb) {
    std::string label = name;
    if (cb.m_collisionObject)
        label +=
            " ground at " + std::to_string(cb.m_closestHitFraction * c.from.distance(c.to)) + " m";
    state.SetLabel(label);
}
// From the stand (eye height over the middle's highest), each ray `reach` metres long.
Case FromStand(float down, float reach) {
    btVector3 from(0, 3.2f, 0);
    btVector3 dir = btVector3(0.6f, -down, 0.8f).normalized();
    return {from, from + dir * reach};
}

Case Pick(int which) {
    switch (which) {
        case 0:
            return FromStand(0.0f, 10000);  // level, over the field and far beyond
        case 1:
            return FromStand(-0.05f, 10000);  // a little up: the aim at a bird in the sky
        case 2:
            return FromStand(0.04f, 10000);  // a little down: meets the ground out there
        case 3:
            return {btVector3(35, 20, -50), btVector3(35, -20, -50)};  // a fall, straight down
        default:
            return {btVector3(-300, 3, -250), btVector3(300, 3, 260)};  // across, from outside
    }
}

const char* kNames[] = {"aim_level", "aim_up", "aim_down_meets", "straight_down", "across"};

void BM_GroundRayOurs(benchmark::State& state) {
    Meadow m;
    Case c = Pick(static_cast<int>(state.range(0)));
    Nearest last;
    for (auto _ : state) {
        Nearest cb;
        ws::detail::WalkHeightField(&m.obj, c.from, c.to, cb);
        benchmark::DoNotOptimize(cb);
        last.m_closestHitFraction = cb.m_closestHitFraction;
        last.m_collisionObject = cb.m_collisionObject;
    }
    Report(state, kNames[state.range(0)], c, last);
}
BENCHMARK(BM_GroundRayOurs)->DenseRange(0, 4);

void BM_GroundRayBullet(benchmark::State& state) {
    Meadow m;
    Case c = Pick(static_cast<int>(state.range(0)));
    btTransform a(btQuaternion::getIdentity(), c.from), b(btQuaternion::getIdentity(), c.to);
    Nearest last;
    for (auto _ : state) {
        Nearest cb;
        btCollisionWorld::rayTestSingle(a, b, &m.obj, m.shape, m.obj.getWorldTransform(), cb);
        benchmark::DoNotOptimize(cb);
        last.m_closestHitFraction = cb.m_closestHitFraction;
        last.m_collisionObject = cb.m_collisionObject;
    }
    Report(state, kNames[state.range(0)], c, last);
}
BENCHMARK(BM_GroundRayBullet)->DenseRange(0, 4);

}  // namespace
