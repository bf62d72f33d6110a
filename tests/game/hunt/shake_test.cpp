// The hit shake runs on real time and comes to rest where it started.
#include "platform/time.h"
#include "platform/transform.h"
#include "tests/game/hunt/hunt_fixture.h"

namespace wstest {
namespace {

// Measures how far the camera strays from its starting local position while CameraShake2 runs.
// TimeToRest steps frames until the offset is gone and returns the unscaled time that took, which
// the parameterised test compares with the requested length. The plain HuntTest cases cover a
// shake begun during another and one of zero length.
class ShakeTest : public HuntTest, public ::testing::WithParamInterface<float> {
protected:
    ws::Transform* Camera() const { return Object("Player/Main Camera")->transform(); }
    // Frames until the camera is back at `rest`; the real time that took.
    float TimeToRest(ws::Vector3 rest, float amount) {
        double start = engine_.clock().unscaledTime;
        // After 600 frames the loop gives up, so a shake that does not settle returns too long a
        // time rather than hanging the test.
        for (int i = 0; i < 600; ++i) {
            if (ws::Vector3::Distance(Camera()->localPosition(), rest) < 1e-6f) break;
            EXPECT_LE(ws::Vector3::Distance(Camera()->localPosition(), rest), amount + 1e-4f);
            Frames(1);
        }
        return static_cast<float>(engine_.clock().unscaledTime - start);
    }
};

TEST_P(ShakeTest, ShakeLastsItsRealTimeLengthAtAnyTimeScale) {
    Load(3);
    Frames(3);
    ws::Time::SetTimeScale(GetParam());
    ws::Vector3 rest = Camera()->localPosition();
    CameraShake2::Shake(0.25f, 2.0f);
    EXPECT_GT(ws::Vector3::Distance(Camera()->localPosition(), rest), 1e-4f);
    EXPECT_NEAR(TimeToRest(rest, 2.0f), 0.25f, 1.5f / 60.0f);
    Frames(10);
    EXPECT_EQ(Camera()->localPosition(), rest);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ShakeTest, ::testing::Values(1.0f, 0.00001f));

TEST_F(HuntTest, SecondShakeRestsWhereTheFirstLeftTheCamera) {
    Load(3);
    Frames(3);
    ws::Transform* camera = Object("Player/Main Camera")->transform();
    CameraShake2::Shake(1.0f, 2.0f);
    Frames(5);
    ws::Vector3 displaced = camera->localPosition();
    ASSERT_GT(ws::Vector3::Distance(displaced, {0, 1.7f, 0}), 1e-4f);
    // This shake starts while the camera is displaced, so the displaced position becomes its rest.
    // The 1.5 s run outlasts both lengths.
    CameraShake2::Shake(0.1f, 0.5f);
    RunFor(1.5f);
    EXPECT_EQ(camera->localPosition(), displaced);
}

TEST_F(HuntTest, ShakeOfNoLengthPutsTheCameraAtRestAtOnce) {
    Load(3);
    Frames(3);
    ws::Transform* camera = Object("Player/Main Camera")->transform();
    CameraShake2::Shake(0.0f, 2.0f);
    EXPECT_EQ(camera->localPosition(), (ws::Vector3{0, 1.7f, 0}));
}

}  // namespace
}  // namespace wstest
