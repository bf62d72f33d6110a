// The melee and fire weapons in the player's hand: the knife's strike a moment into the
// swing and only within reach, its hand styles on "Aim", the chainsaw cutting while fire is
// held, the flamethrower's flames and fuel, and the fire bottle thrown at the end of its
// throw, with no grenade from that hand.
#include <functional>
#include <ostream>
#include <string>

#include "game/weapons/baseballbat.h"
#include "game/weapons/chainsaw.h"
#include "game/weapons/flamethrower.h"
#include "game/weapons/flashlight.h"
#include "game/weapons/knife.h"
#include "game/weapons/molotov.h"
#include "platform/effects.h"
#include "platform/light.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "tests/game/player/player_fixture.h"

namespace wstest {
namespace {

// Puts one extra weapon in the hand per test, works it through scripted buttons and checks its
// timing, ammunition and the damage its target logs. Each weapon is built in a tweak that runs
// during the load, after the five guns, so it takes index 5 both in the inventory and in `guns`.
// LoadWithWeapon returns once that weapon is active and has had a frame, and only then are targets
// placed or buttons pressed. Times are written in seconds with a few frames of slack, because the
// rig advances in steps of a sixtieth.
constexpr int kFirstAdded = 5;  // after the rig's five guns
constexpr float kSwing = 0.45f;
constexpr float kDelay = 0.2f;

class MeleeTest : public PlayerTest {
protected:
    // Valid only after the load, since the tweak is what adds entry 5 to `guns`.
    knife* Knife() { return guns[kFirstAdded]->GetComponent<knife>(); }

    void LoadKnife() {
        LoadWithWeapon(kFirstAdded, [this] {
            knife* k = AddWeapon<knife>("Knife");
            // One clip per hand style, under different names, so that a test can tell from the
            // playing clip which style swung.
            k->attackAnims = {TestClip("SlashA", kSwing)};
            k->attackAnimsB = {TestClip("StabB", kSwing)};
            k->firedelay = kDelay;
        });
    }
    // A box carrying a damage log, straight ahead of the camera (1.75 up, facing +z).
    DamageLog* Target(float distance) {
        // The box is 0.5 deep, so its centre goes 0.25 beyond the asked distance to put the near
        // face there: 1.2 gives a centre at 1.45 and a face at 1.2.
        ws::GameObject* box = Box("Target", {0, 1.75f, distance + 0.25f}, {1, 1, 0.5f});
        return box->AddComponent<DamageLog>();
    }
};

struct ReachCase {
    float distance;
    bool struck;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.distance << " m"; }

class KnifeReachTest : public MeleeTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(KnifeReachTest, TheStrikeLandsAfterItsDelayAndOnlyWithinReach) {
    const ReachCase c = GetParam();
    LoadKnife();
    DamageLog* target = Target(c.distance);
    input_->PressButton("Fire1");
    Frames(1);
    ASSERT_TRUE(guns[kFirstAdded]->GetComponent<ws::Animation>()->IsPlaying("SlashA"));
    // 0.2 - 3/60 is 0.15 s, or 9 frames. With the frame that began the swing that makes 10 frames,
    // about 0.167 s, still short of the delay.
    RunFor(kDelay - 3 * kDt);
    EXPECT_TRUE(target->received.empty()) << "nothing is struck before the delay";
    // Runs well past the delay and to the end of the swing, so a second strike from the same swing
    // would show up in the count.
    RunFor(kSwing);
    if (c.struck) {
        ASSERT_EQ(target->received.size(), 1u);
        EXPECT_EQ(target->received[0], 50);
    } else {
        EXPECT_TRUE(target->received.empty());
    }
    EXPECT_EQ(Knife()->strikes, c.struck ? 1 : 0);
    EXPECT_EQ(Knife()->currentammo, 20) << "a blade uses no ammunition";
}

INSTANTIATE_TEST_SUITE_P(Reach, KnifeReachTest,
                         ::testing::Values(ReachCase{1.2f, true}, ReachCase{2.6f, false}));

TEST_F(MeleeTest, EachAimPressChangesTheKnifesHandStyleAndItsSwings) {
    LoadKnife();
    knife* k = Knife();
    ws::Animation* clips = guns[kFirstAdded]->GetComponent<ws::Animation>();
    ASSERT_TRUE(k->isA);

    input_->HoldButton("Aim");
    // Ten frames with the button down would bring the style back to where it began if each frame
    // changed it, so the false below proves a single change.
    Frames(10);
    EXPECT_FALSE(k->isA) << "held, it changes once";
    input_->ReleaseButton("Aim");
    input_->PressButton("Fire1");
    Frames(1);
    EXPECT_TRUE(clips->IsPlaying("StabB"));
    // The first swing has to be over before the next press, or the knife could still be busy with
    // it.
    RunFor(kSwing + 0.1f);

    input_->PressButton("Aim");
    Frames(2);
    EXPECT_TRUE(k->isA);
    input_->PressButton("Fire1");
    Frames(1);
    EXPECT_TRUE(clips->IsPlaying("SlashA"));
}

TEST_F(MeleeTest, TheChainsawCutsEveryFrameWhileFireIsHeldAndStopsWhenLetGo) {
    LoadWithWeapon(kFirstAdded, [this] {
        chainsaw* saw = AddWeapon<chainsaw>("Chainsaw");
        ws::GameObject* blade = Part("Blade", saw->transform());
        blade->transform()->SetLocalPosition({0, 0, 0.6f});
        auto* edge = blade->AddComponent<ws::SphereCollider>();
        edge->isTrigger = true;
        edge->radius = 0.3f;
        saw->blade = blade;
        // Bit 0 alone, which leaves out the player's own layer 10.
        saw->mask = ws::LayerMask{1u};  // Default: the target
    });
    auto* saw = guns[kFirstAdded]->GetComponent<chainsaw>();
    // The blade sits 0.6 ahead of the model's normal place; the box overlaps it.
    const ws::Vector3 edge = saw->blade->transform()->position();
    // The box's near face is 0.4 - 0.25 = 0.15 ahead of the blade's centre, inside its radius of
    // 0.3. The position is read after the load, once the weapon is in the hand.
    DamageLog* target = Box("Log", edge + ws::Vector3{0, 0, 0.4f}, {0.5f, 0.5f, 0.5f})
                            ->AddComponent<DamageLog>();
    Frames(2);
    EXPECT_TRUE(target->received.empty()) << "idle, the chain does not cut";

    input_->HoldButton("Fire1");
    Frames(30);
    input_->ReleaseButton("Fire1");
    EXPECT_EQ(target->received.size(), 30u);
    float total = 0;
    for (float d : target->received) total += d;
    // Each frame deals 50 / 60, about 0.83, so thirty frames add up to 25; the tolerance covers
    // the rounding of the float sum.
    EXPECT_NEAR(total, 50 * 30 * kDt, 1e-3) << "damage a second times the time held";
    const float panning = saw->panning;
    EXPECT_GT(panning, 0) << "the chain ran";
    Frames(10);
    EXPECT_EQ(target->received.size(), 30u);
    EXPECT_EQ(saw->panning, panning) << "let go, the chain stops";
}

TEST_F(MeleeTest, TheFlamethrowerBurnsWhileHeldAndRefillsItsTankWhenEmpty) {
    // Filled in by the tweak, because the objects do not exist until the scene is built; the
    // lambda captures by reference for that reason.
    ws::ParticleSystem* flames = nullptr;
    ws::Light* light = nullptr;
    LoadWithWeapon(kFirstAdded, [&] {
        flamethrower* f = AddWeapon<flamethrower>("Flamethrower");
        ws::GameObject* emitter = Part("Flames", f->transform());
        flames = emitter->AddComponent<ws::ParticleSystem>();
        flames->playOnAwake = false;
        ws::GameObject* glow = Part("Light", f->transform());
        light = glow->AddComponent<ws::Light>();
        // Starts dark, so the active light seen later must have been switched on by the weapon.
        glow->SetActive(false);
        f->flames = flames;
        f->flamelight = light;
        f->reloadAnim = TestClip("Refill", 1.0f);
    });
    auto* f = guns[kFirstAdded]->GetComponent<flamethrower>();
    input_->HoldButton("Fire1");
    RunFor(1.0f);
    EXPECT_TRUE(flames->isEmitting());
    EXPECT_TRUE(light->gameObject()->activeSelf());
    // A full tank of 40 less ten units in one second leaves 30.
    EXPECT_NEAR(f->currentammo, 30, 1) << "a unit of fuel each tenth of a second";
    input_->ReleaseButton("Fire1");
    Frames(1);
    EXPECT_FALSE(flames->isEmitting());
    EXPECT_FALSE(light->gameObject()->activeSelf());

    input_->HoldButton("Fire1");
    // The remaining 30 units last about 3 s, so 4 s is enough to run dry.
    ASSERT_TRUE(RunUntil([&] { return f->isreloading; }, 4.0f));
    EXPECT_FALSE(flames->isEmitting()) << "an empty tank puts the flames out";
    ASSERT_TRUE(RunUntil([&] { return !f->isreloading; }, 2.0f));
    // Fire is still held here, so the tank reads exactly 40 only because the wait ended on the
    // very frame the refill did.
    EXPECT_EQ(f->currentammo, 40);
    EXPECT_EQ(f->ammo, 160);
}

TEST_F(MeleeTest, TheFireBottleLeavesTheHandLateInTheThrowAndThatHandThrowsNoGrenade) {
    ws::GameObject* bottle = nullptr;
    LoadWithWeapon(kFirstAdded, [&] {
        molotov* m = AddWeapon<molotov>("Molotov");
        ws::SceneData& library = engine_.prefabScene();
        // Created in the prefab library and not in the scene being built, so the bottle is a
        // template to copy and never lies in the level itself.
        bottle = engine_.CreateObject("Bottle", nullptr, &library);
        bottle->AddComponent<ws::SphereCollider>()->radius = 0.06f;
        bottle->AddComponent<ws::Rigidbody>()->mass = 0.6f;
        m->projectile = bottle;
        m->projectilePos = Part("ThrowPos", m->transform())->transform();
        m->fireAnim = TestClip("Throw", 0.88f);  // 0.8 s at the firing speed
        m->reloadAnim = TestClip("Light", 0.5f);
    });
    auto* m = guns[kFirstAdded]->GetComponent<molotov>();
    const int grenades = Inventory()->grenade;
    input_->PressButton("ThrowGrenade");
    Frames(3);
    EXPECT_EQ(Inventory()->grenade, grenades);
    EXPECT_FALSE(grenadeArm->activeSelf());

    input_->PressButton("Fire1");
    Frames(1);
    EXPECT_EQ(m->currentammo, 0);
    // releaseAt is a fraction of the 0.8 s throw. One frame has already run, so this stops about
    // two frames short of the release, and the six frames below carry it about four past.
    RunFor(0.8f * m->releaseAt - 3 * kDt);
    EXPECT_FALSE(m->thrown) << "still in the hand";
    RunFor(6 * kDt);
    ASSERT_TRUE(m->thrown);
    auto* body = m->thrown->GetComponent<ws::Rigidbody>();
    // The rig faces +z, so a forward throw shows in z.
    EXPECT_GT(body->velocity().z, 1) << "thrown forwards";
    ASSERT_TRUE(RunUntil([&] { return m->currentammo == 1; }, 2.0f)) << "the next one is lit";
    EXPECT_EQ(m->ammo, 4);
}

}  // namespace
}  // namespace wstest
