// The firearm: rate of fire and the reload on the last shot, the reload command, the view
// kick, running, grenades and melee strikes, explosions, and the tutorial's reload step.
#include <algorithm>
#include <sstream>
#include <string>
#include <cmath>
#include <ostream>

#include "game/level/GameManager.h"
#include "game/weapons/explosionForce.h"
#include "game/props/grenade.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "tests/game/player/player_fixture.h"

namespace wstest {
namespace {

class FirearmTest : public PlayerTest {};

// The frame counts assume the fixture's step of 60 frames a second: gun 0's 6 frames are 0.1 s,
// which times 1.1 makes a firing clip of about 0.11 s.
struct RateCase {
    int gun;
    int framesPerShot;  // firing clip length over 1.1, in frames
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << "gun " << c.gun; }

class RateOfFireTest : public PlayerTest, public ::testing::WithParamInterface<RateCase> {};

// Fire stays held for the whole run while the loop notes the frame of each event; the checks
// afterwards compare distances between those frames, so the first shot's own delay does not
// matter.
TEST_P(RateOfFireTest, HoldingFireEmptiesTheMagazineAtTheClipsRateAndReloadsAfterTheLastShot) {
    const RateCase c = GetParam();
    LoadWithGun(c.gun);
    genericShooter* gun = Gun(c.gun);
    ASSERT_EQ(gun->currentammo, 20);
    ASSERT_EQ(gun->ammo, genericShooter::kEndlessReserve);

    input_->HoldButton("Fire1");
    std::vector<int> shots;
    // -1 means not seen yet. The guards in the loop let each of these be set once, so they keep
    // the first frame of their event.
    int reloadStart = -1, refilled = -1, reloadEnd = -1, firstAfter = -1;
    int last = gun->currentammo;
    // The limit is 1200 frames, or 20 s, so a gun that never fires again ends the loop with
    // firstAfter still -1 and fails the checks. The slowest case needs about 600 frames for its 20
    // shots, plus the reload.
    for (int frame = 0; frame < 60 * 20 && firstAfter < 0; ++frame) {
        Frames(1);
        // A falling count is a shot; the refill raises the count and is not mistaken for one. A
        // shot fired during the reload would still go into shots and break the count of 20 below.
        if (gun->currentammo < last)
            (reloadEnd < 0 ? shots.push_back(frame) : void(firstAfter = frame));
        if (gun->isreloading && reloadStart < 0) reloadStart = frame;
        // The magazine also holds 20 before the first shot, so the refill is looked for only once
        // the reload has begun. The end of the reload needs the same condition, as isreloading is
        // false at the start too.
        if (reloadStart >= 0 && refilled < 0 && gun->currentammo == 20) refilled = frame;
        if (reloadStart >= 0 && reloadEnd < 0 && !gun->isreloading) reloadEnd = frame;
        last = gun->currentammo;
    }
    // This must stop the test on a wrong count, because shots.back() below may not be called on an
    // empty vector.
    ASSERT_EQ(shots.size(), 20u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_EQ(shots[i] - shots[i - 1], c.framesPerShot)
            << "between shots " << i << " and " << i + 1;
    // The last shot asks for the reload; it starts once its firing clip has played out.
    EXPECT_EQ(reloadStart - shots.back(), c.framesPerShot);
    const float reload = kGuns[c.gun].reloadClip;
    // The rounds arrive halfway through the reload clip, not at its end. Events are seen only at
    // whole frames, hence the tolerance of two frames.
    EXPECT_NEAR((refilled - reloadStart) * kDt, reload / 2, 2 * kDt);
    EXPECT_NEAR((reloadEnd - reloadStart) * kDt, reload, 2 * kDt);
    EXPECT_GE(firstAfter, reloadEnd) << "nothing fires during the reload";
    // The shot that ended the loop came out of the new magazine, so the reserve has paid for one
    // refill of 20 and nothing more.
    EXPECT_EQ(gun->ammo, genericShooter::kEndlessReserve - 20);
    // The inventory keeps its own reserve count for each gun, and it has to follow the gun's.
    EXPECT_EQ(Inventory()->WeaponsAmmo[static_cast<size_t>(c.gun)],
              genericShooter::kEndlessReserve - 20);
}

INSTANTIATE_TEST_SUITE_P(Guns, RateOfFireTest,
                         ::testing::Values(RateCase{0, 6}, RateCase{1, 30}, RateCase{3, 18}));

// reserveAfter and readout describe the state after the time of a whole reload has passed, whether
// or not one took place.
struct ReloadCase {
    int shotsFirst;
    bool reloads;
    int reserveAfter;
    const char* readout;
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.shotsFirst << " shots first"; }

class ReloadCommandTest : public PlayerTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadCommandTest, RefillsOnlyAMagazineThatIsNotFull) {
    const ReloadCase c = GetParam();
    LoadWithGun(0);
    genericShooter* gun = Gun(0);
    const int target = 20 - c.shotsFirst;
    if (c.shotsFirst > 0) {
        input_->HoldButton("Fire1");
        // Gun 0 fires every 6 frames, so 15 shots take about 1.5 s of the 5 allowed. Letting go as
        // soon as the count reaches 5 leaves no time for a sixteenth shot.
        ASSERT_TRUE(RunUntil([&] { return gun->currentammo == target; }, 5));
        input_->ReleaseButton("Fire1");
    }
    RunFor(0.3f);  // the last firing clip plays out
    ASSERT_EQ(gun->currentammo, target);

    input_->PressButton("Reload");
    Frames(1);
    EXPECT_EQ(gun->isreloading, c.reloads);
    EXPECT_EQ(guns[0]->transform()->Find("Magazine")->gameObject()->activeSelf(), !c.reloads)
        << "the magazine is out during the first half of the reload";
    // During a reload the player can neither change weapon nor climb; both flags have to come
    // back, or the player would stay locked out.
    EXPECT_EQ(Inventory()->canswitch, !c.reloads);
    EXPECT_EQ(Body()->canclimb, !c.reloads);
    RunFor(kGuns[0].reloadClip + 0.1f);
    EXPECT_FALSE(gun->isreloading);
    EXPECT_EQ(gun->currentammo, 20);
    // A reload costs the reserve a full 20, whatever was left in the magazine: after 15 shots the
    // 5 remaining rounds are lost, and 1000000 becomes 999980, not 999985.
    EXPECT_EQ(gun->ammo, c.reserveAfter);
    EXPECT_EQ(ammoText->text, c.readout);
    EXPECT_TRUE(Inventory()->canswitch);
}

INSTANTIATE_TEST_SUITE_P(Table, ReloadCommandTest,
                         ::testing::Values(ReloadCase{0, false, 1000000, "20 / 1000000"},
                                           ReloadCase{15, true, 999980, "20 / 999980"}));

TEST_F(FirearmTest, AShotFlashesTheMuzzleAndEjectsACase) {
    LoadWithGun(0);
    ws::GameObject* flash = guns[0]->transform()->Find("Flash")->gameObject();
    auto* smoke =
        guns[0]->transform()->Find("Smoke")->gameObject()->GetComponent<ws::ParticleSystem>();
    input_->PressButton("Fire1");
    Frames(1);
    ASSERT_EQ(Gun(0)->currentammo, 19);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(smoke->particleCount(), 1);
    RunFor(0.1f);
    EXPECT_FALSE(flash->activeSelf()) << "the flash lasts 0.05 s";
    std::vector<ws::GameObject*> cases;
    // The ejected case is a copy of a prefab, so it is found by the name the engine gives to
    // copies. Exactly one may exist after one shot.
    ws::ForEachObject([&](ws::GameObject* go) {
        if (go->name() == "Shell(Clone)") cases.push_back(go);
    });
    ASSERT_EQ(cases.size(), 1u);
    // The vertical speed is left out of the sum below, since gravity alone would give the case
    // some within 0.1 s.
    const ws::Vector3 v = cases[0]->GetComponent<ws::Rigidbody>()->velocity();
    EXPECT_GT(std::hypot(v.x, v.z), 5.0f) << "pushed sideways out of the gun, not just falling";
}

// What holds a trigger press back, and for how long: a press that begins on a button or
// while a panel is up fires nothing, even once the panel has gone, until it is let go.
enum class HeldBack { Paused, GameOver, MouseOnAButton };
void PrintTo(HeldBack c, std::ostream* os) {
    *os << (c == HeldBack::Paused ? "Paused" : c == HeldBack::GameOver ? "GameOver" : "MouseOnAButton");
}

class HeldBackTest : public PlayerTest, public ::testing::WithParamInterface<HeldBack> {
protected:
    // A button in the middle of the screen, with the mouse free of the view.
    void PressAButton() {
        Look()->stop = Turn()->stop = true;
        ws::GameObject* go = engine_.CreateObject("Next", ws::GameObject::Find("Canvas")->transform());
        go->AddComponent<ws::RectTransform>()->sizeDelta = {300, 100};
        go->AddComponent<ws::Image>();
        go->AddComponent<ws::Button>();
        Frames(1);  // the view lets the mouse go
        input_->PointerDown({960, 540});
    }
    // The two flags are static and outlive a test's objects, so whoever sets them must also clear
    // them. Letting the button go does not restart the view: Look and Turn stay stopped, and the
    // last press of the test still has to fire.
    void HoldBack(bool on) {
        switch (GetParam()) {
            case HeldBack::Paused: GameManager::GamePaused = on; break;
            case HeldBack::GameOver: GameManager::GameOver = on; break;
            case HeldBack::MouseOnAButton:
                // The same press is "Fire1", as the mouse's left button is.
                if (on)
                    PressAButton();
                else
                    input_->PointerUp({960, 540});
                break;
        }
    }
};

// The button is held across both waits without a break, so the second check tests the press itself
// and not the state of the game at that moment.
TEST_P(HeldBackTest, APressThatBeginsHeldBackFiresNothingUntilLetGo) {
    LoadWithGun(0);
    Frames(1);
    HoldBack(true);
    input_->HoldButton("Fire1");
    RunFor(0.5f);
    EXPECT_EQ(Gun(0)->currentammo, 20) << "fired while held back";
    HoldBack(false);
    RunFor(0.5f);
    EXPECT_EQ(Gun(0)->currentammo, 20) << "the same press fired once nothing held it back";
    input_->ReleaseButton("Fire1");
    // The gun needs frames in which the button is up, or the next press would look like the old
    // one going on.
    Frames(2);
    input_->PressButton("Fire1");
    Frames(1);
    EXPECT_EQ(Gun(0)->currentammo, 19) << "a new press fires";
}

INSTANTIATE_TEST_SUITE_P(Causes, HeldBackTest,
                         ::testing::Values(HeldBack::Paused, HeldBack::GameOver,
                                           HeldBack::MouseOnAButton),
                         [](const auto& info) {
                             // The printed value becomes part of the test's name, where googletest
                             // accepts only letters, digits and underscores; PrintTo must not
                             // write spaces for this type.
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// The Resume button stays on the canvas under the same point throughout. What changes is who holds
// the mouse, and that decides whether a press there belongs to the button or to the gun.
TEST_F(FirearmTest, APressOfTheLockedMouseIsTheGunsEvenAfterAClickOnAButton) {
    LoadWithGun(0);
    Look()->stop = Turn()->stop = true;
    ws::GameObject* go = engine_.CreateObject("Resume", ws::GameObject::Find("Canvas")->transform());
    go->AddComponent<ws::RectTransform>()->sizeDelta = {300, 100};
    go->AddComponent<ws::Image>();
    go->AddComponent<ws::Button>();
    Frames(1);
    input_->Click({960, 540});
    Frames(3);
    // Back in play the view holds the mouse again; a press there is a shot.
    Look()->stop = Turn()->stop = false;
    // The view needs to run before the press to take the mouse back; pressed too early, the
    // pointer would still count as being on the button.
    Frames(2);
    // The left mouse button arrives both as a pointer press and as "Fire1", so the test sends
    // both. Two frames are too few for a second shot at 6 frames a shot, hence exactly 19.
    input_->PointerDown({960, 540});
    input_->HoldButton("Fire1");
    Frames(2);
    EXPECT_EQ(Gun(0)->currentammo, 19);
}

TEST_F(FirearmTest, WithTheReserveGoneAnEmptyMagazineOnlyClicks) {
    LoadWithGun(0);
    genericShooter* gun = Gun(0);
    // The clip is 4410 samples at 44100 a second, or 0.1 s. A single click would be long over at
    // the check 1.5 s after the last round, so the sound must come again while fire is held.
    gun->emptySound = ws::AudioClip::Create("click", std::vector<float>(4410, 0.1f), 1, 44100);
    // The message sets the reserve to 0 but leaves the 20 rounds in the magazine, which the held
    // trigger then fires off.
    guns[0]->BroadcastMessage("pickAmmo", 0);  // as the inventory passes a count on
    input_->HoldButton("Fire1");
    ASSERT_TRUE(RunUntil([&] { return gun->currentammo == 0; }, 5));
    RunFor(1.5f);
    EXPECT_FALSE(gun->isreloading);
    EXPECT_FALSE(gun->canreload);
    EXPECT_FALSE(gun->canfire);
    EXPECT_EQ(gun->currentammo, 0);
    EXPECT_TRUE(gun->myAudioSource->isPlaying()) << "the empty click";
    input_->PressButton("Reload");
    RunFor(1.5f);
    EXPECT_EQ(gun->currentammo, 0);
}

TEST_F(FirearmTest, AShotKicksThePitchUpAndTheViewStaysThere) {
    LoadWithGun(0);
    input_->HoldButton("Aim");  // no idle sway to blur the kick
    Frames(2);
    const float before = Look()->rotationY;
    input_->PressButton("Fire1");
    Frames(1);
    ASSERT_EQ(Gun(0)->currentammo, 19);
    // 100 / 60 is about 1.67 degrees, the same kick that the frame time test below writes as 5 *
    // kKickPerRecoil.
    EXPECT_NEAR(Look()->rotationY - before, 100.0f / 60.0f, 1e-4f);
    const float kicked = Look()->rotationY;
    RunFor(1);
    EXPECT_FLOAT_EQ(Look()->rotationY, kicked) << "the view stays until the player pulls down";
}

// A kick is one event: a slow frame must not multiply it. At a third of a second a frame (the
// longest step the engine takes) a shot once threw the view 33 degrees up.
class KickAtFrameTimeTest : public PlayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(KickAtFrameTimeTest, AShotAndAHitKickTheViewAlikeAtAnyFrameRate) {
    const float dt = GetParam();
    LoadWithGun(0);
    input_->HoldButton("Aim");  // no idle sway to blur the kick
    Frames(2);
    float before = Look()->rotationY;
    input_->PressButton("Fire1");
    // Only the step that takes the shot has the tested length; the frames before it are ordinary
    // ones. A kick scaled by frame time would pass at 1/60 s and come out twenty times as large at
    // 1/3 s.
    engine_.Step(dt);
    ASSERT_EQ(Gun(0)->currentammo, 19);
    EXPECT_NEAR(Look()->rotationY - before, 5 * camerarotate::kKickPerRecoil, 1e-4f) << "shot";

    // The angle is read again because the shot's kick stays in the view; the hit is measured from
    // there and is twice as strong, 10 recoil against 5.
    before = Look()->rotationY;
    player->SendMessage("Damage", 30.0f);
    engine_.Step(dt);
    EXPECT_NEAR(Look()->rotationY - before, 10 * camerarotate::kKickPerRecoil, 1e-4f) << "hit";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, KickAtFrameTimeTest,
                         ::testing::Values(1.0f / 60.0f, 1.0f / 12.0f, 1.0f / 3.0f));

TEST_F(FirearmTest, RunningBlocksFireAndTiltsTheModel) {
    LoadWithGun(0);
    genericShooter* gun = Gun(0);
    player->AddComponent<Walker>()->speed = 2;
    input_->HoldButton("Fire2");
    Frames(2);
    ASSERT_TRUE(Body()->running);
    input_->HoldButton("Fire1");
    // Three seconds would be enough for 30 shots at gun 0's rate, more than the whole magazine, so
    // a full count shows that running held them all back.
    RunFor(3);
    EXPECT_EQ(gun->currentammo, 20);
    EXPECT_FALSE(gun->canfire);
    EXPECT_NEAR(guns[0]->transform()->localEulerAngles().x, gun->runXrotation, 0.5f);
    EXPECT_NEAR(guns[0]->transform()->localPosition().magnitude(), 0, 1e-3f) << "at the run pose";

    input_->ReleaseButton("Fire2");
    // Fire1 has been down since the run. Unlike a press begun during a pause or on a button, it
    // fires without being let go first.
    RunFor(0.5f);
    EXPECT_LT(gun->currentammo, 20) << "walking, it fires again";
}

TEST_F(FirearmTest, TwoGrenadePressesWithinASecondThrowOne) {
    LoadWithGun(0);
    RunFor(1);  // no throw in a level's first second
    genericShooter* gun = Gun(0);
    input_->PressButton("ThrowGrenade");
    Frames(1);
    EXPECT_TRUE(grenadeArm->activeSelf());
    EXPECT_TRUE(gun->retract);
    // The count drops in the frame of the press, before the arm has finished its throw.
    EXPECT_EQ(Inventory()->grenade, 9);
    RunFor(0.5f);
    input_->PressButton("ThrowGrenade");
    // This brings the time since the first press to about 1.1 s, past the one-second limit, so the
    // third press below counts. The ignored second press must not have started a throw of its own.
    RunFor(0.6f);
    EXPECT_EQ(Inventory()->grenade, 9);
    EXPECT_EQ(ws::FindObjectsOfType<grenade>().size(), 1u);
    EXPECT_FALSE(grenadeArm->activeSelf()) << "put away after its throw";
    EXPECT_FALSE(gun->retract);
    EXPECT_EQ(grenadeText->text, "9");

    input_->PressButton("ThrowGrenade");
    RunFor(0.5f);
    EXPECT_EQ(Inventory()->grenade, 8);
    // The first grenade is still lying there unexploded some 1.6 s after its press, which is why
    // two are found.
    EXPECT_EQ(ws::FindObjectsOfType<grenade>().size(), 2u);
}

TEST_F(FirearmTest, WithNoGrenadesLeftThePressDoesNothing) {
    LoadWithGun(0);
    RunFor(1);
    Inventory()->grenade = 0;
    input_->PressButton("ThrowGrenade");
    Frames(2);
    EXPECT_FALSE(grenadeArm->activeSelf());
    EXPECT_FALSE(Gun(0)->retract);
    // A throw lets its grenade go some time after the press, so the test waits before it looks for
    // one.
    RunFor(1);
    EXPECT_TRUE(ws::FindObjectsOfType<grenade>().empty());
}

TEST_F(FirearmTest, AThrownGrenadeFliesAndExplodesAfterItsFuse) {
    LoadWithGun(0);
    RunFor(1);
    input_->PressButton("ThrowGrenade");
    ASSERT_TRUE(RunUntil([] { return !ws::FindObjectsOfType<grenade>().empty(); }, 1));
    grenade* live = ws::FindObjectsOfType<grenade>().front();
    // The Ref turns false when the grenade is destroyed, which the wait below relies on; the plain
    // pointer live would dangle by then.
    const ws::Ref<ws::GameObject> thrown = live->gameObject();
    const ws::Vector3 start = thrown->transform()->position();
    RunFor(0.5f);
    const ws::Vector3 flown = thrown->transform()->position() - start;
    // The dot product counts only the distance along the view, so dropping or drifting sideways
    // does not pass for a throw.
    EXPECT_GT(ws::Vector3::Dot(flown, camera->transform()->forward()), 1.0f) << "thrown forward";
    ASSERT_TRUE(RunUntil([&] { return !thrown; }, 2.5f));
    EXPECT_EQ(ws::FindObjectsOfType<explosionForce>().size(), 1u);
}

TEST_F(FirearmTest, AnExplosionPushesBodiesAndDamagesEachColliderInReach) {
    Load();
    Frames(1);
    ws::GameObject* target = engine_.CreateObject("Target");
    target->transform()->SetPosition({0, 1, 10});
    // The log sits on the parent while the three colliders sit on its children, so damage has to
    // travel up from each part and arrives three times.
    auto* log = target->AddComponent<DamageLog>();
    for (float x : {-0.5f, 0.0f, 0.5f}) {
        ws::GameObject* part = engine_.CreateObject("Part", target->transform());
        part->transform()->SetLocalPosition({x, 0, 0});
        part->AddComponent<ws::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    }
    ws::GameObject* ball = engine_.CreateObject("Ball");
    ball->transform()->SetPosition({3, 1, 12});
    ball->AddComponent<ws::SphereCollider>()->radius = 0.3f;
    auto* body = ball->AddComponent<ws::Rigidbody>();
    // Without gravity, only the blast can move the ball.
    body->useGravity = false;
    ws::GameObject* far = engine_.CreateObject("Far");
    far->transform()->SetPosition({0, 1, 30});
    far->AddComponent<ws::BoxCollider>();
    auto* farLog = far->AddComponent<DamageLog>();
    Frames(1);

    // The original is built in the prefab scene so that it does not go off itself; the copy made
    // by Instantiate is the one explosion in the test.
    ws::GameObject* blast = engine_.CreateObject("Blast", nullptr, &engine_.prefabScene());
    blast->AddComponent<explosionForce>();
    const ws::Ref<ws::GameObject> copy = ws::Instantiate(blast, {1, 1, 11}, {});
    // No frame runs between Instantiate and this check, so the damage must be dealt while the copy
    // is being created. The target is about 1.4 units from the blast, the far box about 19.
    EXPECT_EQ(log->received, (std::vector<float>{150, 150, 150}));
    EXPECT_TRUE(farLog->received.empty());
    RunFor(0.2f);
    const ws::Vector3 away = ball->transform()->position() - ws::Vector3{3, 1, 12};
    // The ball lies at (2, 0, 1) from the blast, so this is the direction straight away from it.
    EXPECT_GT(ws::Vector3::Dot(away, ws::Vector3{2, 0, 1}.normalized()), 0.01f);
    RunFor(5);
    EXPECT_FALSE(copy) << "gone after its waiting time";
}

TEST_F(FirearmTest, AMeleeStrikeRetractsTheGunAndHitsWhatIsInFront) {
    LoadWithGun(0);
    ws::GameObject* target = Box("Post", {0, 1.75f, 1.5f}, {1, 1, 0.2f});
    auto* log = target->AddComponent<DamageLog>();
    Frames(1);
    input_->PressButton("Melee");
    Frames(1);
    EXPECT_TRUE(meleeArm->activeSelf());
    EXPECT_TRUE(Gun(0)->retract);
    // Fire stays held through the strike and beyond: the count must not move while the gun is
    // retracted, and must fall under the same press once it is back.
    input_->HoldButton("Fire1");
    RunFor(0.3f);
    EXPECT_EQ(Gun(0)->currentammo, 20) << "no shot while retracted";
    // One strike deals its 50 a single time, although the arm stays out for many frames.
    EXPECT_EQ(log->received, (std::vector<float>{50}));
    RunFor(0.4f);
    EXPECT_FALSE(meleeArm->activeSelf());
    EXPECT_FALSE(Gun(0)->retract);
    EXPECT_LT(Gun(0)->currentammo, 20);
}

struct TutorialCase {
    const char* scene;
    bool advanced;
};
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.scene; }

class TutorialReloadTest : public PlayerTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialReloadTest, TheFirstReloadPressInTheTutorialAdvancesItEvenWithAFullMagazine) {
    const TutorialCase c = GetParam();
    LoadWithGun(0, c.scene);
    input_->PressButton("Reload");
    Frames(1);
    // The flag is set by the press itself, not by a reload, and only in Level1; Level2 shows that
    // the same press elsewhere leaves it alone.
    EXPECT_EQ(Gun(0)->oneTime3, c.advanced);
    EXPECT_FALSE(Gun(0)->isreloading);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TutorialReloadTest,
                         ::testing::Values(TutorialCase{"Level1", true},
                                           TutorialCase{"Level2", false}));

}  // namespace
}  // namespace wstest
