// The aimed pose every firearm of the family takes while "Aim" is held, and the game's own
// gun, which never aims.
#include "game/weapons/FirearmScript.h"
#include "platform/camera.h"
#include "platform/transform.h"
#include "tests/game/player/player_fixture.h"

namespace wstest {
namespace {

// The shared skeleton with nothing of its own: what every family member starts from.
class PlainFirearm : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<PlainFirearm>& t) {
        FirearmScript::EnsureReflected();
        t.base<FirearmScript>();
    }
};

class AimTest : public PlayerTest {
protected:
    AimTest() { ws::RegisterType<PlainFirearm>("PlainFirearm"); }
    // Loads with the plain firearm in the hand (the index after the five).
    FirearmScript* LoadWithPlainFirearm() {
        engine_.prefs().SetInt("GunSelected2", static_cast<int>(std::size(kGuns)));
        Load("Level2", [this] {
            AddGun("Plain", {0.2f, 1.0f}, [](ws::GameObject* g) -> FirearmScript* {
                auto* f = g->AddComponent<PlainFirearm>();
                f->aimposition = {0, -0.15f, 0.35f};
                return f;
            });
        });
        EXPECT_TRUE(RunUntil([this] { return guns.back()->activeSelf(); }, 1.0f));
        Frames(1);  // its first frame: started and readied
        return guns.back()->GetComponent<FirearmScript>();
    }
    ws::Camera* WeaponCamera() const {
        return camera->transform()->Find("Weapon Camera")->gameObject()->GetComponent<ws::Camera>();
    }
};

TEST_F(AimTest, HoldingAimTakesTheAimedPoseAndLettingGoReturnsToNormal) {
    FirearmScript* gun = LoadWithPlainFirearm();
    ASSERT_TRUE(guns.back()->activeSelf());
    EXPECT_FLOAT_EQ(gun->aimFOV, 45);
    EXPECT_FLOAT_EQ(gun->weaponaimFOV, 20);
    EXPECT_FLOAT_EQ(gun->spreadAim, 0.02f);

    input_->HoldButton("Aim");
    RunFor(3);
    EXPECT_TRUE(gun->aiming);
    EXPECT_FLOAT_EQ(gun->nextField, 45);
    EXPECT_FLOAT_EQ(gun->weaponnextfield, 20);
    EXPECT_FLOAT_EQ(gun->inaccuracy, 0.02f);
    EXPECT_FLOAT_EQ(gun->recoil, 1);
    EXPECT_LT(ws::Vector3::Distance(guns.back()->transform()->localPosition(), gun->aimposition), 1e-3f);
    EXPECT_NEAR(ws::Camera::main()->fieldOfView, 45, 0.5f);
    EXPECT_NEAR(WeaponCamera()->fieldOfView, 20, 0.5f);

    // A shot while aimed kicks the view by the light recoil.
    const float before = Look()->rotationY;
    input_->PressButton("Fire1");
    Frames(1);
    EXPECT_NEAR(Look()->rotationY - before, 1 * camerarotate::kKickPerRecoil, 1e-3f);

    input_->ReleaseButton("Aim");
    RunFor(3);
    EXPECT_FALSE(gun->aiming);
    EXPECT_FLOAT_EQ(gun->nextField, 65);
    EXPECT_FLOAT_EQ(gun->inaccuracy, gun->spreadNormal);
    EXPECT_FLOAT_EQ(gun->recoil, 5);
    EXPECT_LT(ws::Vector3::Distance(guns.back()->transform()->localPosition(), gun->normalposition), 1e-3f);
    EXPECT_NEAR(ws::Camera::main()->fieldOfView, 65, 0.5f);
}

TEST_F(AimTest, TheLeftTriggerAimsAsTheButtonDoesButNotWhileReloading) {
    FirearmScript* gun = LoadWithPlainFirearm();
    input_->SetAxis("Aim", 0.6f);
    Frames(1);
    EXPECT_TRUE(gun->aiming);
    input_->PressButton("Reload");
    gun->currentammo = 10;
    Frames(2);
    ASSERT_TRUE(gun->isreloading);
    EXPECT_FALSE(gun->aiming) << "a reload lowers the gun";
    EXPECT_FLOAT_EQ(gun->nextField, 65);
}

TEST_F(AimTest, TheGamesOwnGunNeverAims) {
    LoadWithGun(0);
    input_->HoldButton("Aim");
    RunFor(1);
    EXPECT_FALSE(Gun(0)->aiming);
    EXPECT_FLOAT_EQ(Gun(0)->nextField, 65);
    EXPECT_FLOAT_EQ(Gun(0)->recoil, 5);
}

}  // namespace
}  // namespace wstest
