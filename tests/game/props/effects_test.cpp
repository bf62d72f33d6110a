// The scene effects: the noise-driven wander, lights that flicker out of step, objects that
// face the view, the explosion's damage per collider, the guns' sway and the dog's head.
#include <cmath>

#include "game/props/CameraShake.h"
#include "game/props/Lightflicker.h"
#include "game/props/LookAtCamera.h"
#include "game/props/Noise.h"
#include "game/props/gunSpring.h"
#include "platform/camera.h"
#include "platform/light.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "tests/game/props/props_fixture.h"

namespace wstest {
namespace {

TEST(NoiseTest, StaysInRangeAndMovesSmoothly) {
    Noise noise(2, {0.3f, 0.7f});
    // A step of zero seconds yields the starting value without moving the seed, so the loop has
    // something to compare with and the distance checked below comes from its 2000 steps alone.
    float last = noise.Step(0);
    for (int i = 0; i < 2000; ++i) {
        float v = noise.Step(1.0f / 60.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        // At speed 2 a frame moves each seed axis by 2/60, about 0.033, so neighbouring samples
        // lie close together and a difference of 0.2 would mean a break in the curve.
        EXPECT_LT(std::fabs(v - last), 0.2f) << "step " << i;  // a drift, never a jump
        last = v;
    }
    // 2000 steps of 1/60 s at speed 2 add about 66.67, so x ends near 66.97. The tolerance absorbs
    // the rounding of 2000 float additions.
    EXPECT_NEAR(noise.seed.x, 0.3f + 2000 * 2 / 60.0f, 1e-2f);
    EXPECT_NEAR(noise.seed.x - 0.3f, noise.seed.y - 0.7f, 1e-3f);  // both axes at the speed
}

TEST_F(PropsTest, TwoShakesStartedTogetherWanderApartWithinTheirRadius) {
    Load("Range");
    ws::Vector3 start{2, 3, 4};
    ws::GameObject* a = ws::CreateGameObject("ShakeA");
    ws::GameObject* b = ws::CreateGameObject("ShakeB");
    for (ws::GameObject* go : {a, b}) {
        go->transform()->SetPosition(start);
        go->AddComponent<CameraShake>();
    }
    float farthest = 0, apart = 0;
    // 1200 frames, or 20 seconds, give the slow drift time to show both its reach and the gap
    // between the two objects.
    for (int i = 0; i < 60 * 20; ++i) {
        Frames(1);
        for (ws::GameObject* go : {a, b}) {
            ws::Vector3 off = go->transform()->position() - start;
            EXPECT_FLOAT_EQ(off.z, 0.0f);
            farthest = std::max({farthest, std::fabs(off.x), std::fabs(off.y)});
        }
        apart = std::max(apart, (a->transform()->position() - b->transform()->position()).magnitude());
    }
    // The limit holds for each axis on its own: farthest keeps the larger of |x| and |y|, not the
    // length of the offset.
    EXPECT_LE(farthest, 3.5f);
    EXPECT_GT(farthest, 0.5f);  // it does wander
    EXPECT_GT(apart, 0.5f);     // and not in step
}

TEST_F(PropsTest, LanternsFlickerInsideTheirRangeAndOutOfStep) {
    Load("Level2");
    Lightflicker* one = Find("Props/Lantern1/Glow")->GetComponent<Lightflicker>();
    Lightflicker* two = Find("Props/Lantern2/Glow")->GetComponent<Lightflicker>();
    Frames(1);
    EXPECT_NE(one->randomintensity, two->randomintensity);
    // The extremes start far outside the expected intensities, so the first sample replaces both.
    float lo = 99, hi = -99, differs = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        float x = one->GetComponent<ws::Light>()->intensity, y = two->GetComponent<ws::Light>()->intensity;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        differs = std::max(differs, std::fabs(x - y));
    }
    EXPECT_GE(lo, one->minFlickerIntensity);
    EXPECT_LE(hi, one->maxFlickerIntensity);
    // A light stuck at one value would pass the two range checks above, so some spread is required
    // too.
    EXPECT_GT(hi - lo, 0.05f);
    EXPECT_GT(differs, 0.05f);
}

TEST_F(PropsTest, LookOnlyOnceKeepsTheFirstFacing) {
    Load("Range");
    ws::Camera* cam = ws::Camera::main();
    ASSERT_NE(cam, nullptr);
    ws::Vector3 at = cam->transform()->position() + ws::Vector3(0, 0, 6);
    ws::GameObject* once = ws::CreateGameObject("Once");
    ws::GameObject* always = ws::CreateGameObject("Always");
    for (ws::GameObject* go : {once, always}) go->transform()->SetPosition(at);
    // The flag is set before the first frame runs, so it already holds when the object first turns
    // to the camera.
    once->AddComponent<LookAtCamera>()->lookOnlyOnce = true;
    always->AddComponent<LookAtCamera>();
    Frames(1);
    auto facesCamera = [&](ws::GameObject* go) {
        ws::Vector3 to = (cam->transform()->position() - go->transform()->position()).normalized();
        // A dot product above 0.999 between unit vectors allows an error of about 2.5 degrees.
        return ws::Vector3::Dot(go->transform()->forward(), to) > 0.999f;
    };
    EXPECT_TRUE(facesCamera(once));
    EXPECT_TRUE(facesCamera(always));
    ws::Quaternion first = once->transform()->rotation();

    // The main camera has to move along with the player here. If it stayed put, the object that
    // turned only once would still face it and the check below would fail.
    PutPlayer({5, 0.05f, 2});
    Frames(2);
    EXPECT_EQ(once->transform()->rotation(), first);
    EXPECT_FALSE(facesCamera(once));
    EXPECT_TRUE(facesCamera(always));
}

TEST_F(PropsTest, AnExplosionDamagesOncePerColliderInReach) {
    Load("Range");
    ws::GameObject* target = ws::CreateGameObject("ThreeColliders");
    target->transform()->SetPosition({0, 20, 40});  // out of reach of everything else
    // Three colliders on one object tell damage per collider apart from damage per object, which
    // would log a single entry.
    for (float x : {-0.5f, 0.0f, 0.5f}) target->AddComponent<ws::BoxCollider>()->center = {x, 0, 0};
    auto* log = target->AddComponent<DamageCount>();
    Frames(1);
    Place("GrenadeExplosion", {0, 20, 41});
    // No frame runs after the explosion is placed, so the damage has to arrive during its
    // instantiation. Comparing the whole list checks both the number of messages and the amount of
    // each.
    EXPECT_EQ(log->received, (std::vector<float>{150, 150, 150}));
}

TEST_F(PropsTest, GunsSwayOnlyWhileTheViewIsDragged) {
    Load("Range");
    ws::GameObject* weapons = Find("Player/Main Camera/Weapons");
    ASSERT_NE(weapons->GetComponent<gunSpring>(), nullptr);
    Frames(2);
    ws::Quaternion rest = weapons->transform()->localRotation();
    ws::GameObject* player = Find("Player");
    // Turning without a drag (a stick, a key) leaves the guns still.
    for (int i = 0; i < 20; ++i) {
        // 20 frames of 1.5 degrees turn the player by 30 degrees. The second loop repeats the same
        // turn, so the held pointer is the only difference between the two halves.
        player->transform()->Rotate({0, 1.5f, 0});
        Frames(1);
    }
    EXPECT_EQ(weapons->transform()->localRotation(), rest);
    // The same turn while the pointer is held swings them against it.
    game_.script->PointerDown({960, 540});
    for (int i = 0; i < 20; ++i) {
        player->transform()->Rotate({0, 1.5f, 0});
        Frames(1);
    }
    // The signed difference from zero makes a swing to the negative side readable: a yaw given as
    // 355 degrees counts as -5.
    float yaw = ws::Mathf::DeltaAngle(0, weapons->transform()->localEulerAngles().y);
    EXPECT_LT(yaw, -0.5f);
    EXPECT_GE(yaw, -gunSpring::kLimit * 10 - 1e-3f);
}

TEST_F(PropsTest, TheDogTurnsItsHeadToTheHunterAsFarAsANeckGoes) {
    Load("Level2");
    ws::GameObject* head = Find("Dog/Head");
    ASSERT_NE(head, nullptr);
    // Two seconds let the head finish turning before its angle is measured.
    RunFor(2);
    ws::Vector3 eye = ws::Camera::main()->transform()->position();
    ws::Vector3 to = (eye - head->transform()->position()).normalized();
    ws::Vector3 facing = Find("Dog")->transform()->forward();
    float wanted = ws::Vector3::Angle(facing, to);
    float turned = ws::Vector3::Angle(facing, head->transform()->forward());
    float off = ws::Vector3::Angle(head->transform()->forward(), to);
    // Up to 70 degrees from the body's forward the head must point at the camera. Beyond that it
    // must stop at the limit: with the camera 100 degrees off, the head should stand between 67
    // and 73 degrees from the body.
    if (wanted <= 70)
        EXPECT_LT(off, 3.0f);
    else
        EXPECT_NEAR(turned, 70.0f, 3.0f);
}

}  // namespace
}  // namespace wstest
