/*
 * Checks poses in small object hierarchies, the rotation maths beneath them, and the seeded random
 * ranges. The pose tests write through world or local setters and read the result back from the
 * other side, which exercises the conversion through the parent. Results that pass through
 * trigonometry are compared within a tolerance. Where two routes must yield the same floats, the
 * comparison is by bits, so even a difference in the sign of zero fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fixture.h"
#include "platform/random.h"

using namespace ws;
using wstest::EngineTest;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(EngineTest, WorldPoseFollowsTheParents) {
    auto* p = Make("P");
    auto* c = Make("C", p->transform());
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    // The parent's scale makes this offset (0, 0, 2), its quarter turn makes that (2, 0, 0), and
    // its position brings the child to (12, 0, 0).
    c->transform()->SetLocalPosition({0, 0, 1});
    ExpectNear(c->transform()->position(), {12, 0, 0});
    ExpectNear(c->transform()->forward(), {1, 0, 0});
    ExpectNear(c->transform()->right(), {0, 0, -1});
    // Now the other way: the world offset from the parent is (0, 5, 0), the turn about y leaves it
    // alone, and halving by the scale gives a local y of 2.5.
    c->transform()->SetPosition({10, 5, 0});
    ExpectNear(c->transform()->localPosition(), {0, 2.5f, 0});
    ExpectNear(p->transform()->InverseTransformPoint(c->transform()->position()),
               c->transform()->localPosition());
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    auto* a = Make("A");
    auto* b = Make("B");
    a->transform()->SetPosition({1, 2, 3});
    b->transform()->SetPosition({5, 0, 0});
    b->transform()->SetEulerAngles({0, 45, 0});
    a->transform()->SetParent(b->transform());
    ExpectNear(a->transform()->position(), {1, 2, 3});
    // Leaving the parent keeps the world pose too, so the local position is (1, 2, 3) again. The
    // next call passes false and must carry those local numbers over unchanged, which moves the
    // object in the world.
    a->transform()->SetParent(nullptr);
    a->transform()->SetParent(b->transform(), false);
    ExpectNear(a->transform()->localPosition(), {1, 2, 3});
    EXPECT_EQ(b->transform()->GetChild(0), a->transform());
    EXPECT_EQ(b->transform()->Find("A"), a->transform());
}

TEST_F(EngineTest, EulerAnglesRoundTripAndLookAtFaces) {
    // The rotations are compared, not the angles, because different triples can describe the same
    // turn.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 100, 0}, Vector3{45, 270, 5}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f);
    }
    // Positive x tilts the view down; positive y turns it right.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    auto* eye = Make("Eye");
    eye->transform()->LookAt(Vector3{0, 10, 10});
    ExpectNear(eye->transform()->forward(), Vector3{0, 1, 1}.normalized());
}

TEST(LookRotation, FacesTheDirectionUprightAndTheSameGivenItsLength) {
    // Ahead, behind, to either side, steeply up and down, and right along the up hint:
    // each way through the turn's four cases of which axis leads.
    const Vector3 directions[] = {{0, 0, 3},         {0.2f, -0.1f, 1}, {0, 0, -2},
                                  {-1, 0.3f, -0.2f}, {5, 0, 0.1f},     {-4, -1, 0},
                                  {0.1f, 6, 0},      {0, -2, 0.3f},    {0.3f, 0.2f, -0.9f},
                                  {0, 1, 0},         {0, -7, 0}};
    for (Vector3 d : directions) {
        SCOPED_TRACE(::testing::Message() << d.x << ", " << d.y << ", " << d.z);
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized());
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        // Close to vertical the up hint no longer settles which way is right, so only the facing
        // and the unit length are checked there. {0, -2, 0.3} has a normalized y of about -0.989
        // and is still checked in full; {0.1, 6, 0} is not.
        if (std::fabs(d.normalized().y) < 0.99f) {
            EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f) << "the right axis stays level";
            EXPECT_GT((q * Vector3::up()).y, 0.0f) << "and the top stays up";
        }
        // The length comes from the same vector, so both overloads must agree exactly; memcmp also
        // tells 0 from -0, which == would not.
        Quaternion given = Quaternion::LookRotation(d, d.magnitude());
        EXPECT_EQ(std::memcmp(&q, &given, sizeof q), 0) << "the length given, to the bit";
    }
    // A zero vector has no direction to face and cannot be normalized, so both forms must answer
    // with the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero(), 0.0f), Quaternion::identity());
}

TEST_F(EngineTest, RandomRangesKeepTheirEndsAndReplayForASeed) {
    // The fixed seed makes each run draw the same values. With 40 possible integers and 2000
    // draws, missing either end would be very unlikely for a sound generator.
    Random::InitState(42);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, so 49 is the highest value expected; the
        // float range below may return its upper end. An empty integer range, as in Range(5, 5),
        // gives its low end.
        int v = Random::Range(10, 50);
        ASSERT_GE(v, 10);
        ASSERT_LT(v, 50);
        sawLow |= v == 10;
        sawHigh |= v == 49;
        float f = Random::Range(-90.0f, 89.0f);
        ASSERT_GE(f, -90.0f);
        ASSERT_LE(f, 89.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(10, 50));
    Random::InitState(7);
    for (int v : first) EXPECT_EQ(Random::Range(10, 50), v);
}

// Moving and turning in one call writes the very floats the two calls write, with or without
// a parent, and counts as a write for a watcher and the write stamps.
TEST_F(EngineTest, PositionAndRotationInOneCallWriteWhatTwoCallsWrite) {
    // Turned about all three axes and scaled unevenly, so the world values go through a full
    // conversion to local ones and a different order of arithmetic would show in the last bits.
    auto* holder = Make("Holder");
    holder->transform()->SetPosition({3, -2, 7});
    holder->transform()->SetEulerAngles({10, 70, -5});
    holder->transform()->SetLocalScale({1.5f, 2, 0.5f});
    const Vector3 at{1.25f, 4.5f, -8.75f};
    // The squares add up to 0.98, so normalizing in only one of the two routes would change the
    // bits.
    const Quaternion turn{0.3f, -0.2f, 0.6f, 0.7f};  // not quite unit length
    for (Transform* parent : {static_cast<Transform*>(nullptr), holder->transform()}) {
        SCOPED_TRACE(parent ? "under a parent" : "no parent");
        Transform* one = Make("One", parent)->transform();
        Transform* two = Make("Two", parent)->transform();
        TransformLog log;
        // The watch and the stamp are both taken after the object is made, so only the write under
        // test can count. It must appear in the log once, although it changes both position and
        // rotation.
        ASSERT_TRUE(log.Watch(one));
        const uint64_t before = Transform::anyWrite();
        one->SetPositionAndRotation(at, turn);
        two->SetPosition(at);
        two->SetRotation(turn);
        auto bits = [](Vector3 v) {
            return std::array{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                              std::bit_cast<uint32_t>(v.z)};
        };
        EXPECT_EQ(bits(one->localPosition()), bits(two->localPosition()));
        const Quaternion q1 = one->localRotation(), q2 = two->localRotation();
        EXPECT_EQ(bits({q1.x, q1.y, q1.z}), bits({q2.x, q2.y, q2.z}));
        EXPECT_EQ(std::bit_cast<uint32_t>(q1.w), std::bit_cast<uint32_t>(q2.w));
        EXPECT_TRUE(one->WrittenSince(before));
        ASSERT_EQ(log.written().size(), 1u);
        EXPECT_EQ(log.written()[0], one);
    }
}
