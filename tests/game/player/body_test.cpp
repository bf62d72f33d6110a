// The body: the health read-out and pain flash, fall damage, the crouch check under a
// ceiling, the jump interval, running, regeneration and death.
#include <ostream>

#include "platform/camera.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "tests/game/player/player_fixture.h"

namespace wstest {
namespace {

// Loads a level, acts on the player, steps whole frames and then compares the body's fields with
// the read-out, flash, capsule, camera or animator that follow from them. Settings given inside
// the callback of Load are part of the setup, whereas damage, button presses and teleports come
// afterwards and need at least one frame before their effect can be read. Tables of cases feed the
// parameterised tests. Where an effect takes time, a test looks once early and again after the
// full duration.
class BodyTest : public PlayerTest {
protected:
    // No regeneration, so the hit points stay where the damage put them.
    void LoadStill() {
        Load("Level2", [this] { Body()->regen = 0; });
    }
};

// The opacity is the share of the 1000 hit points that is lost, so 994 left gives 1 - 0.994 =
// 0.006. The read-out is a tenth of the hit points, with halves going to the even neighbour: 15
// gives 1.5 and shows "2", and 25 gives 2.5 and also shows "2".
struct HealthCase {
    float hitpoints;
    const char* readout;
    float opacity;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe the case in its
// output, so it has to stay in the namespace of HealthCase.
void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.hitpoints << " hit points"; }

class HealthReadoutTest : public BodyTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthReadoutTest, ShowsTenthsRoundedToEvenAndFadesTheFlashToTheLoss) {
    const HealthCase c = GetParam();
    LoadStill();
    Frames(1);
    EXPECT_EQ(healthText->text, "100");
    EXPECT_FLOAT_EQ(painFlash->color.a, 0) << "transparent at full health";

    // The body starts at 1000, so taking off the difference leaves exactly the hit points of the
    // case.
    player->SendMessage("Damage", 1000 - c.hitpoints);
    Frames(1);
    EXPECT_EQ(healthText->text, c.readout);
    EXPECT_GT(painFlash->color.a, 0.0f);
    EXPECT_LT(painFlash->color.a, c.opacity) << "the flash fades in over half a second";
    RunFor(0.5f);
    EXPECT_NEAR(painFlash->color.a, c.opacity, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, HealthReadoutTest,
                         ::testing::Values(HealthCase{500, "50", 0.5f}, HealthCase{5, "0", 0.995f},
                                           HealthCase{15, "2", 0.985f}, HealthCase{25, "2", 0.975f},
                                           HealthCase{994, "99", 0.006f}));

// Losing 300 points and being full again between 2.9 and 3.4 s fits a regeneration of 100 points
// per second. The total is not clamped: the last step may pass 1000 by up to one frame's worth,
// which is the 100 * kDt in the bound, and the surplus then stays.
TEST_F(BodyTest, RegenerationStopsAtOrJustAboveTheMaximum) {
    Load();
    player->SendMessage("Damage", 300.0f);
    RunFor(2.9f);
    EXPECT_LT(Body()->hitpoints, 1000.0f);
    RunFor(0.5f);
    EXPECT_GE(Body()->hitpoints, 1000.0f);
    EXPECT_LT(Body()->hitpoints, 1000.0f + 100 * kDt + 1e-3f);
    const float settled = Body()->hitpoints;
    RunFor(1);
    EXPECT_FLOAT_EQ(Body()->hitpoints, settled);
    EXPECT_EQ(healthText->text, "100");
}

// With falldamage at 10 the loss is 20 points per second of the whole air time, not just of the
// part beyond the threshold: 3 s costs 60 and 4 s costs 80. The 1.5 s case would cost 30 by that
// rule but lies under the threshold and costs nothing.
struct FallCase {
    float seconds;
    float damage;
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.seconds << " s in the air"; }

class FallDamageTest : public BodyTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallDamageTest, LandingHurtsByTheAirTimeAboveTheThreshold) {
    const FallCase c = GetParam();
    Load("Level2", [this] {
        Body()->regen = 0;
        Body()->falldamage = 10;
    });
    // The body must have been on the ground before the teleport, so that the air time counts from
    // zero at that moment.
    Frames(2);
    ASSERT_TRUE(Body()->prevGrounded);
    player->transform()->SetPosition({0, 30, 0});
    RunFor(c.seconds);
    EXPECT_NEAR(Body()->airTime, c.seconds, 1e-3f);
    EXPECT_FLOAT_EQ(Body()->hitpoints, 1000);

    // Putting the player back on the floor makes the next frame the landing, which both charges
    // the damage and resets the air time.
    player->transform()->SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_NEAR(Body()->hitpoints, 1000 - c.damage, 0.01f);
    EXPECT_FLOAT_EQ(Body()->airTime, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FallDamageTest,
                         ::testing::Values(FallCase{3.0f, 60}, FallCase{1.5f, 0},
                                           FallCase{4.0f, 80}));

TEST_F(BodyTest, ADeadlyHitPutsTheDeadBodyInThePlayersPlace) {
    ws::GameObject* corpse = engine_.CreateObject("DeadBody", nullptr, &engine_.prefabScene());
    Load("Level2", [&] { Body()->Deadplayer = corpse; });
    player->transform()->SetPosition({3, 0, 4});
    Frames(1);
    // The Ref turns false once the object is destroyed, so it can still be tested after the player
    // is gone, which a raw pointer could not.
    const ws::Ref<ws::GameObject> alive = player;
    player->SendMessage("Damage", 999.0f);
    Frames(1);
    EXPECT_TRUE(alive) << "a few hit points left";
    // Regeneration is running here and adds a little to the 1 point left, which a hit of 5 still
    // exceeds.
    player->SendMessage("Damage", 5.0f);
    Frames(1);
    EXPECT_FALSE(alive) << "removed at the end of the frame of death";
    std::vector<ws::GameObject*> bodies;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (go->name() == "DeadBody(Clone)") bodies.push_back(go);
    });
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->transform()->position(), (ws::Vector3{3, 0, 4}));
}

struct CrouchCase {
    bool startCrouched;
    bool ceiling;
    bool crouchedAfter;
};
void PrintTo(const CrouchCase& c, std::ostream* os) {
    *os << (c.startCrouched ? "crouched" : "standing") << (c.ceiling ? " under a ceiling" : "");
}

class CrouchCheckTest : public BodyTest, public ::testing::WithParamInterface<CrouchCase> {};

// A press of "Crouch" toggles the stance unless the ceiling is there, in which case the stance
// stays as it was. The box is centred at 2.35 and 0.5 thick, so its underside is at 2.1, clear of
// the 2.0 capsule. The crouched start has to be reached before the box is added, because the box
// would block that press too.
TEST_P(CrouchCheckTest, ALowCeilingBlocksBothWays) {
    const CrouchCase c = GetParam();
    Load();
    Frames(2);
    if (c.startCrouched) {
        input_->PressButton("Crouch");
        Frames(2);
        ASSERT_TRUE(Body()->crouching);
    }
    // A ceiling just above the standing head, below the reach of the check.
    if (c.ceiling) Box("Ceiling", {0, 2.35f, 0}, {6, 0.5f, 6});
    Frames(1);
    input_->PressButton("Crouch");
    RunFor(2);

    EXPECT_EQ(Body()->crouching, c.crouchedAfter);
    auto* capsule = player->GetComponent<ws::CharacterController>();
    const float height = c.crouchedAfter ? 1.0f : 2.0f;
    EXPECT_FLOAT_EQ(capsule->height, height);
    // A centre at half the height keeps the bottom of the capsule at the player's origin in both
    // stances.
    EXPECT_FLOAT_EQ(capsule->center.y, height / 2);
    EXPECT_EQ(Body()->canrun, !c.crouchedAfter);
    EXPECT_NEAR(camera->transform()->localPosition().y, c.crouchedAfter ? 0.9f : 1.75f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, CrouchCheckTest,
                         ::testing::Values(CrouchCase{false, false, true},
                                           CrouchCase{false, true, false},
                                           CrouchCase{true, false, false},
                                           CrouchCase{true, true, true}));

TEST_F(BodyTest, JumpsAreTakenOnlyAfterTheIntervalAndAFallStartsItAgain) {
    ws::Animator* animator = nullptr;
    Load("Level2", [&] {
        ws::GameObject* head = engine_.CreateObject("Head", player->transform(), player->scene());
        animator = head->AddComponent<ws::Animator>();
        auto setup = std::make_shared<ws::AnimatorController>();
        setup->parameters = {{"jump", ws::AnimatorParameter::Type::Bool, 0},
                             {"grounded", ws::AnimatorParameter::Type::Bool, 0},
                             {"speed", ws::AnimatorParameter::Type::Float, 0}};
        setup->layers.push_back({"Base", "", {{"Idle", nullptr, 1, 1, {}}}, {}});
        animator->controller = setup;
        Body()->head = head;
    });
    RunFor(1.3f);  // past the first accepted time
    input_->PressButton("Jump");
    Frames(1);
    EXPECT_TRUE(animator->GetBool("jump"));
    const float next = Body()->nextjump;
    EXPECT_NEAR(next, ws::Time::time() + 1.5f, 0.02f);
    Frames(1);
    EXPECT_FALSE(animator->GetBool("jump"));

    RunFor(1.0f);
    input_->PressButton("Jump");
    Frames(1);
    EXPECT_FALSE(animator->GetBool("jump")) << "a second press 1 s later is refused";
    EXPECT_FLOAT_EQ(Body()->nextjump, next);

    // A frame in the air starts the interval again from that frame.
    RunFor(0.6f);
    // About 1.6 s have passed since the accepted jump, so its 1.5 s interval is over. The refusal
    // below can therefore come only from the frame in the air.
    player->transform()->SetPosition({0, 5, 0});
    Frames(1);
    player->transform()->SetPosition({0, 0, 0});
    input_->PressButton("Jump");
    Frames(1);
    EXPECT_FALSE(animator->GetBool("jump"));
    EXPECT_GT(Body()->nextjump, next);
}

TEST_F(BodyTest, RunningNeedsFire2AndForwardSpeed) {
    Load();
    Walker* walker = player->AddComponent<Walker>();
    input_->HoldButton("Fire2");
    Frames(3);
    EXPECT_FALSE(Body()->running) << "standing still does not run";
    EXPECT_FLOAT_EQ(Body()->speed, 4);

    walker->speed = 2;
    Frames(3);
    EXPECT_TRUE(Body()->running);
    EXPECT_FLOAT_EQ(Body()->speed, 8);
    input_->ReleaseButton("Fire2");
    // The walker still moves at 2 here, so it is letting go of the button that ends the run.
    Frames(2);
    EXPECT_FALSE(Body()->running);
}

}  // namespace
}  // namespace wstest
