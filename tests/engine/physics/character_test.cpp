// The character capsule: standing, falling, landing and sliding.
#include "physics_fixture.h"
#include "platform/time.h"

namespace ws::test {
namespace {

class CharacterTest : public PhysicsTest {
protected:
    // A 2-high capsule whose object stands at its feet, as a first-person body does.
    CharacterController* Walker(Vector3 feet) {
        auto* cc = Object("player", feet)->AddComponent<CharacterController>();
        // The centre is half the height above the object, so the capsule spans y 0 to 2 and every
        // position below reads as the height of the feet.
        cc->center = {0, 1, 0};
        return cc;
    }
};

TEST_F(CharacterTest, GroundedOnAFloorAndNotInMidAir) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("steep", {30, 0, 0}, {4, 1, 4})->transform()->SetRotation(Quaternion::Euler(0, 0, 60));
    struct Case {
        const char* what;
        Vector3 feet;
        bool grounded;
    };
    // The floor's top is at y = 0 and its edge at x = 10, so feet at x = 12 with a radius of 0.5
    // are clear of it by 1.5.
    const Case cases[] = {
        {"on the floor", {0, 0, 0}, true},
        {"a hair above it", {0, 0.03f, 0}, true},
        {"sunk into it", {0, -0.3f, 0}, true},
        {"in mid-air", {0, 3, 0}, false},
        {"beside the floor", {12, 0, 0}, false},
        {"against a 60 degree slope", {30.9f, 0.6f, 0}, false},
    };
    CharacterController* cc = Walker({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The character is placed, not moved, and no step runs in between, so the answer must come
        // from the new position alone.
        cc->transform()->SetPosition(c.feet);
        EXPECT_EQ(cc->isGrounded(), c.grounded);
    }
}

// A character standing still asks every frame; the answer follows whatever changes under it.
TEST_F(CharacterTest, GroundedFollowsChangesUnderAStandingCharacter) {
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {4, 1, 4});
    BoxCollider* far = Box("far", {50, -0.5f, 0}, {4, 1, 4});
    CharacterController* cc = Walker({0, 0, 0});
    ASSERT_TRUE(cc->isGrounded());
    // Asked again with nothing changed, the answer must hold.
    EXPECT_TRUE(cc->isGrounded());

    far->transform()->SetPosition({51, -0.5f, 0});  // moves, but nowhere near
    EXPECT_TRUE(cc->isGrounded());
    floor->transform()->SetPosition({10, -0.5f, 0});
    EXPECT_FALSE(cc->isGrounded()) << "the floor slid away";
    floor->transform()->SetPosition({0, -0.5f, 0});
    EXPECT_TRUE(cc->isGrounded());
    // Both changes must be noticed. Moved at its old size the floor would span x -0.5 to 3.5, and
    // shrunk in place -0.1 to 0.1, each still under the feet; together they leave 1.4 to 1.6,
    // beyond the radius.
    floor->size = {0.2f, 1, 0.2f};
    floor->transform()->SetPosition({1.5f, -0.5f, 0});
    EXPECT_FALSE(cc->isGrounded()) << "shrunk and moved out from under";
    floor->size = {4, 1, 4};
    floor->transform()->SetPosition({0, -0.5f, 0});
    EXPECT_TRUE(cc->isGrounded());
    floor->set_enabled(false);
    EXPECT_FALSE(cc->isGrounded());
    floor->set_enabled(true);
    EXPECT_TRUE(cc->isGrounded());
    Physics::IgnoreCollision(floor, cc, true);
    EXPECT_FALSE(cc->isGrounded());
    Physics::IgnoreCollision(floor, cc, false);
    EXPECT_TRUE(cc->isGrounded());
    // The ledge spans z 6 to 10 while the floor ends at z = 2, so only the new collider can carry
    // the character here.
    Box("ledge", {0, -0.5f, 8}, {4, 1, 4});
    cc->transform()->SetPosition({0, 0, 8});
    EXPECT_TRUE(cc->isGrounded()) << "a collider added this frame";
}

TEST_F(CharacterTest, FallsOntoTheFloorAndStandsThere) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    CharacterController* cc = Walker({0, 2, 0});
    CollisionFlags flags = CollisionFlags::None;
    // Thirty moves of 0.2 ask for 6 units where 2 reach the floor, so the later ones press into it
    // and flags keeps the result of the last.
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0f / 60.0f);
        flags = cc->Move({0, -0.2f, 0});
    }
    EXPECT_TRUE(Any(flags, CollisionFlags::Below));
    EXPECT_NEAR(cc->transform()->position().y, 0, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
    // Were the blocked motion counted, the speed would be about -0.2 * 60 = -12, well outside the
    // tolerance.
    EXPECT_NEAR(cc->velocity().y, 0, 1);  // standing: the last move went nowhere

    // Walking keeps it on the floor and gives its speed.
    cc->Move({0.1f, -0.01f, 0});
    EXPECT_NEAR(cc->velocity().x, 0.1f / Time::deltaTime(), 0.05f);
    EXPECT_NEAR(cc->transform()->position().y, 0, 0.02f);
}

TEST_F(CharacterTest, SlidesAlongAWallAndStopsUnderACeiling) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    Box("wall", {2, 2, 0}, {1, 4, 40});
    Box("ceiling", {-10, 3, 0}, {4, 1, 4});
    CharacterController* cc = Walker({0, 0, 0});
    // The wall's face is at x = 1.5, so the x part of this diagonal move is cut short while the z
    // part should carry on.
    CollisionFlags flags = cc->Move({3, 0, 3});
    EXPECT_TRUE(Any(flags, CollisionFlags::Sides));
    Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f, 0.02f);  // against the wall's face, less the radius
    EXPECT_GT(p.z, 2.5f);                  // kept most of the motion along the wall
    EXPECT_NEAR(p.y, 0, 0.02f);

    cc->transform()->SetPosition({-10, 0, 0});
    flags = cc->Move({0, 2, 0});
    EXPECT_TRUE(Any(flags, CollisionFlags::Above));
    EXPECT_NEAR(cc->transform()->position().y, 0.5f, 0.02f);  // head at the ceiling's 2.5
}

TEST_F(CharacterTest, ACapsuleStartingInsideSomethingIsPushedOut) {
    // Standing up under a low ceiling (with nothing below) pushes the body down.
    Box("low", {0, 1.75f, 0}, {4, 0.5f, 4});  // underside at 1.5
    CharacterController* cc = Walker({0, 0, 0});
    cc->height = 1;
    cc->center = {0, 0.5f, 0};
    // A move of zero length still resolves overlaps. Here the capsule ends at y = 1, clear of the
    // underside, so it must stay put.
    cc->Move({0, 0, 0});
    EXPECT_NEAR(cc->transform()->position().y, 0, 1e-4f);
    // Growing to 2 puts the head 0.5 past the underside at 1.5, so the next move has to lower the
    // object to y = -0.5.
    cc->height = 2;
    cc->center = {0, 1, 0};
    cc->Move({0, 0, 0});
    EXPECT_NEAR(cc->transform()->position().y + 2, 1.5f, 0.02f);

    // A wall that overlaps its side pushes it sideways.
    Box("post", {1.2f, 10, 0}, {1.8f, 4, 1});  // near face at x = 0.3
    // The post spans y 8 to 12, so the capsule from 9 to 11 meets only its side. The radius
    // reaches x = 0.5, 0.2 past the near face, hence the push to -0.2.
    cc->transform()->SetPosition({0, 9, 0});
    cc->Move({0, 0, 0});
    EXPECT_NEAR(cc->transform()->position().x, -0.2f, 0.02f);
}

TEST_F(CharacterTest, ChildCollidersOfTheCharacterNeverBlockIt) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    CharacterController* cc = Walker({0, 0, 0});
    // This collider lies ahead in the path of the move; if it counted as an obstacle, the
    // character would stop short of 3.
    Object("gun", {0.8f, 1.5f, 0}, cc->transform())->AddComponent<BoxCollider>();
    cc->Move({3, 0, 0});
    EXPECT_NEAR(cc->transform()->position().x, 3, 1e-3f);
}

TEST_F(CharacterTest, HitsReachTheCharactersReceivers) {
    class Pusher : public Component, public ControllerColliderHitReceiver {
    public:
        std::vector<ControllerColliderHit> hits;
        void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
    };
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* crate = Ball("crate", {2, 1, 0});
    crate->isKinematic = false;
    CharacterController* cc = Walker({0, 0, 0});
    auto* pusher = cc->gameObject()->AddComponent<Pusher>();
    cc->Move({2, 0, 0});
    ASSERT_FALSE(pusher->hits.empty());
    // The first report must be the ball, though the character also stands on the floor.
    EXPECT_EQ(pusher->hits[0].rigidbody, crate);
    EXPECT_EQ(pusher->hits[0].controller, cc);
    EXPECT_NEAR(pusher->hits[0].moveDirection.x, 1, 1e-4f);
    // The length is that of the move asked for, not the distance covered, which the last check
    // keeps below 1.05.
    EXPECT_NEAR(pusher->hits[0].moveLength, 2, 1e-4f);
    EXPECT_LT(cc->transform()->position().x, 1.05f);
}

}  // namespace
}  // namespace ws::test
