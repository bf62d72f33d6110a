// Collision and trigger callbacks, ignored pairs and particle hits.
#include <algorithm>

#include "physics_fixture.h"
#include "platform/layers.h"

namespace ws::test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, TriggerReportsEnterThenStayThenExitToBothSides) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    // The ball's collider sits on a child; its body's object hears about it too.
    GameObject* ball = Object("ball", {0, 0, -4});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* shell = Object("shell", {0, 0, -4}, ball->transform());
    shell->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* ballLog = ball->AddComponent<Recorder>();
    auto* shellLog = shell->AddComponent<Recorder>();

    rb->SetVelocity({0, 0, 4});  // through the zone in about a second
    Run(2.5f);

    for (Recorder* r : {ballLog, shellLog}) {
        ASSERT_GE(r->log.size(), 3u);
        EXPECT_EQ(r->log.front(), "enter zone");
        EXPECT_EQ(r->log.back(), "exit zone");
        for (size_t i = 1; i + 1 < r->log.size(); ++i) EXPECT_EQ(r->log[i], "stay zone") << i;
    }
    ASSERT_GE(zoneLog->log.size(), 3u);
    EXPECT_EQ(zoneLog->log.front(), "enter shell");
    EXPECT_EQ(zoneLog->log.back(), "exit shell");
    // About 0.6 s inside (2.5 units at 4 per second), one stay per 0.02 s step.
    EXPECT_NEAR(static_cast<float>(zoneLog->log.size()), 0.6f / 0.02f, 4);
}

TEST_F(ContactTest, TriggerSeesACharacterAndASleepingBodyStaysInside) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
    zone->isTrigger = true;
    auto* log = zone->gameObject()->AddComponent<Recorder>();
    Object("player", {0, 0, -6})->AddComponent<CharacterController>();
    Ball("resting", {1, 0, 0});  // inside from the start, and soon asleep
    Run(3);
    EXPECT_EQ(log->log.front(), "enter resting");
    EXPECT_EQ(std::count(log->log.begin(), log->log.end(), "exit resting"), 0);

    auto* player = GameObject::Find("player")->GetComponent<CharacterController>();
    player->Move({0, 0, 6});
    FixedStep();
    EXPECT_NE(std::find(log->log.begin(), log->log.end(), "enter player"), log->log.end());
}

// A flying bird meets what lies in its way though nothing simulated moved near it before:
// it wakes and pushes a body at rest, and a trigger hears it come in.
TEST_F(ContactTest, AKinematicBodyFlownIntoABodyAtRestOrATriggerMeetsIt) {
    enum Obstacle { Resting, Zone };
    for (Obstacle what : {Resting, Zone}) {
        SCOPED_TRACE(what);
        const float z = what == Resting ? 0.0f : 30.0f;
        Box("floor", {0, -0.5f, z}, {20, 1, 4});
        GameObject* obstacle = nullptr;
        if (what == Resting) {
            obstacle = Ball("resting", {0, 0.5f, z}, 0.5f, true)->gameObject();
        } else {
            BoxCollider* zone = Box("zone", {0, 0.5f, z}, {1, 1, 1});
            zone->isTrigger = true;
            obstacle = zone->gameObject();
        }
        auto* log = obstacle->AddComponent<Recorder>();
        Run(3);  // the ball on the floor falls asleep
        Rigidbody* bird = Ball("bird", {-6, 0.5f, z}, 0.5f);
        bird->isKinematic = true;
        for (int i = 1; i <= 60; ++i) {
            bird->transform()->SetPosition({-6 + 0.1f * static_cast<float>(i), 0.5f, z});
            Run(1.0f / 60.0f);
        }
        const std::string heard = what == Resting ? "collision bird" : "enter bird";
        EXPECT_NE(std::find(log->log.begin(), log->log.end(), heard), log->log.end());
        if (what == Resting) {
            EXPECT_GT(obstacle->transform()->position().x, 0.3f);
        }
    }
}

TEST_F(ContactTest, CollisionEnterCarriesContactsAndRelativeVelocity) {
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->gameObject()->AddComponent<Recorder>();
    Rigidbody* rb = Ball("ball", {0, 2, 0}, 0.5f, true);
    auto* ballLog = rb->gameObject()->AddComponent<Recorder>();
    Run(2);  // falls, lands and settles: one enter only

    ASSERT_EQ(ballLog->log, std::vector<std::string>{"collision floor"});
    ASSERT_EQ(floorLog->log, std::vector<std::string>{"collision ball"});
    const Collision& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.collider, floor);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f);  // out of the floor, towards the ball
    EXPECT_EQ(hit.contacts[0].otherCollider, floor);
    EXPECT_LT(hit.relativeVelocity.y, -4);  // about sqrt(2 g 1.5)

    const Collision& seen = floorLog->collisions[0];
    EXPECT_EQ(seen.rigidbody, rb);
    EXPECT_EQ(seen.gameObject, rb->gameObject());
    EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-3f);
    EXPECT_GT(seen.relativeVelocity.y, 4);
}

TEST_F(ContactTest, PairsThatEndAndBeginCarryOnlyTheirOwnContacts) {
    // A ball rests on the floor, leaves it while a second lands elsewhere, and comes back
    // down. Each landing must report its own points, none left from an earlier pair.
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* first = Ball("first", {-3, 1, 0}, 0.5f, true);
    auto* firstLog = first->gameObject()->AddComponent<Recorder>();
    Run(1.5f);
    ASSERT_EQ(firstLog->log, std::vector<std::string>{"collision floor"});

    first->SetVelocity({0, 8, 0});  // about 0.8 s up, as long down
    Rigidbody* second = Ball("second", {3, 0.75f, 0}, 0.5f, true);
    auto* secondLog = second->gameObject()->AddComponent<Recorder>();
    Run(0.5f);
    ASSERT_EQ(secondLog->log, std::vector<std::string>{"collision floor"});
    Run(2);
    ASSERT_EQ(firstLog->log, (std::vector<std::string>{"collision floor", "collision floor"}));

    const struct {
        const Collision& hit;
        Rigidbody* ball;
        float x;
    } landings[] = {{secondLog->collisions[0], second, 3}, {firstLog->collisions[1], first, -3}};
    for (const auto& l : landings) {
        SCOPED_TRACE(l.ball->gameObject()->name());
        EXPECT_EQ(l.hit.collider, floor);
        ASSERT_FALSE(l.hit.contacts.empty());
        EXPECT_LE(l.hit.contacts.size(), 4u);  // one manifold's points
        auto* sphere = l.ball->gameObject()->GetComponent<SphereCollider>();
        for (const ContactPoint& c : l.hit.contacts) {
            EXPECT_NEAR(c.point.x, l.x, 0.1f);
            EXPECT_NEAR(c.point.y, 0, 0.05f);
            EXPECT_EQ(c.thisCollider, sphere);
            EXPECT_EQ(c.otherCollider, floor);
        }
    }
}

TEST_F(ContactTest, IgnoredPairsPassThroughWithoutCallbacks) {
    BoxCollider* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* ghost = Ball("ghost", {0, 2, 0}, 0.5f, true);
    Rigidbody* solid = Ball("solid", {5, 2, 0}, 0.5f, true);
    auto* log = ghost->gameObject()->AddComponent<Recorder>();
    auto* ghostCollider = ghost->GetComponent<Collider>();
    Physics::IgnoreCollision(floor, ghostCollider);
    EXPECT_TRUE(Physics::GetIgnoreCollision(ghostCollider, floor));
    Run(1.5f);
    EXPECT_LT(ghost->transform()->position().y, -2);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
    EXPECT_TRUE(log->log.empty());

    // Two balls that already touch stop colliding the moment they are told to.
    Rigidbody* a = Ball("a", {20, 0.5f, 0}, 0.5f, true);
    Rigidbody* b = Ball("b", {20, 1.5f, 0}, 0.5f, true);
    Box("pad", {20, -0.5f, 0}, {3, 1, 3});
    Run(1);
    EXPECT_NEAR(b->transform()->position().y, 1.5f, 0.05f);
    Physics::IgnoreCollision(a->GetComponent<Collider>(), b->GetComponent<Collider>());
    Run(1);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.05f);
    Physics::IgnoreCollision(a->GetComponent<Collider>(), b->GetComponent<Collider>(), false);
    EXPECT_FALSE(
        Physics::GetIgnoreCollision(a->GetComponent<Collider>(), b->GetComponent<Collider>()));
    Run(1);  // overlapping again, they push apart
    EXPECT_GT(Vector3::Distance(a->transform()->position(), b->transform()->position()), 0.9f);
}

TEST_F(ContactTest, LayersThatDoNotMeetPassThroughWithoutCallbacks) {
    // The game's table: birds pass through birds, and meet everything else.
    ASSERT_TRUE(Layers::Load(WS_CONTENT_DIR "/layers.json"));
    const int bird = Layers::NameToLayer("Bird");
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    struct Case {
        int lowerLayer;
        bool meets;
    };
    float x = 0;
    for (Case c : {Case{bird, false}, Case{0, true}}) {
        Rigidbody* lower = Ball("lower", {x, 2, 0}, 0.5f);
        Rigidbody* upper = Ball("upper", {x, 3.2f, 0}, 0.5f, true);
        lower->isKinematic = true;
        lower->gameObject()->set_layer(c.lowerLayer);
        upper->gameObject()->set_layer(bird);
        auto* log = upper->gameObject()->AddComponent<Recorder>();
        Run(1.5f);
        // Hearing of the floor only, or of the lower ball first.
        ASSERT_FALSE(log->log.empty());
        EXPECT_EQ(log->log.front(), c.meets ? "collision lower" : "collision floor");
        EXPECT_NEAR(upper->transform()->position().y, c.meets ? 3 : 0.5f, 0.1f) << c.lowerLayer;
        x += 10;
    }
}

TEST_F(ContactTest, CallbackThatSwitchesAnObjectOffStopsItsOtherEvents) {
    // Ignoring on contact, as the birds do, and switching off in a callback must not trip
    // over the remaining events of the same step.
    class Ignorer : public Component {
    public:
        void OnCollisionEnter(const Collision& c) override {
            Physics::IgnoreCollision(c.collider, GetComponent<Collider>());
            c.gameObject->SetActive(false);
        }
    };
    Box("floor", {0, -0.5f, 0}, {20, 1, 20})->gameObject()->AddComponent<Ignorer>();
    for (int i = 0; i < 4; ++i) Ball("ball" + std::to_string(i), {i * 2.0f, 0.6f, 0}, 0.5f, true);
    Run(1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(GameObject::Find("ball" + std::to_string(i)));
}

TEST_F(ContactTest, ParticleHitsReachTheEmitterAndTheHitObject) {
    GameObject* emitter = Object("flames", {0, 0, 0});
    auto* emitterLog = emitter->AddComponent<Recorder>();
    BoxCollider* crate = Box("crate", {0, 0, 3});
    auto* crateLog = crate->gameObject()->AddComponent<Recorder>();

    RaycastHit hit;
    EXPECT_FALSE(Physics::ParticleCollision(emitter, {0, 0, 0}, {0, 0, 2}, 0, hit));
    EXPECT_TRUE(emitterLog->log.empty());
    ASSERT_TRUE(Physics::ParticleCollision(emitter, {0, 0, 1}, {0, 0, 4}, 0, hit));
    EXPECT_EQ(hit.collider, crate);
    ASSERT_TRUE(Physics::ParticleCollision(emitter, {0.7f, 0, 1}, {0.7f, 0, 4}, 0.3f, hit));
    EXPECT_EQ(emitterLog->log, (std::vector<std::string>{"particle crate", "particle crate"}));
    EXPECT_EQ(crateLog->log, (std::vector<std::string>{"particle flames", "particle flames"}));
}

// Bodies that fall from high up onto a height field placed away from the origin land on its
// own heights: on a raised block, on the low ground beside it and on a ramp, whether they
// drop gently or come down fast, and all of them report the landing.
TEST_F(ContactTest, BodiesFallingOntoAHeightFieldLandOnItsHeights) {
    constexpr int kSamples = 21;  // 20 squares of 1 m a side, from (30, 2, -10)
    auto* field = Object("field", {30, 2, -10})->AddComponent<TerrainCollider>();
    field->samplesX = field->samplesZ = kSamples;
    field->size = {20, 30, 20};
    field->heights.assign(kSamples * kSamples, 0);
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x) {
            float& h = field->heights[static_cast<size_t>(z * kSamples + x)];
            if (x >= 4 && x <= 8 && z >= 10 && z <= 14) h = 0.2f;      // a 6 m block
            if (x >= 12) h = static_cast<float>(x - 12) / 400.0f;      // a ramp up to 0.6 m
            if (x == 0 && z == kSamples - 1) h = 1;  // a 30 m spike far off: the field's
                                                     // bounds hold the whole fall
        }
    struct Case {
        const char* what;
        Vector3 over;  // where it is dropped from, 20 m up
        float fallSpeed;
        float groundY;  // world height of the land under it
    };
    const Case cases[] = {
        {"on the block", {35.5f, 22, 1.5f}, 0, 8},
        {"on the block, fast", {37, 22, 3}, 15, 8},
        {"beside the block", {40, 22, 5}, 0, 2},
        {"on the ramp", {49.6f, 22, 0}, 20, 2.57f},
    };
    std::vector<Rigidbody*> balls;
    std::vector<Recorder*> logs;
    for (const Case& c : cases) {
        Rigidbody* ball = Ball(c.what, c.over, 0.4f, true);
        ball->SetVelocity({0, -c.fallSpeed, 0});
        ball->angularDrag = 6;
        balls.push_back(ball);
        logs.push_back(ball->gameObject()->AddComponent<Recorder>());
    }
    Run(3);
    for (size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(balls[i]->transform()->position().y, cases[i].groundY + 0.4f, 0.1f);
        ASSERT_FALSE(logs[i]->log.empty());
        EXPECT_EQ(logs[i]->log.front(), "collision field");
    }
}

}  // namespace
}  // namespace ws::test
