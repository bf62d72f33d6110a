// Looking: the pitch limits, aim sensitivity and sway, the horizontal wrap, the view kick
// of shots and damage, the sensitivity slider and the cursor toggle.
#include <cmath>
#include <ostream>

#include "game/player/SensitivityControl.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "tests/game/player/player_fixture.h"

namespace wstest {
namespace {

// Feeds scripted mouse, aim and Escape input for a counted number of frames and compares the
// resulting angles with sums worked out by hand, at 6 degrees a frame unless aim or the slider
// changes that. Vertical look is read from the camera through Look() and the horizontal turn from
// the body through Turn(). Both reach objects that Load creates, so each test loads first. The
// idle sway also moves the wanted pitch, so a test that needs an exact pitch holds "Aim", while
// the limit test allows a tolerance instead.
class LookTest : public PlayerTest {};

struct PitchCase {
    float mouseY;
    float limit;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PitchCase;
// without it a failing case would not be named by its direction.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << (c.mouseY > 0 ? "up" : "down"); }

class PitchLimitTest : public PlayerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchLimitTest, TwentyFramesOfFullLookStopAtTheLimitAndTheViewFollows) {
    const PitchCase c = GetParam();
    Load();
    input_->SetAxis("Mouse Y", c.mouseY);
    // Eleven frames give 11 * 6 = 66, the last step short of 70. The twelfth would give 72, so the
    // nine frames that follow end on the limit.
    Frames(11);
    EXPECT_NEAR(Look()->rotationY, c.mouseY * 66, 0.02f) << "6 degrees a frame before the limit";
    Frames(9);
    EXPECT_NEAR(Look()->rotationY, c.limit, 0.02f);

    input_->SetAxis("Mouse Y", 0);
    RunFor(2);
    // Positive pitch looks up; the eased view has caught up with the wanted pitch (which
    // the idle sway has moved a little by now).
    const float up = camera->transform()->forward().y;
    // The y of a unit forward vector is the sine of the pitch, about 0.94 at 70 degrees, and asin
    // turns it back without ambiguity because the limits lie inside 90.
    EXPECT_NEAR(std::asin(up) * ws::Mathf::Rad2Deg, Look()->rotationY, 0.1f);
    EXPECT_NEAR(Look()->rotationY, c.limit, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(BothWays, PitchLimitTest,
                         ::testing::Values(PitchCase{1, 70}, PitchCase{-1, -70}));

TEST_F(LookTest, AimSetsTheAimSensitivityAndStopsTheSwayUntilReleased) {
    Load();
    input_->HoldButton("Aim");
    Frames(1);
    EXPECT_FLOAT_EQ(Look()->sensitivityY, 2);
    EXPECT_FLOAT_EQ(Turn()->sensitivityX, 2);
    EXPECT_FLOAT_EQ(Look()->idleSway, 0);

    // Without sway one frame of look moves the wanted pitch by the sensitivity exactly.
    const float before = Look()->rotationY;
    input_->SetAxis("Mouse Y", 1);
    Frames(1);
    input_->SetAxis("Mouse Y", 0);
    EXPECT_FLOAT_EQ(Look()->rotationY - before, 2);
    const float still = Look()->rotationY;
    Frames(30);
    EXPECT_FLOAT_EQ(Look()->rotationY, still) << "no sway while aiming";

    input_->ReleaseButton("Aim");
    Frames(2);
    EXPECT_FLOAT_EQ(Look()->sensitivityY, 6);
    EXPECT_FLOAT_EQ(Turn()->sensitivityX, 6);
    EXPECT_FLOAT_EQ(Look()->idleSway, 0.01f);
    const float swaying = Look()->rotationY;
    Frames(30);
    EXPECT_NE(Look()->rotationY, swaying);
}

TEST_F(LookTest, AHorizontalTurnPast360WrapsAndKeepsGoing) {
    Load();
    input_->SetAxis("Mouse X", 1);
    Frames(60);
    EXPECT_FLOAT_EQ(Turn()->rotationX, 360);
    // A sum of exactly 360 is kept; the 61st frame brings the wrap and leaves 6, and ten more
    // frames make 66.
    Frames(1);
    EXPECT_FLOAT_EQ(Turn()->rotationX, 6);
    Frames(10);
    EXPECT_FLOAT_EQ(Turn()->rotationX, 66);

    input_->SetAxis("Mouse X", 0);
    RunFor(2);
    const ws::Vector3 facing = player->transform()->forward();
    // Measured from +z, the way the rig faces at first. The 71 frames turned it 426 degrees in
    // all, which must show as 66.
    EXPECT_NEAR(std::atan2(facing.x, facing.z) * ws::Mathf::Rad2Deg, 66, 0.1f);
}

TEST_F(LookTest, DamageKicksTheViewUpByAThirdOfItAndItStaysThere) {
    Load();
    input_->HoldButton("Aim");  // no sway to blur the kick
    Frames(2);
    const float before = Look()->rotationY;
    player->SendMessage("Damage", 30.0f);
    Frames(1);
    // A third of 30 is 10, applied at 20 a second for one frame: 10 * 20 / 60, about 3.33 degrees.
    EXPECT_NEAR(Look()->rotationY - before, 10 * kDt * 20, 1e-4f);
    const float kicked = Look()->rotationY;
    RunFor(1);
    EXPECT_FLOAT_EQ(Look()->rotationY, kicked);
}

TEST_F(LookTest, TheSliderSetsTheNormalSensitivityOfBothHalves) {
    Load();
    ws::GameObject* go = engine_.CreateObject("Sensitivity");
    go->AddComponent<ws::RectTransform>();
    auto* slider = go->AddComponent<ws::Slider>();
    slider->minValue = 1;
    slider->maxValue = 12;
    slider->value = 4;
    // The 4 was written before this listener existed, so no change message carries it; the control
    // has to read the slider itself when it starts.
    slider->onValueChanged.push_back({go, "SensitivityControl", "ChangeOfValue", {}});
    go->AddComponent<SensitivityControl>()->sliderSens = slider;
    Frames(2);
    EXPECT_FLOAT_EQ(Look()->normalSens, 4) << "taken at start";
    EXPECT_FLOAT_EQ(Turn()->sensitivityX, 4);

    slider->SetValue(9);
    Frames(1);
    EXPECT_FLOAT_EQ(Look()->sensitivityY, 9);
    EXPECT_FLOAT_EQ(Turn()->sensitivityX, 9);
    input_->HoldButton("Aim");
    Frames(1);
    EXPECT_FLOAT_EQ(Look()->sensitivityY, 2);
    input_->ReleaseButton("Aim");
    Frames(2);
    EXPECT_FLOAT_EQ(Look()->sensitivityY, 9) << "releasing aim gives the slider's value back";
}

TEST_F(LookTest, HoldingEscapeFlipsTheCursorInEveryFrame) {
    Load();
    Frames(1);
    EXPECT_EQ(ws::Cursor::lockState(), ws::CursorLockMode::Locked);
    EXPECT_FALSE(ws::Cursor::visible());
    input_->HoldKey(ws::KeyCode::Escape);
    // Three flips go on, off, on. An even count would end locked again and look as if nothing had
    // happened.
    Frames(3);
    EXPECT_TRUE(Look()->stop);
    EXPECT_EQ(ws::Cursor::lockState(), ws::CursorLockMode::Confined);
    EXPECT_TRUE(ws::Cursor::visible());
    Frames(1);
    EXPECT_FALSE(Look()->stop);
    EXPECT_EQ(ws::Cursor::lockState(), ws::CursorLockMode::Locked);
}

}  // namespace
}  // namespace wstest
