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

// Two broadphases with the same entries, moved alike: one through Bullet's setAabb, one
// through ours. Small moves stay inside the entries' room, some leap out of it, some entries
// stand still long enough to pass to the still set and then move again. After every round
// both must hold the same boxes, leaves, counts and stage lists in the same order, and find
// the same pairs.
TEST(BroadphaseBoxTest, OursLeavesTheBroadphaseAsBulletsSetAabbDoes) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase bullet, ours;
    constexpr int kEntries = 40;
    std::vector<btDbvtProxy*> a, b;
    std::vector<btVector3> at;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    auto boxOf = [](const btVector3& c, btVector3& lo, btVector3& hi) {
        lo = c - btVector3(0.5f, 0.3f, 0.4f);
        hi = c + btVector3(0.5f, 0.3f, 0.4f);
    };
    for (int i = 0; i < kEntries; ++i) {
        at.emplace_back(unit(rng) * 6, unit(rng) * 2, unit(rng) * 6);
        btVector3 lo, hi;
        boxOf(at.back(), lo, hi);
        a.push_back(static_cast<btDbvtProxy*>(bullet.createProxy(
            lo, hi, SPHERE_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher)));
        b.push_back(static_cast<btDbvtProxy*>(
            ours.createProxy(lo, hi, SPHERE_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher)));
    }
    auto ids = [](const btDbvtProxy* p) {
        std::vector<int> out;
        for (; p; p = p->links[1]) out.push_back(p->m_uniqueId);
        return out;
    };
    auto pairs = [](btDbvtBroadphase& bp) {
        std::vector<std::pair<int, int>> out;
        const btBroadphasePairArray& all = bp.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i)
            out.emplace_back(all[i].m_pProxy0->m_uniqueId, all[i].m_pProxy1->m_uniqueId);
        return out;
    };
    int within = 0;
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < kEntries; ++i) {
            if (i % 5 == 0 && (round / 10) % 3 != 2) continue;  // still for a while, then moves
            const bool leap = (round + i) % 23 == 0;
            at[i] += btVector3(unit(rng), unit(rng), unit(rng)) * (leap ? 4.0f : 0.02f);
            btVector3 lo, hi;
            boxOf(at[i], lo, hi);
            const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
            if (b[i]->stage != btDbvtBroadphase::STAGECOUNT && b[i]->leaf->volume.Contain(box))
                ++within;
            bullet.setAabb(a[i], lo, hi, &dispatcher);
            SetBoxWithinEntry(ours, b[i], lo, hi, &dispatcher);
        }
        SCOPED_TRACE(round);
        for (int i = 0; i < kEntries; ++i) {
            ASSERT_EQ(a[i]->stage, b[i]->stage) << i;
            ASSERT_TRUE(SameBits(a[i]->m_aabbMin, b[i]->m_aabbMin) &&
                        SameBits(a[i]->m_aabbMax, b[i]->m_aabbMax))
                << i;
            ASSERT_TRUE(SameBits(a[i]->leaf->volume.Mins(), b[i]->leaf->volume.Mins()) &&
                        SameBits(a[i]->leaf->volume.Maxs(), b[i]->leaf->volume.Maxs()))
                << i;
        }
        for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT; ++s)
            ASSERT_EQ(ids(bullet.m_stageRoots[s]), ids(ours.m_stageRoots[s])) << "stage " << s;
        ASSERT_EQ(bullet.m_updates_call, ours.m_updates_call);
        ASSERT_EQ(bullet.m_updates_done, ours.m_updates_done);
        bullet.calculateOverlappingPairs(&dispatcher);
        ours.calculateOverlappingPairs(&dispatcher);
        ASSERT_EQ(pairs(bullet), pairs(ours));
    }
    EXPECT_GT(within, 1000);  // the path of our own was taken, not only Bullet's
    for (int i = 0; i < kEntries; ++i) {
        bullet.destroyProxy(a[i], &dispatcher);
        ours.destroyProxy(b[i], &dispatcher);
    }
}

}  // namespace
}  // namespace ws::detail
