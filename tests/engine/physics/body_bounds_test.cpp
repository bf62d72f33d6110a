// A body's bounds worked out in our code are held to Bullet's own compound bounds bit for
// bit: the broadphase must get the very box it would get from Bullet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine_access.h"
#include "engine/physics/world_state.h"
#include "physics_fixture.h"

namespace ws::detail {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    return true;
}

TEST(BodyBoundsTest, EveryCompoundAtEveryPoseGetsBulletsBox) {
    struct Case {
        const char* name;
        std::function<void(btCompoundShape&, std::vector<std::unique_ptr<btCollisionShape>>&)>
            fill;
    };
    auto add = [](btCompoundShape& c, std::vector<std::unique_ptr<btCollisionShape>>& keep,
                  btCollisionShape* shape, const btTransform& at) {
        keep.emplace_back(shape);
        c.addChildShape(at, shape);
    };
    const btTransform here = btTransform::getIdentity();
    const Case cases[] = {
        {"empty", [](auto&, auto&) {}},
        {"one sphere where the body is",
         [&](auto& c, auto& keep) { add(c, keep, new btSphereShape(0.6f), here); }},
        {"one sphere off the body's centre",
         [&](auto& c, auto& keep) {
             add(c, keep, new btSphereShape(0.45f), btTransform(btQuaternion::getIdentity(),
                                                                btVector3(0.3f, -1.7f, 0.05f)));
         }},
        {"a turned box",
         [&](auto& c, auto& keep) {
             add(c, keep, new btBoxShape(btVector3(0.5f, 1.25f, 0.1f)),
                 btTransform(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f),
                             btVector3(0.2f, 0, -0.4f)));
         }},
        {"a capsule and a sphere",
         [&](auto& c, auto& keep) {
             add(c, keep, new btCapsuleShape(0.3f, 1.1f), here);
             add(c, keep, new btSphereShape(0.2f),
                 btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0.3f)));
         }},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1), far(-3000, 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<btCollisionShape>> keep;
        BodyState b;
        b.compound = std::make_unique<btCompoundShape>();
        c.fill(*b.compound, keep);
        KeepLocalBounds(b);
        for (int i = 0; i < 2000; ++i) {
            btQuaternion turn(unit(rng), unit(rng), unit(rng), unit(rng));
            if (turn.length2() < 1e-6f) continue;
            const float reach = i % 2 ? far(rng) : unit(rng) * 50;
            btTransform pose(turn.normalized(), btVector3(reach, unit(rng) * reach, far(rng)));
            btVector3 lo, hi, bulletLo, bulletHi;
            BodyBounds(b, pose, lo, hi);
            b.compound->getAabb(pose, bulletLo, bulletHi);
            ASSERT_TRUE(SameBits(lo, bulletLo) && SameBits(hi, bulletHi)) << "pose " << i;
        }
    }
}

// A flying body's entry in the broadphase holds the box Bullet would give it at every step,
// also after the collider on its child moved on it by less than the entry's room (then only
// the body's own bounds tell that it moved).
class FlyingBoundsTest : public test::PhysicsTest {};

TEST_F(FlyingBoundsTest, TheBroadphaseHoldsBulletsBoxAfterEveryStep) {
    GameObject* bird = Object("bird", {0, 0, 10});
    auto* rb = bird->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* part = Object("part", {0, 0, 10}, bird->transform());
    part->AddComponent<SphereCollider>()->radius = 0.5f;
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    for (int i = 1; i <= 60; ++i) {
        if (i == 20) part->transform()->SetLocalPosition({0.03f, 0, 0});
        if (i == 40) part->transform()->SetLocalPosition({0.03f, 0.5f, 0});
        bird->transform()->SetPosition({0.02f * static_cast<float>(i), 0, 10});
        FixedStep();
        const btRigidBody& body = *rb->physicsState(EngineOnly())->body;
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
        const btBroadphaseProxy& proxy = *body.getBroadphaseHandle();
        ASSERT_TRUE(SameBits(proxy.m_aabbMin, lo - threshold) &&
                    SameBits(proxy.m_aabbMax, hi + threshold))
            << "step " << i;
    }
}

}  // namespace
}  // namespace ws::detail
