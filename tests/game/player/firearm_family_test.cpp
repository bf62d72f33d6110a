// The firearm family on the shared skeleton: what sets each script apart (the akimbo
// pistols' turns, the pump after each shot, the belt's cartridges, the minigun's spin-up and
// rate, the revolver's chambers, the Thumper's two barrels, the shield's guard, the sniper's
// bolt).
#include <string>
#include <vector>

#include "game/weapons/FirearmScript.h"
#include "game/weapons/Thumper.h"
#include "game/weapons/akimboShooter.h"
#include "game/weapons/blaster.h"
#include "game/weapons/machinegun.h"
#include "game/weapons/minigun.h"
#include "game/weapons/revolver.h"
#include "game/weapons/shield.h"
#include "game/weapons/shotgun.h"
#include "game/weapons/sniper.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/transform.h"
#include "tests/game/player/player_fixture.h"

namespace wstest {
namespace {

// Plays each gun script in a loaded level and reads its behaviour from ammunition counts, active
// parts and playing clips. LoadWith builds the level with one gun in the hand and lets the test
// attach the parts and clips that script needs. ShootOnce and ShotFrames then fire it, and timings
// are compared as frame counts, which this helper gets from seconds by rounding, so that a
// quotient just under a whole number does not lose a frame. The waits between steps are chosen
// against the clip lengths given to LoadWith, so changing a clip means checking the waits after
// it.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

// Holds the helpers shared by the tests below. Flashes, cartridges and clips are made by each test
// itself, so only the gun's script and its basic clips are common.
class FamilyTest : public PlayerTest {
protected:
    // Loads with one gun of script T in the hand (the index after the five); `wire` fills
    // in its own parts while the scene is built.
    template <typename T>
    T* LoadWith(GunClips clips, const std::function<void(T*, ws::GameObject*)>& wire = nullptr) {
        T* made = nullptr;
        // The selected index is stored before Load, so that the level comes up with this gun
        // chosen.
        engine_.prefs().SetInt("GunSelected2", static_cast<int>(std::size(kGuns)));
        Load("Level2", [&] {
            AddGun("Family", clips, [&](ws::GameObject* g) -> FirearmScript* {
                made = g->AddComponent<T>();
                return made;
            });
            // This runs after AddGun because it needs both the new component and the gun object
            // that AddGun has put at the back of the list.
            if (wire) wire(made, guns.back());
        });
        EXPECT_TRUE(RunUntil([this] { return guns.back()->activeSelf(); }, 1.0f));
        Frames(1);  // its first frame: started and readied
        return made;
    }
    // Frames in which a shot went, holding fire for `seconds`.
    std::vector<int> ShotFrames(FirearmScript* gun, float seconds) {
        std::vector<int> shots;
        input_->HoldButton("Fire1");
        int last = gun->currentammo;
        for (int frame = 0; frame < FramesFor(seconds); ++frame) {
            Frames(1);
            // A shot is recognised by the count falling since the previous frame. Since `last`
            // follows the count in both directions, a reload that raises it is not taken for a
            // shot and the next fall is still noticed. Frames are numbered from 0 at the moment
            // fire is held, and two rounds lost in one frame would count as one shot.
            if (gun->currentammo < last) shots.push_back(frame);
            last = gun->currentammo;
        }
        input_->ReleaseButton("Fire1");
        return shots;
    }
    void ShootOnce() {
        input_->PressButton("Fire1");
        Frames(1);
    }
    bool Playing(FirearmScript* gun, const std::string& clip) const {
        return gun->GetComponent<ws::Animation>()->IsPlaying(clip);
    }
};

TEST_F(FamilyTest, TheAkimboPistolsFireFromEachSideInTurn) {
    ws::GameObject *left = nullptr, *right = nullptr;
    auto* gun = LoadWith<akimboShooter>({0.2f, 1.0f}, [&](akimboShooter* a, ws::GameObject* g) {
        left = Part("LeftFlash", g);
        right = Part("RightFlash", g);
        // Both flashes start hidden, so an active one after a shot tells which side fired.
        left->SetActive(false);
        right->SetActive(false);
        a->leftmuzzle = left;
        a->rightmuzzle = right;
        a->leftfireAnim = Clip("Left", 0.2f);
        a->rightfireAnim = Clip("Right", 0.2f);
    });
    std::vector<std::string> sides;
    for (int i = 0; i < 4; ++i) {
        ShootOnce();
        // The values "both" and "none" match no expected side, so a flash left on from the
        // previous shot or one that did not light shows up in the final comparison.
        sides.push_back(right->activeSelf() ? (left->activeSelf() ? "both" : "right")
                                            : (left->activeSelf() ? "left" : "none"));
        EXPECT_TRUE(Playing(gun, sides.back() == "right" ? "Right" : "Left")) << "shot " << i + 1;
        // The wait outlasts the 0.2 s firing clips, so the next press finds the gun ready and the
        // earlier flash gone.
        RunFor(0.3f);
    }
    EXPECT_EQ(sides, (std::vector<std::string>{"right", "left", "right", "left"}));
    EXPECT_EQ(gun->currentammo, 16);
}

// Both pump guns: a shot, then the pump clip, then the next shot.
class PumpTest : public FamilyTest, public ::testing::WithParamInterface<bool> {};

// The firing clip runs at 1.1 times its speed, so 0.33 s takes 0.3 s, and the 0.5 s pump follows.
// Held fire therefore gives one shot every 0.8 s.
TEST_P(PumpTest, EveryShotIsFollowedByAPumpBeforeTheNext) {
    const bool isShotgun = GetParam();
    constexpr float kFire = 0.33f, kPump = 0.5f;
    FirearmScript* gun = nullptr;
    if (isShotgun)
        gun = LoadWith<shotgun>({kFire, 1.0f}, [](shotgun* s, ws::GameObject*) {
            s->pumpAnim = Clip("Pump", kPump);
        });
    else
        gun = LoadWith<blaster>({kFire, 1.0f}, [](blaster* b, ws::GameObject*) {
            b->pumpAnim = Clip("Pump", kPump);
        });
    // Eight rounds cover the single shot and the roughly four fired in the 3 s of held fire, so no
    // reload falls between the measured shots.
    gun->currentammo = gun->clipSize = 8;

    ShootOnce();
    EXPECT_FALSE(Playing(gun, "Pump"));
    // This is 0.05 s past the end of the firing clip, early enough for the pump to be still
    // playing.
    RunFor(kFire / 1.1f + 0.05f);
    EXPECT_TRUE(Playing(gun, "Pump")) << "the pump follows the firing clip";

    // Lets the pump finish, so that the measured series starts with the gun ready.
    RunFor(1.0f);
    const std::vector<int> shots = ShotFrames(gun, 3.0f);
    ASSERT_GE(shots.size(), 3u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], FramesFor(kFire / 1.1f + kPump), 2) << "shot " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Guns, PumpTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "shotgun" : "blaster"; });

// The reload plays one clip to turn the gun, one for each shell and one to bring it back. With 4
// of 7 loaded and 2 in reserve it stops at 6, because the reserve runs out before the clip is
// full.
TEST_F(FamilyTest, TheShotgunReloadsShellByShell) {
    constexpr float kTurn = 0.3f, kShell = 0.4f, kBack = 0.3f;
    auto* gun = LoadWith<shotgun>({0.2f, 1.0f}, [](shotgun* s, ws::GameObject*) {
        s->toreloadAnim = Clip("ToReload", kTurn);
        s->reloadonceAnim = Clip("Once", kShell);
        s->reloadlastAnim = Clip("Last", kBack);
    });
    gun->currentammo = 4;
    gun->clipSize = 7;
    gun->ammo = 2;  // two shells in the pocket for three empty places
    input_->PressButton("Reload");
    Frames(1);
    ASSERT_TRUE(gun->isreloading);
    // Switching guns is locked for the length of the reload and must be given back at the end,
    // which the last check confirms.
    EXPECT_FALSE(Inventory()->canswitch);
    std::vector<int> counts;
    for (int frame = 0; frame < FramesFor(kTurn + 2 * kShell + kBack + 0.2f); ++frame) {
        Frames(1);
        // Only changes are stored, so {4, 5, 6} also proves that the count did not jump from 4 to
        // 6 in one go.
        if (counts.empty() || counts.back() != gun->currentammo) counts.push_back(gun->currentammo);
    }
    EXPECT_EQ(counts, (std::vector<int>{4, 5, 6})) << "one shell at a time, as long as the reserve lasts";
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_FALSE(gun->isreloading);
    EXPECT_TRUE(Inventory()->canswitch);
}

TEST_F(FamilyTest, TheBeltLosesOneVisibleCartridgePerShotAndTheReloadBringsThemBack) {
    std::vector<ws::GameObject*> belt;
    auto* gun = LoadWith<machinegun>({0.1f, 0.6f}, [&](machinegun* m, ws::GameObject* g) {
        // The script has eight separate fields for the cartridges; pointers to them let the loop
        // fill all eight in order.
        ws::Ref<ws::GameObject>* slots[] = {&m->bullet1, &m->bullet2, &m->bullet3, &m->bullet4,
                                            &m->bullet5, &m->bullet6, &m->bullet7, &m->bullet8};
        for (int k = 0; k < 8; ++k) {
            belt.push_back(Part("Round" + std::to_string(k + 1), g));
            *slots[k] = belt.back();
        }
        m->reloadAnim2 = Clip("Belt", 0.8f);
        m->currentammo = 10;
    });
    auto shown = [&] {
        int n = 0;
        for (auto* c : belt) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(gun->clipSize, 10);
    EXPECT_EQ(shown(), 8);
    // The belt shows at most eight of the ten rounds, so the first two shots hide nothing. The
    // third leaves 7 and hides belt[7], and the ninth leaves 1 with only belt[0] showing. The
    // number of rounds left is thus the index of the cartridge that just vanished.
    for (int shot = 1; shot <= 9; ++shot) {
        ShootOnce();
        ASSERT_EQ(gun->currentammo, 10 - shot);
        EXPECT_EQ(shown(), std::min(8, 10 - shot)) << "after shot " << shot;
        if (10 - shot < 8) { EXPECT_FALSE(belt[static_cast<size_t>(10 - shot)]->activeSelf()); }
        RunFor(0.15f);
    }
    // The last shot starts the two-part reload; the new belt is in at its halfway point.
    ShootOnce();
    // No "Reload" is pressed: emptying the belt starts the reload once the firing clip is over.
    RunFor(0.2f);
    ASSERT_TRUE(gun->isreloading);
    RunFor(0.6f);
    EXPECT_TRUE(Playing(gun, "Belt")) << "the second movement follows the first";
    // By now 1.8 s have passed since the last shot, enough for the firing clip and for both reload
    // clips of 0.6 and 0.8 s.
    RunFor(1.0f);
    EXPECT_FALSE(gun->isreloading);
    EXPECT_EQ(gun->currentammo, 10);
    EXPECT_EQ(shown(), 8);
}

// There is no firing clip here, so the rate comes from the script's own interval of 0.2 s. Held
// for 2.5 s with 0.75 s of spin-up, the gun has time for about nine shots.
TEST_F(FamilyTest, TheMinigunFiresNothingBeforeItsBarrelsSpinUpThenOneShotPerInterval) {
    ws::Transform* barrels = nullptr;
    auto* gun = LoadWith<minigun>({0.0f, 1.0f}, [&](minigun* m, ws::GameObject* g) {
        barrels = Part("Barrels", g)->transform();
        m->barrels = barrels;
        m->fireAnim = nullptr;
        m->fullspeed = 1800;
        m->spinup = 2400;  // 0.75 s to full speed
        m->servoAudioSource = g->AddComponent<ws::AudioSource>();
        // Far more rounds than the run can use, so that no reload breaks the even spacing.
        m->currentammo = 200;
    });
    EXPECT_FLOAT_EQ(gun->barrelsrotatespeed, 0);
    input_->HoldButton("Fire1");
    std::vector<int> shots;
    int last = gun->currentammo;
    for (int frame = 0; frame < FramesFor(2.5f); ++frame) {
        Frames(1);
        if (gun->currentammo < last) shots.push_back(frame);
        last = gun->currentammo;
        // Two thirds of the way through the spin-up the barrels should be turning but not yet fast
        // enough to fire.
        if (frame == FramesFor(0.5f)) {
            EXPECT_TRUE(shots.empty()) << "no shot while the barrels spin up";
            EXPECT_GT(gun->barrelsrotatespeed, 0);
            EXPECT_GT(gun->servoAudioSource->pitch, 0.6f) << "the servo rises with the barrels";
        }
    }
    input_->ReleaseButton("Fire1");
    ASSERT_GE(shots.size(), 5u);
    EXPECT_NEAR(shots[0], FramesFor(0.75f), 2) << "the first shot at full speed";
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], FramesFor(0.2f), 1) << "shot " << i + 1;
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(gun->barrelsrotatespeed, 0) << "let go, the barrels stop";
}

// Rounds go from the highest chamber down and come back from the lowest empty one up. After three
// shots chambers 4 to 6 are empty, so only their clips play, each costing the reserve one round.
TEST_F(FamilyTest, TheRevolverKicksHardAndReloadsChamberByChamber) {
    std::vector<ws::GameObject*> rounds;
    auto* gun = LoadWith<revolver>({0.3f, 0.3f}, [&](revolver* r, ws::GameObject* g) {
        ws::Ref<ws::GameObject>* slots[] = {&r->bullet1, &r->bullet2, &r->bullet3,
                                            &r->bullet4, &r->bullet5, &r->bullet6};
        std::shared_ptr<ws::AnimationClip>* clips[] = {&r->reloadB1Anim, &r->reloadB2Anim,
                                                       &r->reloadB3Anim, &r->reloadB4Anim,
                                                       &r->reloadB5Anim, &r->reloadB6Anim};
        for (int k = 0; k < 6; ++k) {
            rounds.push_back(Part("Round" + std::to_string(k + 1), g));
            *slots[k] = rounds.back();
            *clips[k] = Clip("Chamber" + std::to_string(k + 1), 0.25f);
        }
        r->closeAnim = Clip("Close", 0.2f);
        r->currentammo = 6;
    });
    const float before = Look()->rotationY;
    ShootOnce();
    // The recoil is 10 here, and the kick is read after a single frame, before the view has time
    // to move further.
    EXPECT_NEAR(Look()->rotationY - before, 10 * camerarotate::kKickPerRecoil, 1e-3f);
    // Each wait of 0.35 s is longer than the 0.3 s firing clip, so both presses are accepted and
    // three rounds are gone in total.
    for (int i = 0; i < 2; ++i) {
        RunFor(0.35f);
        ShootOnce();
    }
    ASSERT_EQ(gun->currentammo, 3);
    // The activator follows the rounds left, and the visible ones are those with an index below
    // it.
    EXPECT_EQ(gun->bulletactivator, 3);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(rounds[static_cast<size_t>(k)]->activeSelf(), k < 3);

    RunFor(0.35f);
    input_->PressButton("Reload");
    Frames(1);
    ASSERT_TRUE(gun->isreloading);
    std::vector<std::string> chambers;
    // The time covers the 0.3 s opening, three chambers of 0.25 s, the 0.2 s closing and a margin
    // of 0.2 s.
    for (int frame = 0; frame < FramesFor(0.3f + 3 * 0.25f + 0.2f + 0.2f); ++frame) {
        // Looking before each step catches a clip that is already playing. A name is added only
        // when it differs from the last one, so a clip lasting many frames is listed once.
        for (int k = 1; k <= 6; ++k)
            if (Playing(gun, "Chamber" + std::to_string(k)) &&
                (chambers.empty() || chambers.back() != "Chamber" + std::to_string(k)))
                chambers.push_back("Chamber" + std::to_string(k));
        Frames(1);
    }
    EXPECT_EQ(chambers, (std::vector<std::string>{"Chamber4", "Chamber5", "Chamber6"}));
    EXPECT_FALSE(gun->isreloading);
    EXPECT_EQ(gun->currentammo, 6);
    EXPECT_EQ(gun->ammo, 197) << "one round from the reserve per chamber";
    for (auto* r : rounds) EXPECT_TRUE(r->activeSelf());
}

// Two reloads are covered: the one that starts by itself when both barrels are empty and plays the
// ordinary reload clip, and the one asked for with a single barrel spent, which plays the shorter
// "One" clip. In both, the shell of a spent barrel is hidden while the reload runs.
TEST_F(FamilyTest, TheThumperFiresRightThenLeftThenBreaksOpenForBoth) {
    ws::GameObject *leftFlash = nullptr, *rightFlash = nullptr, *leftShell = nullptr, *rightShell = nullptr;
    auto* gun = LoadWith<Thumper>({0.3f, 1.2f}, [&](Thumper* t, ws::GameObject* g) {
        leftFlash = Part("LeftFlash", g);
        rightFlash = Part("RightFlash", g);
        leftFlash->SetActive(false);
        rightFlash->SetActive(false);
        t->leftmuzzle = leftFlash;
        t->rightmuzzle = rightFlash;
        leftShell = Part("LeftShell", g);
        rightShell = Part("RightShell", g);
        t->leftclip = leftShell;
        t->rightclip = rightShell;
        t->clipShell = nullptr;
        t->reloadOneAnim = Clip("One", 0.8f);
    });
    ASSERT_EQ(gun->clipSize, 2);
    ShootOnce();
    EXPECT_TRUE(rightFlash->activeSelf());
    EXPECT_FALSE(leftFlash->activeSelf());
    RunFor(0.4f);
    ShootOnce();
    EXPECT_TRUE(leftFlash->activeSelf());
    EXPECT_EQ(gun->currentammo, 0);
    // The firing clip takes about 0.27 s at its 1.1 speed, so the automatic reload has begun by
    // now.
    RunFor(0.35f);
    ASSERT_TRUE(gun->isreloading) << "two shots, then the reload";
    EXPECT_TRUE(Playing(gun, "FamilyReload"));
    EXPECT_FALSE(leftShell->activeSelf());
    EXPECT_FALSE(rightShell->activeSelf());
    // Just longer than the 1.2 s reload clip, after which both shells must be back in view.
    RunFor(1.3f);
    EXPECT_FALSE(gun->isreloading);
    EXPECT_EQ(gun->currentammo, 2);
    EXPECT_TRUE(leftShell->activeSelf() && rightShell->activeSelf());

    // One barrel fired: "Reload" refills that one alone.
    ShootOnce();
    // Waits out the firing clip but leaves one round in the gun, so no automatic reload starts
    // before the button is pressed.
    RunFor(0.4f);
    input_->PressButton("Reload");
    Frames(1);
    ASSERT_TRUE(gun->isreloading);
    EXPECT_TRUE(Playing(gun, "One"));
    EXPECT_FALSE(rightShell->activeSelf()) << "the barrel that fired";
    EXPECT_TRUE(leftShell->activeSelf());
    RunFor(0.9f);
    EXPECT_EQ(gun->currentammo, 2);
}

TEST_F(FamilyTest, AimRaisesTheShieldsGuardInsteadOfAimingAndNothingFiresBehindIt) {
    auto* gun = LoadWith<shield>({0.2f, 1.0f}, [](shield* s, ws::GameObject*) {
        s->guardAnim = Clip("Guard", 0.3f);
        s->unguardAnim = Clip("Unguard", 0.3f);
        // A distinct aimed position makes the later position check meaningful: a gun that did aim
        // would have left its normal position.
        s->aimposition = {0, -0.1f, 0.3f};
    });
    input_->HoldButton("Aim");
    Frames(1);
    EXPECT_TRUE(gun->guarded);
    EXPECT_TRUE(Playing(gun, "Guard"));
    RunFor(1.0f);
    EXPECT_FALSE(gun->aiming);
    EXPECT_FLOAT_EQ(gun->nextField, 65) << "the view does not zoom";
    EXPECT_FLOAT_EQ(gun->recoil, 5);
    EXPECT_LT(ws::Vector3::Distance(guns.back()->transform()->localPosition(), gun->normalposition), 1e-3f);
    // The returned frames are not needed, as the count is checked next. The call also lets go of
    // "Fire1", so no held fire carries over to the lowered shield.
    ShotFrames(gun, 0.5f);
    EXPECT_EQ(gun->currentammo, 20) << "no shot behind the raised shield";

    input_->ReleaseButton("Aim");
    Frames(1);
    EXPECT_FALSE(gun->guarded);
    EXPECT_TRUE(Playing(gun, "Unguard"));
    // Longer than the 0.3 s clip that lowers the shield, after which the gun must fire again.
    RunFor(0.4f);
    ShootOnce();
    EXPECT_EQ(gun->currentammo, 19);
}

// The firing clip takes 0.22 / 1.1 = 0.2 s and the bolt 0.7 s, so shots come 0.9 s apart and 2.5 s
// of held fire has room for three.
TEST_F(FamilyTest, TheSniperWorksItsBoltAfterEachShot) {
    auto* gun = LoadWith<sniper>({0.22f, 1.0f}, [](sniper* s, ws::GameObject*) {
        s->ejectshellAnim = Clip("Bolt", 0.7f);
    });
    const std::vector<int> shots = ShotFrames(gun, 2.5f);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_NEAR(shots[1] - shots[0], FramesFor(0.22f / 1.1f + 0.7f), 2);
}

}  // namespace
}  // namespace wstest
