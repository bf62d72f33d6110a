// Rigid bodies: gravity, forces, explosions, the fixed step and copies of templates.
#include "physics_fixture.h"
#include "engine/core/engine_access.h"
#include "platform/time.h"

namespace ws::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, GravitySwitchedOnAtRunTimeMakesABodyFall) {
    Rigidbody* rb = Ball("bird", {0, 10, 0});
    Run(3);  // long enough for a resting body to fall asleep
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 10);
    EXPECT_EQ(rb->velocity(), Vector3::zero());

    rb->useGravity = true;
    Run(0.5f);
    // About g t^2 / 2 = 1.2 units in half a second.
    EXPECT_NEAR(rb->transform()->position().y, 10 - 1.2f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -4.9f, 0.3f);
}

TEST_F(BodyTest, AFrozenClockNearlyStopsBodies) {
    Rigidbody* rb = Ball("ball", {0, 10, 0}, 0.5f, true);
    rb->SetVelocity({3, 0, 0});
    Run(0.2f);
    Vector3 before = rb->transform()->position();
    Time::SetTimeScale(0.00001f);
    Run(2);
    EXPECT_LT(Vector3::Distance(rb->transform()->position(), before), 1e-3f);
    Time::SetTimeScale(1);
    Run(0.2f);
    EXPECT_GT(Vector3::Distance(rb->transform()->position(), before), 0.5f);
}

struct ForceCase {
    const char* what;
    ForceMode mode;
    float expectedSpeed;  // after one step, for a push of 10 on a body of mass 2
};

TEST_F(BodyTest, ForceModesScaleByMassAndStep) {
    const float dt = engine.clock().fixedDeltaTime;
    const ForceCase cases[] = {
        {"force", ForceMode::Force, 10 / 2.0f * dt},
        {"acceleration", ForceMode::Acceleration, 10 * dt},
        {"impulse", ForceMode::Impulse, 10 / 2.0f},
        {"velocity change", ForceMode::VelocityChange, 10},
    };
    float z = 0;
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody* rb = Ball(c.what, {0, 0, z += 5});
        rb->mass = 2;
        rb->angularDrag = 0;
        // Turned a quarter about y, so its local forward is world +x.
        rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        rb->AddRelativeForce({0, 0, 10}, c.mode);
        FixedStep();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
        EXPECT_GT(rb->transform()->position().x, 0);
    }
}

TEST_F(BodyTest, TorqueAndOffCentreForcesSpinABody) {
    Rigidbody* spun = Ball("spun", {0, 0, 0});
    spun->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Rigidbody* pushed = Ball("pushed", {5, 0, 0});
    pushed->AddForceAtPosition({0, 0, 10}, {5.5f, 0, 0}, ForceMode::Impulse);
    FixedStep();
    EXPECT_NEAR(spun->angularVelocity().y, 5, 0.05f);
    // A push on the right side towards +z turns the body about -y.
    EXPECT_LT(pushed->angularVelocity().y, -1);
    EXPECT_GT(pushed->velocity().z, 1);
}

TEST_F(BodyTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
    Rigidbody* rb = Ball("platform", {0, 0, 0}, 0.5f, true);
    rb->isKinematic = true;
    rb->AddForce({0, 0, 1000}, ForceMode::Impulse);
    Run(0.5f);
    EXPECT_EQ(rb->transform()->position(), Vector3::zero());
    rb->isKinematic = false;  // switched at run time: now it falls
    Run(0.5f);
    EXPECT_LT(rb->transform()->position().y, -0.5f);
}

TEST_F(BodyTest, AForceOnAKinematicBodyActsOnlyIfItTurnsDynamicBeforeTheNextStep) {
    // A flying bird is kinematic until a shot kills it; the shot's push comes first.
    Rigidbody* shot = Ball("shot", {0, 10, 0});
    Rigidbody* missed = Ball("missed", {5, 10, 0});
    shot->isKinematic = missed->isKinematic = true;
    FixedStep();
    for (Rigidbody* rb : {shot, missed})
        rb->AddForceAtPosition({0, 0, 500}, rb->transform()->position());
    shot->isKinematic = false;
    FixedStep();
    EXPECT_GT(shot->velocity().z, 1);
    FixedStep();
    EXPECT_EQ(missed->transform()->position(), (Vector3{5, 10, 0}));
    missed->isKinematic = false;  // too late: the force went with its step
    Run(0.5f);
    EXPECT_EQ(missed->velocity(), Vector3::zero());
}

// A bird flies by its transform; its velocity and spin are those of its moves, the same
// whether or not something near it is simulated or a trigger holds it, and it keeps them
// when it dies and falls.
TEST_F(BodyTest, AKinematicBodyMovedByItsTransformTakesTheVelocityOfItsMovesIntoItsFall) {
    const float dt = engine.clock().fixedDeltaTime;
    enum Near { Nothing, RestingBall, TriggerZone };
    struct Flown {
        Vector3 velocity, fallVelocity, fallSpin;
    };
    std::vector<Flown> flown;
    float z = 0;
    for (Near near : {Nothing, RestingBall, TriggerZone}) {
        SCOPED_TRACE(near);
        z += 20;
        Rigidbody* bird = Ball("bird", {0, 10, z});
        bird->isKinematic = true;
        bird->angularDrag = 0;
        if (near == RestingBall) Ball("resting", {0.5f, 10, z + 1.3f});
        if (near == TriggerZone) Box("zone", {0, 10, z}, {6, 6, 6})->isTrigger = true;
        FixedStep();
        for (int i = 1; i <= 5; ++i) {
            bird->transform()->SetPosition({0.1f * static_cast<float>(i), 10, z + 0.05f * i});
            bird->transform()->SetRotation(Quaternion::Euler(0, 3.0f * static_cast<float>(i), 0));
            FixedStep();
        }
        // The spin is not asked for while it flies: the fall must carry it all the same.
        Flown f{bird->velocity(), {}, {}};
        EXPECT_NEAR(f.velocity.x, 0.1f / dt, 1e-3f);
        EXPECT_NEAR(f.velocity.z, 0.05f / dt, 1e-3f);

        bird->isKinematic = false;  // shot
        bird->useGravity = true;
        FixedStep();
        f.fallVelocity = bird->velocity();
        f.fallSpin = bird->angularVelocity();
        EXPECT_NEAR(f.fallVelocity.x, 0.1f / dt, 1e-3f);
        EXPECT_LT(f.fallVelocity.y, 0);
        EXPECT_NEAR(f.fallSpin.y, 3 * Mathf::Deg2Rad / dt, 1e-3f);
        flown.push_back(f);
    }
    for (size_t i = 1; i < flown.size(); ++i) {
        EXPECT_EQ(flown[i].velocity, flown[0].velocity) << i;
        EXPECT_EQ(flown[i].fallVelocity, flown[0].fallVelocity) << i;
        EXPECT_EQ(flown[i].fallSpin, flown[0].fallSpin) << i;
    }
}

TEST_F(BodyTest, ExplosionPushesANearBodyMoreThanAFarOne) {
    Rigidbody* near = Ball("near", {1.5f, 0, 0});
    Rigidbody* far = Ball("far", {-4, 0, 0});
    Rigidbody* outside = Ball("outside", {0, 0, 7});
    for (Rigidbody* rb : {near, far, outside})
        rb->AddExplosionForce(20, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    FixedStep();
    // 20 * (1 - d / 5) over a mass of 1, d measured to each ball's bounds.
    EXPECT_NEAR(near->velocity().x, 20 * (1 - 1.0f / 5), 0.3f);
    EXPECT_NEAR(far->velocity().x, -20 * (1 - 3.5f / 5), 0.3f);
    EXPECT_EQ(outside->velocity(), Vector3::zero());

    // An upward modifier lifts a body level with the blast.
    Rigidbody* lifted = Ball("lifted", {2, 20, 0});
    lifted->AddExplosionForce(20, {0, 20, 0}, 5, 3, ForceMode::Impulse);
    FixedStep();
    EXPECT_GT(lifted->velocity().y, lifted->velocity().x);
    EXPECT_GT(lifted->velocity().x, 0);
}

TEST_F(BodyTest, DragSlowsABodyEachStep) {
    Rigidbody* rb = Ball("ball", {0, 0, 0});
    rb->drag = 5;
    rb->SetVelocity({10, 0, 0});
    FixedStep();
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + 5 * engine.clock().fixedDeltaTime), 1e-3f);
}

TEST_F(BodyTest, BodyRestsOnTheFloorAndWritesItsPoseBack) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = Ball("ball", {0, 3, 0}, 0.5f, true);
    Run(3);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0, 0.05f);
}

// A ball (a dead bird) on a gentle slope stops rolling and soon sleeps; one that sleeps
// still falls again when pushed off. A box on the same slope is not held by rolling friction.
TEST_F(BodyTest, ABallComesToRestOnAGentleSlopeAndSleepsUntilPushed) {
    BoxCollider* floor = Box("slope", {0, -0.5f, 0}, {40, 1, 40});
    floor->transform()->SetEulerAngles({0, 0, 6});  // falls away towards -x
    Rigidbody* ball = Ball("ball", {0, 1.5f, 0}, 0.58f, true);
    ball->mass = 2.4f;
    ball->drag = 1.5f;
    ball->angularDrag = 6;
    Run(1.5f);
    Vector3 rest = ball->transform()->position();
    EXPECT_LT(ball->velocity().magnitude(), 0.05f);
    Run(1);
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_LT(Vector3::Distance(ball->transform()->position(), rest), 0.01f);
    EXPECT_GT(rest.x, -0.5f) << "rolled down the slope";

    ball->AddForce({-600, 0, 0});
    Run(0.5f);
    EXPECT_FALSE(ball->IsSleeping());
    EXPECT_LT(ball->transform()->position().x, rest.x - 0.2f);
}

TEST_F(BodyTest, CopyOfALiveBodyGetsABodyOfItsOwn) {
    Rigidbody* rb = Ball("bird", {0, 0, 10});
    rb->mass = 3;
    Run(0.1f);
    GameObject* copy = Instantiate(rb->gameObject(), Vector3{5, 0, 10}, Quaternion::identity());
    auto* copyBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_NE(copyBody->physicsState(ws::EngineOnly()), rb->physicsState(ws::EngineOnly()));
    EXPECT_FLOAT_EQ(copyBody->mass, 3);
    EXPECT_FALSE(copyBody->useGravity);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, copyBody);
    rb->gameObject()->SetActive(false);
    copyBody->SetVelocity({0, 1, 0});
    Run(0.5f);
    EXPECT_GT(copy->transform()->position().y, 0.3f);
    EXPECT_TRUE(Physics::Raycast({5, copy->transform()->position().y, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace ws::test
