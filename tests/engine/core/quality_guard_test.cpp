// The window's quality guard: a few seconds of slow frames step the quality down once, and
// the player's own choice is never overruled.
#include "engine/core/quality_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A run of equally long frames; both values are in seconds.
struct Stretch {
    double frameSeconds;
    double seconds;
};

struct GuardCase {
    const char* name;
    int startLevel;
    std::vector<Stretch> frames;
    int endLevel;
};

class QualityGuardTest : public ::testing::TestWithParam<GuardCase> {
protected:
    // Feeds frames until their summed length reaches the stretch, so the last may overshoot: 0.5 s
    // of 0.060 s frames is 9 frames, or 0.54 s.
    void Play(ws::QualityGuard& guard, const std::vector<Stretch>& stretches) {
        for (const Stretch& s : stretches)
            for (double t = 0; t < s.seconds; t += s.frameSeconds) guard.Frame(engine, s.frameSeconds);
    }
    size_t Lowerings() {
        size_t n = 0;
        for (const std::string& line : engine.log().tail())
            if (line.find("graphics quality lowered") != std::string::npos) ++n;
        return n;
    }
    ws::Engine engine;
};

TEST_P(QualityGuardTest, StepsDownOnceAfterSustainedSlowFrames) {
    const GuardCase& c = GetParam();
    engine.qualityLevel = c.startLevel;
    ws::QualityGuard guard;
    Play(guard, c.frames);
    EXPECT_EQ(engine.qualityLevel, c.endLevel);
    EXPECT_EQ(Lowerings(), c.startLevel == c.endLevel ? 0u : 1u) << "said once in the log";
}

// Twelve seconds at 0.040 s a frame would leave time for a second step, yet level 2 must end at 1,
// not 0. The 0.300 s frames are slower still but must not count as sustained slowness, even over
// six seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, QualityGuardTest,
    ::testing::Values(
        GuardCase{"SlowForSecondsLowersOneLevelOnly", 2, {{0.040, 12}}, 1},
        GuardCase{"OnBudgetKeepsTheQuality", 2, {{0.0167, 12}}, 2},
        GuardCase{"ABriefStutterIsNotSustained", 2, {{0.016, 2}, {0.060, 0.5}, {0.016, 3}}, 2},
        GuardCase{"LoadingHitchesAreLeftOut", 1, {{0.300, 6}, {0.016, 4}}, 1},
        GuardCase{"NothingBelowTheLowestLevel", 0, {{0.040, 12}}, 0},
        GuardCase{"SlowOnlyAfterAWhileStillCounts", 2, {{0.016, 10}, {0.045, 4}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One slow frame is fed first, so the guard has already begun when it is told to stand aside. The
// 600 frames after it make 24 s of slow play, twice what lowers the level in the cases above.
TEST(QualityGuard, ThePlayersChoiceWins) {
    ws::Engine engine;
    engine.qualityLevel = 2;
    ws::QualityGuard guard;
    guard.Frame(engine, 0.040);
    guard.StandAside();  // picked in the menu
    for (int i = 0; i < 600; ++i) guard.Frame(engine, 0.040);
    EXPECT_EQ(engine.qualityLevel, 2);
    EXPECT_FALSE(guard.active());
}

}  // namespace
