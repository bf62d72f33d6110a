// The first level's guide: which panel shows after each of the player's first actions and
// when, the timed panels after the first reload, the rating at their end, pausing, and
// silence in every other level. The hunt and the weapons reach the guide through its hook
// slots, and so do these tests.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/common/HookSlots.h"
#include "game/level/TutorialLevel.h"
#include "platform/time.h"
#include "tests/game/level/level_fixture.h"

namespace wstest {
namespace {

class TutorialTest : public LevelTest {
public:
    void LoadTutorial(const std::string& scene = "Level1") {
        scenes_->tutorial = true;
        scenes_->timer = 1000;  // the countdown stays out of the guide's way
        Load(scene);
        Frames(1);
    }
    TutorialLevel* Guide() const { return TutorialLevel::instance.get(); }
    int Shown() const { return Guide() ? Guide()->shownPanel() : -2; }
    bool Rated() const {
        return GameManager::GameOver || (Rating() && Rating()->totalStars > 0);
    }
    int ActivePanels() const {
        int n = 0;
        for (const auto& p : Guide()->tutPanel) n += p && p->activeSelf();
        return n;
    }
    // The four triggers, as their callers send them.
    static void AimAtBird() {
        hooks.TutorialZeroTimeScale();
        hooks.TutorialPanelSelect(0, false);
    }
    static void KillBird() { hooks.TutorialTimeScaleIncrease(1, false); }
    static void SendDog() { hooks.TutorialTimeScaleIncrease(2, false); }
    static void Reload() { hooks.TutorialTimeScaleIncrease(3, true); }

    // Checks the panel shown at each listed second after `from` (unscaled).
    struct Sample {
        float at;
        int panel;
    };
    void ExpectPanels(double from, std::initializer_list<Sample> samples) {
        for (const Sample& s : samples) {
            RunFor(static_cast<float>(from + s.at - engine_.clock().unscaledTime));
            EXPECT_EQ(Shown(), s.panel) << "at " << s.at << " s";
            EXPECT_LE(ActivePanels(), 1) << "at " << s.at << " s";
        }
    }
};

TEST_F(TutorialTest, FirstActionsThenTimedPanelsThenTheRating) {
    LoadTutorial();
    EXPECT_EQ(ActivePanels(), 0);  // every panel starts hidden

    ws::Time::SetTimeScale(0.5f);
    AimAtBird();
    EXPECT_EQ(Shown(), 0);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), 1);  // the guide never slows the level
    RunFor(20);
    EXPECT_EQ(Shown(), 0);  // panel 0 stays until the kill

    KillBird();
    double t = engine_.clock().unscaledTime;
    ExpectPanels(t, {{0.1f, -1}, {4.9f, -1}, {5.1f, 1}, {30, 1}});

    SendDog();
    t = engine_.clock().unscaledTime;
    ExpectPanels(t, {{0.1f, -1}, {4.9f, -1}, {5.1f, 2}, {12, 2}});

    Reload();
    t = engine_.clock().unscaledTime;
    ExpectPanels(t, {{0.1f, -1}, {4.9f, -1}, {5.1f, 3}, {8.9f, 3}, {9.1f, -1},
                     {13.9f, -1}, {14.1f, 4}, {17.9f, 4}, {18.1f, -1}, {23.1f, 5},
                     {27.1f, -1}, {32.1f, 6}, {35.9f, 6}, {36.1f, -1}, {40.9f, -1}});
    EXPECT_FALSE(Rated());
    RunFor(0.2f);
    EXPECT_TRUE(Rated());
    // Every target missed in the fixture's level: the game-over panel, no star entry.
    EXPECT_TRUE(GameManager::GameOver);
}

// The opening hint ("aim at a bird") is for a player who has done nothing yet; whichever
// first action comes (a shotgun's pellet can bring a bird down before the sight rests on
// one), it goes at once and never stays beside a panel.
struct FirstAction {
    const char* name;
    void (*act)();
};
void PrintTo(const FirstAction& a, std::ostream* os) { *os << a.name; }

class OpeningHintTest : public TutorialTest, public ::testing::WithParamInterface<FirstAction> {};

TEST_P(OpeningHintTest, TheFirstActionTakesTheOpeningHintAway) {
    LoadTutorial();
    ws::GameObject* hint = Guide()->openingHint.get();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->activeSelf());
    GetParam().act();
    Frames(1);
    EXPECT_FALSE(hint->activeSelf());
    RunFor(6);
    EXPECT_FALSE(hint->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Actions, OpeningHintTest,
                         ::testing::Values(FirstAction{"Aim", [] { TutorialTest::AimAtBird(); }},
                                           FirstAction{"Kill", [] { TutorialTest::KillBird(); }},
                                           FirstAction{"Dog", [] { TutorialTest::SendDog(); }},
                                           FirstAction{"Reload", [] { TutorialTest::Reload(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, ASecondBirdAfterTheDogBringsBackTheKillPanelAlone) {
    LoadTutorial();
    AimAtBird();
    KillBird();
    RunFor(5.2f);
    SendDog();
    RunFor(1);
    KillBird();  // another bird's first death
    double t = engine_.clock().unscaledTime;
    // The dog's routine shows panel 2; the second kill's, a second later, replaces it.
    ExpectPanels(t, {{3.9f, -1}, {4.1f, 2}, {5.1f, 1}, {15, 1}});
}

TEST_F(TutorialTest, ReloadBeforeAnyBirdStartsTheTimedPanelsAndTheRatingClock) {
    scenes_->hunt = scenes_->points = scenes_->fetched = 0;  // every target met
    LoadTutorial();
    Reload();
    double t = engine_.clock().unscaledTime;
    ExpectPanels(t, {{5.1f, 3}, {14.1f, 4}, {23.1f, 5}, {32.1f, 6}, {40.9f, -1}});
    EXPECT_FALSE(Rated());
    RunFor(0.2f);
    EXPECT_EQ(Rating()->totalStars, 3);
    Frames(1);
    EXPECT_TRUE(Panel("LevelClear")->isOpen());
}

TEST_F(TutorialTest, PausingDoesNotDelayTheTimedPanelsNorTheRating) {
    LoadTutorial();
    Reload();
    double t = engine_.clock().unscaledTime;
    RunFor(2);
    PressEscape();
    ASSERT_TRUE(GameManager::GamePaused);
    ExpectPanels(t, {{5.1f, 3}, {14.1f, 4}, {32.1f, 6}});
    RunFor(static_cast<float>(t + 41.2 - engine_.clock().unscaledTime));
    EXPECT_TRUE(GameManager::GamePaused);
    EXPECT_TRUE(Rated());
}

TEST_F(TutorialTest, NoOtherLevelHearsTheTriggers) {
    // Even a level that carries the guide by mistake: its slots stay empty.
    LoadTutorial("Level2");
    AimAtBird();
    KillBird();
    SendDog();
    Reload();
    RunFor(45);
    EXPECT_EQ(Shown(), -1);
    EXPECT_FALSE(Rated());
    EXPECT_EQ(hooks.tutorialPanelSelect, nullptr);
}

TEST_F(TutorialTest, TheGuideLeavesWithItsLevel) {
    LoadTutorial();
    EXPECT_NE(hooks.tutorialTimeScaleIncrease, nullptr);
    Load("Level2");
    Frames(1);
    EXPECT_EQ(hooks.tutorialZeroTimeScale, nullptr);
    EXPECT_EQ(hooks.tutorialPanelSelect, nullptr);
    EXPECT_EQ(hooks.tutorialTimeScaleIncrease, nullptr);
}

TEST_F(TutorialTest, AKillAfterTheRatingNeitherCoversTheResultNorRatesAgain) {
    scenes_->hunt = scenes_->points = scenes_->fetched = 0;
    LoadTutorial();
    Reload();
    RunFor(38);
    KillBird();  // a last bird falls: its panel would come after the rating
    RunFor(4);
    ASSERT_EQ(Rating()->totalStars, 3);
    ASSERT_FLOAT_EQ(ws::Time::timeScale(), GameManager::kFrozenTimeScale);
    RunFor(10);
    EXPECT_EQ(Shown(), -1);
    EXPECT_FLOAT_EQ(ws::Time::timeScale(), GameManager::kFrozenTimeScale);
    EXPECT_EQ(Rating()->totalStars, 3);
}

}  // namespace
}  // namespace wstest
