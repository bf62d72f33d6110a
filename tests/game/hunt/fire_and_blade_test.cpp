// Birds hit by anything but a bullet: the flames of the flamethrower and the fire bottle,
// the melee strike of a blade and the chainsaw's cut all score a bird as a hit of the
// weapon, once; a blade scores only within its reach. And the fire bottle bursts into its
// blaze and shards on its first contact.
#include <ostream>
#include <string>

#include "engine/effects/effects_system.h"
#include "game/props/molotovcocktail.h"
#include "game/weapons/baseballbat.h"
#include "game/weapons/chainsaw.h"
#include "game/props/flamedamage.h"
#include "game/weapons/knife.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "tests/game/hunt/hunt_fixture.h"

namespace wstest {
namespace {

// In front of the player's camera (1.7 up, facing +z).
constexpr ws::Vector3 kNear{0, 1.7f, 1.5f};

// Counts objects named as instantiated copies, name plus "(Clone)", so a template called "Blaze"
// is never counted as a burst.
int Copies(const std::string& name) {
    int n = 0;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (go->name() == name + "(Clone)") ++n;
    });
    return n;
}

class FireAndBladeTest : public HuntTest {
protected:
    // Effects go in at construction, before a test loads its level or creates a particle system.
    FireAndBladeTest() { ws::InstallEffects(engine_); }

    ws::GameObject* Camera() const { return Object("Player/Main Camera"); }

    // A narrow jet of flame particles from `at` along +z.
    ws::ParticleSystem* Flames(ws::Vector3 at) {
        // The jet is set up fully before Play(), with playOnAwake off, so no particle leaves with
        // default settings or before flamedamage is attached. At speed 10 for 0.8 s a flame
        // travels about 8 m, so one from z 0.5 fades near z 8.5.
        ws::GameObject* go = engine_.CreateObject("Flames");
        go->transform()->SetPosition(at);
        auto* jet = go->AddComponent<ws::ParticleSystem>();
        jet->playOnAwake = false;
        jet->emissionRate = 60;
        jet->startSpeed = 10;
        jet->startLifetime = 0.8f;
        jet->shapeAngle = 2;
        jet->shapeRadius = 0.01f;
        jet->collision = true;
        jet->collidesWith = ws::Physics::kAllLayers;
        go->AddComponent<flamedamage>();
        jet->Play();
        return jet;
    }
};

TEST_F(FireAndBladeTest, FlamesScoreTheBirdTheyTouchOnceAndKeepBurningIt) {
    Load(3);
    BirdsMoving* bird = PlaceBird({0, 1.7f, 4});
    Flames({0, 1.7f, 0.5f});
    // The bird is 3.5 m from the jet, which the first flame covers in about 0.35 s; the rest of
    // the half second leaves time for the several burns asserted below.
    RunFor(0.5f);
    ASSERT_TRUE(bird->die);
    EXPECT_EQ(bird->gameObject()->tag(), "Unknown");
    EXPECT_EQ(Shots()->totalHits, 1);
    const int points = Shots()->totalhitPoints;
    EXPECT_GE(points, 10);
    EXPECT_LE(points, 49);
    // A reference to the live log, not a copy: the later size() sees burns added since, which is
    // why the earlier size is saved in `before`.
    const std::vector<float>& burns = bird->GetComponent<HitLog>()->damage;
    ASSERT_GE(burns.size(), 2u);
    for (float d : burns) EXPECT_EQ(d, flamedamage::kDamage);

    const size_t before = burns.size();
    RunFor(0.3f);
    EXPECT_GT(burns.size(), before) << "the flames still burn the falling bird";
    EXPECT_EQ(Shots()->totalHits, 1) << "but it is scored once";
    EXPECT_EQ(Shots()->totalhitPoints, points);
    EXPECT_EQ(Dog()->counterBird, 1);
}

struct ReachCase {
    float distance;
    bool scored;
};
// Found by GoogleTest through the argument's namespace, so a failing case is reported by its
// distance instead of as raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.distance << " m"; }

class BladeReachTest : public FireAndBladeTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(BladeReachTest, AStrikeScoresABirdWithinReachAndNothingBeyond) {
    const ReachCase c = GetParam();
    Load(3);
    // For the 1 m case the centre is at z 1.5, for the 3 m case at z 3.5.
    BirdsMoving* bird = PlaceBird({0, 1.7f, c.distance + 0.5f});  // its near side at `distance`
    ws::GameObject* go = engine_.CreateObject("Bat", Camera()->transform());
    auto* bat = go->AddComponent<baseballbat>();
    bat->rayfirer = Camera();
    bat->firedelay = 0.2f;
    // A frame passes after the fields are set and before the first strike; each strike then gets
    // 0.4 s, twice the firedelay.
    Frames(1);
    bat->fire();
    RunFor(0.4f);
    EXPECT_EQ(bird->die, c.scored);
    EXPECT_EQ(Shots()->totalHits, c.scored ? 1 : 0);
    EXPECT_EQ(bat->strikes, c.scored ? 1 : 0);

    bat->fire();  // a second strike finds a bird already scored
    RunFor(0.4f);
    EXPECT_EQ(Shots()->totalHits, c.scored ? 1 : 0);
}

// The two cases bracket the reach: they show that it lies between 1 m and 3 m, not its exact
// value.
INSTANTIATE_TEST_SUITE_P(Reach, BladeReachTest,
                         ::testing::Values(ReachCase{1.0f, true}, ReachCase{3.0f, false}));

TEST_F(FireAndBladeTest, TheChainsawsBladeScoresABirdItTouchesOnce) {
    Load(3);
    BirdsMoving* bird = PlaceBird(kNear);
    ws::GameObject* go = engine_.CreateObject("Chainsaw", Camera()->transform());
    auto* saw = go->AddComponent<chainsaw>();
    saw->rayfirer = Camera();
    saw->mask = ws::Physics::kAllLayers;
    ws::GameObject* blade = engine_.CreateObject("Blade", go->transform());
    // With radius 0.3 the edge spans 0.9 to 1.5 m ahead of the camera, so it reaches the centre of
    // a bird at kNear.
    blade->transform()->SetLocalPosition({0, 0, 1.2f});
    auto* edge = blade->AddComponent<ws::SphereCollider>();
    edge->isTrigger = true;
    edge->radius = 0.3f;
    saw->blade = blade;
    Frames(1);
    // Fires on each of 20 frames, as with a held trigger, so the blade has many chances to score
    // the same bird again; the count must still be 1.
    for (int i = 0; i < 20; ++i) {
        saw->fire();
        Frames(1);
    }
    EXPECT_TRUE(bird->die);
    EXPECT_EQ(Shots()->totalHits, 1);
    EXPECT_GE(bird->GetComponent<HitLog>()->damage.size(), 1u);
}

TEST_F(FireAndBladeTest, TheFireBottleBurstsIntoItsBlazeAndShardsOnItsFirstContact) {
    Load(3);
    // The templates live in the prefab scene, apart from the level, so only the copy made by
    // Instantiate falls and breaks.
    ws::SceneData& library = engine_.prefabScene();
    ws::GameObject* blaze = engine_.CreateObject("Blaze", nullptr, &library);
    ws::GameObject* shards = engine_.CreateObject("Shards", nullptr, &library);
    ws::GameObject* templ = engine_.CreateObject("Bottle", nullptr, &library);
    templ->AddComponent<ws::SphereCollider>()->radius = 0.06f;
    templ->AddComponent<ws::Rigidbody>()->mass = 0.6f;
    auto* fire = templ->AddComponent<molotovcocktail>();
    fire->explosion = blaze;
    fire->brokenmodel = shards;
    PlaceBox("Crate", "wood", {0, 0, 6});  // its top at 1

    // The Ref turns false once the bottle is destroyed, which is how the test sees it break. The
    // bottle has to fall 1.44 m, from 2.5 to 1.06, so it is still in the air after 0.2 s.
    ws::Ref<ws::GameObject> bottle(ws::Instantiate(templ, {0, 2.5f, 6}, ws::Quaternion::identity()));
    RunFor(0.2f);
    ASSERT_TRUE(bottle);
    EXPECT_EQ(Copies("Blaze"), 0) << "nothing bursts in the air";
    for (int i = 0; i < 120 && bottle; ++i) Frames(1);
    ASSERT_FALSE(bottle) << "it broke";
    EXPECT_EQ(Copies("Blaze"), 1);
    EXPECT_EQ(Copies("Shards"), 1);
    ws::Vector3 at;
    ws::ForEachObject([&](ws::GameObject* o) {
        if (o->name() == "Blaze(Clone)") at = o->transform()->position();
    });
    // The crate's top at 1 plus the bottle's radius of 0.06 gives the height of its centre at
    // contact.
    EXPECT_NEAR(at.y, 1.06f, 0.1f) << "where it struck the crate";
    // More time passes to show that the burst isn't repeated after the first contact.
    RunFor(0.5f);
    EXPECT_EQ(Copies("Blaze"), 1);
}

}  // namespace
}  // namespace wstest
