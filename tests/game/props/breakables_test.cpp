// Barrels, crates and lanterns: worn down by "Damage", broken on the frame after their hit
// points reach 0, each leaving its copy once; and shots at them never score.
#include <string>

#include "game/hunt/raycastfire.h"
#include "game/props/breakablelight.h"
#include "game/props/crate.h"
#include "game/props/explosive.h"
#include "game/props/playrandomsound.h"
#include "game/weapons/explosionForce.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "tests/game/props/props_fixture.h"

namespace wstest {
namespace {

// Places props in a running level, wears them down by sending "Damage" or by shooting, steps
// frames, then looks at what is left among the scene's root objects. A parameterised test takes
// each kind through the same break from the row below; the plain tests cover blasts, flung bodies,
// scoring and sound. Damage only shows its result after frames have run, so each check follows a
// step.
struct Breakable {
    const char* prefab;
    float hitpoints;
    const char* leaves;  // the name of what takes its place
};

class BreakTest : public PropsTest, public ::testing::WithParamInterface<Breakable> {};

// Matches by prefix, so a root whose name carries a suffix after the prefab's name still counts.
// Only roots are looked at, not their children.
int Named(const std::vector<ws::GameObject*>& roots, const std::string& name) {
    int n = 0;
    for (ws::GameObject* r : roots)
        if (r->name().rfind(name, 0) == 0) ++n;
    return n;
}

TEST_P(BreakTest, BreaksOnTheHitThatReachesZeroAndLeavesOneCopy) {
    const Breakable& b = GetParam();
    Load("Range");
    ws::GameObject* prop = Place(b.prefab, {20, 0.02f, -10});
    // The raw pointer can't tell that its object is gone; this reference turns false once the prop
    // is destroyed.
    ws::Ref<ws::GameObject> live(prop);
    Frames(2);
    // A crate of 100 gives 2, so one hit is sent before the survival check; a lantern of 50 gives
    // 1, so the loop sends none and its first hit breaks it.
    const int hits = static_cast<int>(b.hitpoints / 50);
    for (int i = 0; i < hits - 1; ++i) prop->SendMessageUpwards("Damage", 50.0f);
    Frames(3);
    ASSERT_TRUE(live) << "survives " << hits - 1 << " hits of 50";
    EXPECT_EQ(Named(RootsNow(), b.leaves), 0);

    prop->SendMessageUpwards("Damage", 50.0f);
    Frames(1);  // broken in that frame's update, gone at its end
    EXPECT_FALSE(live);
    EXPECT_EQ(Named(RootsNow(), b.leaves), 1);
    // Further frames would show a second copy if the break ran again.
    Frames(10);
    EXPECT_EQ(Named(RootsNow(), b.leaves), 1);
}

// The prefab name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Props, BreakTest,
                         ::testing::Values(Breakable{"Crate", 100, "CrateDebris"},
                                           Breakable{"ExplosiveBarrel", 100, "BarrelWreck"},
                                           Breakable{"Lantern", 50, "LanternBroken"}),
                         [](const auto& info) { return std::string(info.param.prefab); });

TEST_F(PropsTest, ABarrelGoesUpOnceThoughItsOwnBlastHitsItAgain) {
    Load("Range");
    ws::GameObject* barrel = Place("ExplosiveBarrel", {20, 0.02f, -10});
    Frames(2);
    // Damaged far past 0 in one frame, and again by the blast it makes.
    for (int i = 0; i < 5; ++i) barrel->SendMessageUpwards("Damage", 50.0f);
    Frames(2);
    EXPECT_EQ(CountWith<explosionForce>(), 1);
    EXPECT_EQ(Named(RootsNow(), "BarrelWreck"), 1);
}

TEST_F(PropsTest, ABlastSetsOffTheBarrelNextToIt) {
    Load("Range");
    ws::Ref<ws::GameObject> first(Find("Props/Barrel1")), second(Find("Props/Barrel2"));
    ASSERT_TRUE(first && second);
    Frames(2);
    first->SendMessageUpwards("Damage", 100.0f);
    Frames(3);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);  // 150 from the blast
    EXPECT_EQ(CountWith<explosionForce>(), 2);
}

TEST_F(PropsTest, ABreakingCrateThrowsTheLooseBodiesAroundIt) {
    Load("Range");
    ws::GameObject* c = Place("Crate", {20, 0.02f, -10});
    // The pickup stands 1.2 units along +x from the crate, so a push away from the crate gives a
    // positive x velocity.
    ws::GameObject* can = Place("AmmoPickup", {21.2f, 0.02f, -10});
    // The pickup has to come to rest first, or its own settling could pass for the crate's push.
    Frames(30);
    auto* body = can->GetComponent<ws::Rigidbody>();
    ASSERT_LT(body->velocity().magnitude(), 0.1f);
    c->SendMessageUpwards("Damage", 100.0f);
    Frames(2);
    EXPECT_GT(body->velocity().x, 0.1f);  // away from the crate, and up
    EXPECT_GT(body->velocity().y, 0.0f);
}

TEST_F(PropsTest, ShotsAtPropsBreakThemAndScoreNothing) {
    Load("Level2");
    ws::Prefs::SetInt("TotalCoins", 500);
    ws::Ref<ws::GameObject> barrel(Find("Props/Barrel1")), lantern(Find("Props/Lantern1"));
    RunFor(1);
    // Set after the level has run for a second, because the weapon in hand writes its own damage
    // here as it is readied. At 50, the barrel's 100 points take exactly two shots.
    raycastfire::instance->damage = 50;
    const ws::Vector3 barrelAt = barrel->transform()->position() + ws::Vector3(0, 0.45f, 0);
    ShootAt(barrelAt);
    Frames(1);
    ASSERT_TRUE(barrel) << "a crate survives one shot of 50; so does a barrel";
    ShootAt(barrelAt);
    Frames(2);
    EXPECT_FALSE(barrel);
    ShootAt(Find("Props/Lantern1/Lamp")->transform()->position());
    Frames(2);
    EXPECT_FALSE(lantern);

    raycastfire* shots = raycastfire::instance.get();
    EXPECT_EQ(shots->totalHits, 0);
    EXPECT_EQ(shots->totalhitPoints, 0);
    // Starting from 500 rather than zero lets a loss show as well as a gain.
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), 500);
}

TEST_F(PropsTest, ABrokenCratePlaysOneOfItsSplinterTakes) {
    Load("Range");
    ws::GameObject* c = Place("Crate", {20, 0.02f, -10});
    Frames(2);
    c->SendMessageUpwards("Damage", 100.0f);
    Frames(2);
    ws::GameObject* debris = nullptr;
    for (ws::GameObject* r : RootsNow())
        if (r->GetComponent<playrandomsound>() && r->name().rfind("CrateDebris", 0) == 0) debris = r;
    ASSERT_NE(debris, nullptr);
    EXPECT_TRUE(debris->GetComponent<ws::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace wstest
