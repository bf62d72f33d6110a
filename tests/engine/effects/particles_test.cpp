// Particle systems on the scaled clock: emission rate, lifetime, cycles, shapes, gravity,
// and collisions reported to both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/register.h"
#include "engine/effects/effects_system.h"
#include "engine/physics/physics_world.h"
#include "platform/gameobject.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace wstest {
namespace {

// Keeps the name of the other object from each particle collision, in call order. The tests put
// one on the object that is hit and one on the emitter, so both sides of a report can be compared
// with plain lists of strings.
class CollisionLog : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<CollisionLog>&) {}
    std::vector<std::string> others;
    void OnParticleCollision(ws::GameObject* other) override { others.push_back(other->name()); }
};

// Gives each test an engine of its own with the effects system installed. Tests set fields on the
// system that Emitter returns, advance time with Seconds and then read the particles.
class ParticlesTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // The types are registered and the effects system installed before a test body creates its
    // first emitter. Until this has run, effects is null.
    void SetUp() override {
        ws::RegisterCoreTypes();
        ws::RegisterEffectsTypes();
        effects = ws::InstallEffects(engine);
    }
    // Steps whole frames only. Rounding to the nearest count keeps a float quotient just under an
    // integer from losing a frame: 0.45 s is 27 steps and 0.1 s is 6.
    void Seconds(float s) {
        int n = static_cast<int>(std::lround(s / kDt));
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // A system that lives long enough to count what it sent out.
    ws::ParticleSystem* Emitter(float rate, const std::string& name = "Smoke") {
        auto* go = engine.CreateObject(name);
        // The object stays inactive while the fields are filled in, so the system starts with
        // these values and not with its defaults. It is already playing when Emitter returns.
        go->SetActive(false);
        auto* p = go->AddComponent<ws::ParticleSystem>();
        p->emissionRate = rate;
        // Lifetime, cap and duration are set far beyond what the counting tests reach, so that
        // none of them limits the count by accident. Tests about one of these limits override it
        // afterwards.
        p->startLifetime = 100;
        p->maxParticles = 100000;
        p->duration = 1000;
        go->SetActive(true);
        return p;
    }

    ws::Engine engine;
    ws::EffectsSystem* effects = nullptr;
};

TEST_F(ParticlesTest, EmitsAboutTheRatePerSecond) {
    // Emitters from earlier rounds stay in the engine and go on emitting, but each round counts
    // only the particles of its own system.
    for (float rate : {1.0f, 10.0f, 45.0f, 500.0f}) {
        auto* p = Emitter(rate);
        EXPECT_TRUE(p->isPlaying());
        Seconds(2);
        // At 45 per second a frame is owed 0.75 of a particle, so the fraction has to carry over
        // between frames to reach 90 after 120 steps. The margin of one allows for a remainder not
        // yet sent out.
        EXPECT_NEAR(p->particleCount(), 2 * rate, 1.0f) << rate;
    }
}

TEST_F(ParticlesTest, ParticlesDieAfterTheirLifetime) {
    // With a rate of zero, only the explicit Emit calls add particles, which makes the counts
    // exact.
    auto* p = Emitter(0);
    p->startLifetime = 0.5f;
    p->Emit(20);
    EXPECT_EQ(p->particleCount(), 20);
    // The checks fall at 27 and 33 frames, on either side of the 30 frames that make up 0.5 s, so
    // rounding at the exact moment of death cannot decide the result.
    Seconds(0.45f);
    EXPECT_EQ(p->particleCount(), 20);
    Seconds(0.1f);
    EXPECT_EQ(p->particleCount(), 0);
    // Steady state with emission: rate × lifetime alive.
    p->emissionRate = 60;
    // Three seconds are six lifetimes, long enough for deaths to balance births: 60 per second ×
    // 0.5 s leaves about 30 alive.
    Seconds(3);
    EXPECT_NEAR(p->particleCount(), 30, 2);
}

TEST_F(ParticlesTest, ParticlesThatOutliveOthersKeepTheirOrderAndState) {
    auto* p = Emitter(0);
    // Without speed or radius a particle stays exactly where the emitter stood when it was sent
    // out, so its x serves as its identity.
    p->startSpeed = 0;
    p->shapeRadius = 0;
    // Short- and long-lived particles in turn, each placed where it can be told apart.
    const struct {
        float x, lifetime;
    } emitted[] = {{1, 0.2f}, {2, 1}, {3, 0.2f}, {4, 0.2f}, {5, 1}, {6, 0.2f}, {7, 1}};
    for (const auto& e : emitted) {
        p->transform()->SetPosition({e.x, 0, 0});
        // The lifetime is taken at the moment of emission, so changing the field between calls
        // gives each particle its own.
        p->startLifetime = e.lifetime;
        p->Emit(1);
    }
    // 18 frames lie past 0.2 s and well short of 1 s. The dead are the first entry, two neighbours
    // and a single one between survivors; filling gaps from the end of the list would put 7 ahead
    // of 2 and fail the order check.
    Seconds(0.3f);
    std::vector<float> xs, lifetimes;
    for (const ws::Particle& q : p->particles()) {
        xs.push_back(q.position.x);
        lifetimes.push_back(q.lifetime);
    }
    EXPECT_EQ(xs, (std::vector<float>{2, 5, 7}));
    // The lifetime field holds the full span given at emission, not the time left: it still reads
    // 1 after 0.3 s.
    EXPECT_EQ(lifetimes, (std::vector<float>{1, 1, 1}));
    Seconds(1);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticlesTest, ACycleThatDoesNotLoopStopsEmittingAndThenPlaying) {
    auto* p = Emitter(10);
    p->looping = false;
    p->duration = 1;
    p->startLifetime = 0.5f;
    p->burstCount = 5;
    // Emitter has already started the system with its own settings. Clearing and playing again
    // begins a fresh cycle, in which the burst and the shorter duration apply.
    p->Stop(true);
    p->Play();
    Seconds(0.4f);
    EXPECT_NEAR(p->particleCount(), 5 + 4, 1);  // the burst, then 0.4 s of the rate
    // This brings the cycle to 1.1 s, past its duration of 1 s, while particles sent out after 0.6
    // s are still within their 0.5 s lifetime.
    Seconds(0.7f);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());  // its particles still live
    // At 1.7 s even a particle from the very end of the cycle, due to die near 1.5 s, is gone, and
    // playing ends without a call to Stop.
    Seconds(0.6f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticlesTest, StopLetsParticlesPlayOutAndTheCapHolds) {
    auto* p = Emitter(100);
    p->maxParticles = 30;
    // The rate alone would give 100 particles in this second, so the cap is what holds the count
    // at 30. The Emit call below is bound by the same cap.
    Seconds(1);
    EXPECT_EQ(p->particleCount(), 30);
    p->Emit(10);
    EXPECT_EQ(p->particleCount(), 30);
    p->Stop();
    // An explicit Stop ends playing at once even though 30 particles live on, unlike a cycle that
    // runs out, which counts as playing until its last particle dies.
    EXPECT_FALSE(p->isPlaying());
    p->startLifetime = 0.1f;  // new ones only; the live ones keep theirs
    Seconds(1);
    EXPECT_EQ(p->particleCount(), 30);
    p->Stop(true);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticlesTest, FrozenTimeFreezesTheSystem) {
    auto* p = Emitter(50);
    // The engine is still stepped 120 times with the usual frame time; only the scale keeps the
    // system from emitting.
    ws::Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(p->particleCount(), 0);
    ws::Time::SetTimeScale(1);
    // The scale is back at 1, so inactivity alone must hold emission back here. The count is read
    // before another step, which shows that reactivating does not make up for the missed second.
    p->gameObject()->SetActive(false);
    Seconds(1);
    p->gameObject()->SetActive(true);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticlesTest, ShapesAimTheParticles) {
    // One shape and what its directions must satisfy. The cosine bound is taken 0.01 degrees wider
    // than the cone to absorb rounding, and -1 admits every direction for the sphere.
    struct Case {
        const char* shape;
        float angle;
        float minCosToForward;  // every velocity within the cone
        bool someBackwards;
    };
    const Case cases[] = {{"Cone", 10, std::cos(10.01f * ws::Mathf::Deg2Rad), false},
                          {"Cone", 60, std::cos(60.01f * ws::Mathf::Deg2Rad), false},
                          {"Sphere", 0, -1.0f, true}};
    for (const Case& c : cases) {
        auto* p = Emitter(0);
        p->shape = c.shape;
        p->shapeAngle = c.angle;
        p->startSpeed = 2;
        // Facing +x: the cone's axis follows the object.
        p->transform()->SetEulerAngles({0, 90, 0});
        p->transform()->SetPosition({5, 0, 0});
        p->Emit(500);
        bool backwards = false;
        for (const ws::Particle& q : p->particles()) {
            EXPECT_NEAR(q.velocity.magnitude(), 2.0f, 1e-4f);
            float cosine = ws::Vector3::Dot(q.velocity.normalized(), {1, 0, 0});
            EXPECT_GE(cosine, c.minCosToForward) << c.shape;
            // Below -0.5 means more than 120 degrees away from forward. A 60 degree cone never
            // gets under about 0.5, while 500 particles from a sphere should include some that do.
            backwards = backwards || cosine < -0.5f;
            // No frame has run since Emit, so these are still the starting positions, which must
            // lie within the shape's radius of the emitter.
            EXPECT_LE(ws::Vector3::Distance(q.position, {5, 0, 0}), p->shapeRadius + 1e-4f);
        }
        EXPECT_EQ(backwards, c.someBackwards) << c.shape;
    }
}

TEST_F(ParticlesTest, GravityModifierPullsParticlesDown) {
    auto* p = Emitter(0);
    p->startSpeed = 0;
    p->gravityModifier = 2;
    p->Emit(1);
    Seconds(1);
    ASSERT_EQ(p->particleCount(), 1);
    // One second at twice 9.81 gives about -19.62. The starting speed is zero, so gravity is the
    // only source of this velocity.
    EXPECT_NEAR(p->particles()[0].velocity.y, -9.81f * 2, 1e-3f);
}

TEST_F(ParticlesTest, CollisionsTellTheHitObjectAndTheEmitter) {
    auto* ground = engine.CreateObject("Ground");
    auto* groundLog = ground->AddComponent<CollisionLog>();
    // A floor at y = 0 for every mask but the empty one.
    int queries = 0;
    effects->SetCollisionQuery(
        [&](ws::Vector3 a, ws::Vector3 b, ws::LayerMask mask, ws::ParticleSystem::Hit& hit) {
            ++queries;
            // Only a segment that starts on or above the floor and ends below it counts as a hit.
            // That also keeps a.y - b.y above zero for the division that follows.
            if (mask.value == 0 || a.y < 0 || b.y >= 0) return false;
            // The share of the segment travelled before it meets the floor: from y = 0.1 to y =
            // -0.1 it is 0.5, the midpoint.
            float t = a.y / (a.y - b.y);
            hit = {a + (b - a) * t, {0, 1, 0}, ground};
            return true;
        });
    auto* p = Emitter(0, "Flames");
    auto* flamesLog = p->gameObject()->AddComponent<CollisionLog>();
    p->transform()->SetPosition({0, 1, 0});
    p->transform()->SetEulerAngles({90, 0, 0});  // pointing down
    p->shapeAngle = 0;
    p->shapeRadius = 0;
    p->startSpeed = 10;

    p->Emit(3);
    // At speed 10 from a height of 1 the particles reach y = 0 after about 0.1 s, so half a second
    // takes them far below it when nothing stops them.
    Seconds(0.5f);
    EXPECT_EQ(queries, 0);  // collisions are off
    EXPECT_EQ(p->particleCount(), 3);
    EXPECT_LT(p->particles()[0].position.y, -1.0f);

    // Removes the three that already fell through, so the later counts and reports come only from
    // the new ones.
    p->Clear();
    p->collision = true;
    p->Emit(3);
    Seconds(0.5f);
    EXPECT_EQ(p->particleCount(), 0);  // a hit takes the whole lifetime
    EXPECT_EQ(groundLog->others, std::vector<std::string>(3, "Flames"));
    EXPECT_EQ(flamesLog->others, std::vector<std::string>(3, "Ground"));

    // Bouncing, with lifetime left: the particle turns back up from the floor.
    p->lifetimeLoss = 0;
    p->bounce = 0.5f;
    p->Emit(1);
    // Nine frames: about six to reach the floor and a few to rise again, so the particle is seen
    // on its way up.
    Seconds(0.15f);
    ASSERT_EQ(p->particleCount(), 1);
    EXPECT_GE(p->particles()[0].position.y, 0.0f);
    EXPECT_GT(p->particles()[0].velocity.y, 0.0f);
}

TEST_F(ParticlesTest, WithAPhysicsWorldParticlesMeetColliders) {
    ws::RegisterPhysicsTypes();
    engine.Add(std::make_unique<ws::PhysicsWorld>());
    // A body with its collider on a child: the body's object hears of the hit too.
    auto* crate = engine.CreateObject("Crate");
    // The box on the child is 1 high, so lowering the crate by half of that puts the top face at y
    // = 0, one unit below the emitter.
    crate->transform()->SetPosition({0, -0.5f, 0});
    auto* rb = crate->AddComponent<ws::Rigidbody>();
    rb->isKinematic = true;
    auto* crateLog = crate->AddComponent<CollisionLog>();
    auto* side = engine.CreateObject("Side", crate->transform());
    side->AddComponent<ws::BoxCollider>()->size = {10, 1, 10};
    auto* sideLog = side->AddComponent<CollisionLog>();

    auto* p = Emitter(0, "Flames");
    auto* flamesLog = p->gameObject()->AddComponent<CollisionLog>();
    p->transform()->SetPosition({0, 1, 0});
    p->transform()->SetEulerAngles({90, 0, 0});
    p->shapeAngle = 0;
    p->shapeRadius = 0;
    p->startSpeed = 10;
    p->collision = true;
    engine.Step(kDt);  // the world takes in its colliders
    p->Emit(2);
    Seconds(0.5f);
    EXPECT_EQ(p->particleCount(), 0);
    // The emitter hears of the object that carries the collider, not of the body above it, whereas
    // both of those objects hear of the emitter.
    EXPECT_EQ(flamesLog->others, std::vector<std::string>(2, "Side"));
    EXPECT_EQ(sideLog->others, std::vector<std::string>(2, "Flames"));
    EXPECT_EQ(crateLog->others, std::vector<std::string>(2, "Flames"));

    // A mask without the collider's layer lets the particles through.
    flamesLog->others.clear();
    // An empty mask contains no layer at all. The log was cleared first because it still held the
    // two hits from above.
    p->collidesWith = ws::LayerMask{0};
    p->Emit(1);
    Seconds(0.3f);
    EXPECT_TRUE(flamesLog->others.empty());
    EXPECT_LT(p->particles().at(0).position.y, -1.0f);
}

TEST_F(ParticlesTest, ACopyStartsEmptyAndPlaysOnItsOwn) {
    auto* p = Emitter(20, "Feathers");
    Seconds(1);
    ASSERT_GT(p->particleCount(), 0);
    // The source has live particles at this point. The copy takes over its settings but none of
    // those particles, so its own count after one second is about 20 and not 40.
    auto* copy = ws::Instantiate(p->gameObject())->GetComponent<ws::ParticleSystem>();
    EXPECT_EQ(copy->particleCount(), 0);
    EXPECT_TRUE(copy->isPlaying());  // plays on awake
    Seconds(1);
    EXPECT_NEAR(copy->particleCount(), 20, 1);
}

}  // namespace
}  // namespace wstest
