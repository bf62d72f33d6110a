// The play screen's counters ("value/target") and the level countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/level/TotalCash.h"
#include "game/level/TotalStars.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "tests/game/level/level_fixture.h"

namespace wstest {
namespace {

class CountersTest : public LevelTest {
protected:
    ws::Text* TextWidget(const std::string& path) const {
        return Object(path)->GetComponent<ws::Text>();
    }
    void SetUp() override {
        scenes_->hunt = 10;
        scenes_->points = 100;
        scenes_->fetched = 2;
        Load("Level4");
        Frames(1);
    }
};

// The targets handed over at start are on screen from the first frame.
TEST_F(CountersTest, ShowTheTargetsFromTheFirstFrame) {
    EXPECT_EQ(TextOf("Canvas/Play/Hits"), "0/10");
    EXPECT_EQ(TextOf("Canvas/Play/Points"), "0/100");
    EXPECT_EQ(TextOf("Canvas/Play/Fetched"), "0/2");
}

struct CounterCase {
    const char* path;
    std::function<void(int)> report;
    int value;
    const char* shown;
};

TEST_F(CountersTest, ShowWhatTheScoringCodeReports) {
    const CounterCase cases[] = {
        {"Canvas/Play/Hits", [](int v) { TotalBirdHits::instance->UpdateBirdHitCount(v); }, 3,
         "3/10"},
        // The level's running points, which red birds can make negative.
        {"Canvas/Play/Points", [](int v) { TotalCoins::instance->UpdateCoins(v); }, -23, "-23/100"},
        {"Canvas/Play/Fetched", [](int v) { DogRetrieveBrid::instance->UpdateRetrievedBirds(v); },
         2, "2/2"},
    };
    for (const CounterCase& c : cases) {
        c.report(c.value);
        EXPECT_EQ(TextOf(c.path), c.shown) << c.path;
        Frames(1);
        EXPECT_EQ(TextOf(c.path), c.shown) << c.path << " after a frame";
    }
    EXPECT_EQ(LogCount("-23"), 1u);
}

// A counter shows its figures after every frame, whoever changed them or wrote over its text.
TEST_F(CountersTest, ShowTheirFiguresAfterAnyFrameWhateverChangedThem) {
    struct Case {
        const char* path;
        std::function<void()> change;
        const char* shown;
    };
    const Case cases[] = {
        {"Canvas/Play/Hits", [] { TotalBirdHits::instance->totalHitBirds = 4; }, "4/10"},
        {"Canvas/Play/Hits", [] { TotalBirdHits::instance->birdsCondition = 12; }, "4/12"},
        {"Canvas/Play/Hits", [this] { TextWidget("Canvas/Play/Hits")->text = "?"; }, "4/12"},
        {"Canvas/Play/Fetched", [] { DogRetrieveBrid::instance->dogBirdRetrieved = 5; }, "0/5"},
        {"Canvas/Play/Fetched", [this] { TextWidget("Canvas/Play/Fetched")->text = ""; }, "0/5"},
        {"Canvas/Play/Points", [] { TotalCoins::instance->coins = 7; }, "7/100"},
        {"Canvas/Play/Points", [this] { TextWidget("Canvas/Play/Points")->text = "?"; }, "7/100"},
        {"Canvas/Play/Points", [] { TotalCoins::instance->coinsCondition = 90; }, "7/90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.change();
        Frames(1);
        EXPECT_EQ(TextOf(c.path), c.shown);
    }
}

// Only the countdown ends a level; a met target does not.
TEST_F(CountersTest, ReachingATargetDoesNotEndTheLevel) {
    TotalBirdHits::instance->UpdateBirdHitCount(10);
    Rating()->UpdateInfo(10, 0, 0);
    Frames(30);
    EXPECT_EQ(TextOf("Canvas/Play/Hits"), "10/10");
    EXPECT_TRUE(Timer()->oneTime);
    EXPECT_FALSE(GameManager::LevelCleared || GameManager::GameOver);
    EXPECT_EQ(ws::Prefs::GetString("Stars"), "");
}

TEST_F(LevelTest, ShowsTheSavedBalanceAndStarTotal) {
    ws::Prefs::SetInt("TotalCoins", 250);
    ws::Prefs::SetInt("TotalStars", 7);
    Load("Level2");
    auto* canvas = Object("Canvas");
    auto* cash = engine_.CreateObject("Cash", canvas->transform());
    cash->AddComponent<ws::Text>();
    cash->AddComponent<TotalCash>();
    auto* stars = engine_.CreateObject("StarTotal", canvas->transform());
    stars->AddComponent<ws::Text>();
    stars->AddComponent<TotalStars>();
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/Cash"), "250");
    EXPECT_EQ(TextOf("Canvas/StarTotal"), "7");
    // The balance follows every frame; the star total is read once, at start.
    ws::Prefs::SetInt("TotalCoins", -5);
    ws::Prefs::SetInt("TotalStars", 8);
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/Cash"), "-5");
    EXPECT_EQ(TextOf("Canvas/StarTotal"), "7");
}

struct TimerCase {
    const char* name;
    float start;
    float timeScale;  // applied after the level's own reset to 1
    float step;       // unscaled seconds per frame
    int frames;
    const char* shown;
    bool rated;
};
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerTest : public LevelTest, public ::testing::WithParamInterface<TimerCase> {
protected:
    // Targets of 0 make every rating a clear that appends an entry, so ratings are counted.
    void LoadWithTimer(float seconds) {
        scenes_->hunt = scenes_->points = scenes_->fetched = 0;
        scenes_->timer = seconds;
        Load("Level4");
    }
};

TEST_P(TimerTest, CountsDownScaledTimeAndRatesOnceBelowOneSecond) {
    const TimerCase& c = GetParam();
    LoadWithTimer(c.start);
    ws::Time::SetTimeScale(c.timeScale);
    Frames(c.frames, c.step);
    EXPECT_EQ(TextOf("Canvas/Play/Timer"), c.shown);
    EXPECT_EQ(ws::Prefs::GetString("Stars"), c.rated ? "43," : "");
    EXPECT_EQ(Timer()->oneTime, !c.rated);
    if (!c.rated) {
        // Running, it shows its seconds again after anything wrote over them.
        Object("Canvas/Play/Timer")->GetComponent<ws::Text>()->text = "?";
        Frames(1, c.step);
        EXPECT_EQ(TextOf("Canvas/Play/Timer"),
                  std::to_string(static_cast<long long>(std::floor(Timer()->targetTime))));
        return;
    }
    // Stopped: later frames change neither the time nor the text, and nothing is rated again.
    float left = Timer()->targetTime;
    Frames(10);
    EXPECT_EQ(Timer()->targetTime, left);
    EXPECT_EQ(TextOf("Canvas/Play/Timer"), c.shown);
    EXPECT_EQ(ws::Prefs::GetString("Stars"), "43,");
    EXPECT_EQ(Rating()->totalStars, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Countdown, TimerTest,
    ::testing::Values(TimerCase{"FirstFrames", 60, 1, 1.0f / 60, 3, "59", false},
                      TimerCase{"LastSecond", 60, 1, 1.0f / 60, 3541, "0", true},
                      TimerCase{"JustAboveOne", 60, 1, 1.0f / 60, 3539, "1", false},
                      // A step longer than the time left ends below zero: -1 is shown.
                      TimerCase{"LargeLastStep", 1.2f, 4, 1.0f / 3, 1, "-1", true},
                      TimerCase{"StartsBelowOne", 0.5f, 1, 1.0f / 60, 1, "0", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, PauseHaltsTheCountdownAndResumeContinuesIt) {
    LoadWithTimer(60);
    Frames(60);
    PressEscape();
    float paused = Timer()->targetTime;
    Frames(600);
    EXPECT_NEAR(Timer()->targetTime, paused, 600 * (1.0f / 60) * 0.00001f + 1e-5f);
    Menu()->Resume(Panel("Pause"));
    Frames(60);
    EXPECT_NEAR(Timer()->targetTime, paused - 1.0f, 1e-3f);
    EXPECT_EQ(TextOf("Canvas/Play/Timer"),
              std::to_string(static_cast<int>(std::floor(paused - 1))));
}

}  // namespace
}  // namespace wstest
