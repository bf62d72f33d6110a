// The bot's judgements: where a slow round must be sent, what a shot does to the dog's run,
// and that skill orders how the dog is played.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/bot_plan.h"

namespace wsapp::botplan {
namespace {

using ws::Vector3;

struct InterceptCase {
    const char* name;
    Vector3 at, velocity;
    double speed;
    bool reachable;
};

class Intercept : public ::testing::TestWithParam<InterceptCase> {};

// Wherever it meets, the round has flown as far as the bird's place is from the muzzle.
TEST_P(Intercept, TheRoundAndTheBirdMeet) {
    const InterceptCase& c = GetParam();
    const Vector3 from{0, 1.7f, 0};
    std::optional<double> t = InterceptSeconds(from, c.at, c.velocity, c.speed);
    ASSERT_EQ(t.has_value(), c.reachable);
    if (!t) return;
    EXPECT_GT(*t, 0);
    Vector3 meet = c.at + c.velocity * static_cast<float>(*t);
    EXPECT_NEAR((meet - from).magnitude(), c.speed * *t, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Intercept,
    ::testing::Values(InterceptCase{"Sitting", {0, 15, 30}, {0, 0, 0}, 100, true},
                      InterceptCase{"Crossing", {-10, 14, 28}, {5, 0, 0}, 100, true},
                      InterceptCase{"Coming", {0, 14, 40}, {0, 0, -6}, 50, true},
                      InterceptCase{"LeavingSlowerThanTheRound", {0, 14, 40}, {0, 0, 6}, 50, true},
                      InterceptCase{"LeavingAsFastAsTheRound", {0, 14, 40}, {0, 0, 50}, 50, false},
                      InterceptCase{"LeavingFaster", {0, 14, 40}, {0, 3, 80}, 50, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AimAhead, LeadsACrossingBirdAndRaisesForTheDrop) {
    const Vector3 from{0, 0, 0}, at{0, 10, 40};
    const Vector3 across{6, 0, 0};
    Vector3 straight = AimAhead(from, at, across, 100, 0);
    // About 0.41 s of flight: the bird is 2.5 m on by then.
    EXPECT_NEAR(straight.x, 6 * 0.41, 0.1);
    EXPECT_FLOAT_EQ(straight.y, at.y);
    Vector3 falling = AimAhead(from, at, across, 100, 9.81);
    EXPECT_FLOAT_EQ(falling.x, straight.x);
    EXPECT_GT(falling.y, at.y + 0.5f);
    // A bird the round can not catch is aimed at where it is.
    Vector3 away = AimAhead(from, at, {0, 0, 200}, 100, 9.81);
    EXPECT_FLOAT_EQ(away.z, at.z);
}

struct DetourCase {
    const char* name;
    Vector3 candidate;
    double expect;  // metres; sign and size
};

class Detour : public ::testing::TestWithParam<DetourCase> {};

// The dog at 10 m out on its way to a bird 30 m out, home at the stand.
TEST_P(Detour, MeasuresTheChangeOfTheDogsRun) {
    const Vector3 home{0, 0, 4}, dog{0, 0, 10}, target{0, 0, 30};
    EXPECT_NEAR(DogDetour(dog, target, GetParam().candidate, home), GetParam().expect, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Detour,
    ::testing::Values(DetourCase{"OnTheWayNearer", {0, 12, 20}, -20},  // the height is left out
                      DetourCase{"TheSameBird", {0, 0, 30}, 0},
                      DetourCase{"Beyond", {0, 0, 40}, 20},
                      DetourCase{"BehindTheDog", {0, 0, 6}, -40},
                      DetourCase{"OffToTheSide", {30, 0, 10}, 30 + std::sqrt(30.0 * 30 + 6 * 6) - 46}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Skill, ABetterHunterPlaysTheDogBetter) {
    const double skills[] = {0.0, 0.4, 0.7, 0.95, 1.0};
    for (size_t i = 1; i < std::size(skills); ++i) {
        SCOPED_TRACE(skills[i]);
        EXPECT_LT(DogDelaySeconds(skills[i]), DogDelaySeconds(skills[i - 1]));
        EXPECT_GE(DogCare(skills[i]), DogCare(skills[i - 1]));
        EXPECT_LE(DetourAllowance(DogCare(skills[i])), DetourAllowance(DogCare(skills[i - 1])));
    }
    // A beginner shoots whatever comes; an expert never lengthens the dog's run.
    EXPECT_EQ(DetourAllowance(DogCare(0.4)), std::numeric_limits<double>::infinity());
    EXPECT_NEAR(DetourAllowance(DogCare(0.95)), 0, 1e-9);
    EXPECT_LT(DogDelaySeconds(0.95), 0.3);
}

TEST(HuntSlack, WeighsTheBirdsStillToHuntAtTheHuntersOwnPace) {
    EXPECT_EQ(HuntSlack(5, 55, 40, 40), std::numeric_limits<double>::infinity());
    EXPECT_NEAR(HuntSlack(30, 30, 20, 30), 30 - 10 * 1.5, 1e-9);  // 1.5 s a bird so far
    EXPECT_LT(HuntSlack(10, 30, 10, 30), 0);                        // behind: 20 birds at 3 s
    EXPECT_GT(HuntSlack(50, 2, 1, 20), 0);  // too early to judge: the rifle's pace
}

TEST(PickCost, OnlyAHunterWhoPlaysTheDogWeighsWhereTheBirdFalls) {
    // Near: 20 degrees off, 20 m out. Far: 10 degrees off, 45 m out.
    auto nearFirst = [](double care) {
        return PickCost(20, 180, 20, 4, care) < PickCost(10, 180, 45, 4, care);
    };
    EXPECT_FALSE(nearFirst(0));
    EXPECT_TRUE(nearFirst(1));
}

}  // namespace
}  // namespace wsapp::botplan
