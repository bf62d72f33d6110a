// The level state controller: flags to panels, frozen time, pointer, progress and ads.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "tests/game/level/level_fixture.h"

namespace wstest {
namespace {

constexpr float kFrozen = 0.00001f;

class StateTest : public LevelTest {
protected:
    void SetUp() override {
        Load("Level3");
        Frames(1);
        // What play leaves behind: a locked, hidden pointer.
        ws::Cursor::SetLockState(ws::CursorLockMode::Locked);
        ws::Cursor::SetVisible(false);
    }
    bool PointerReleased() const {
        return ws::Cursor::visible() && ws::Cursor::lockState() == ws::CursorLockMode::None;
    }
};

// A new level starts from a clean state whatever the last one left.
TEST_F(LevelTest, CreationResetsFlagsKeysAndTime) {
    GameManager::GameOver = GameManager::GamePaused = GameManager::LevelCleared = true;
    GameManager::PauseOnce = false;
    for (const char* key : {"Pause", "LevelClear", "GameOver", "RewardVideo", "Load"})
        ws::Prefs::SetInt(key, 1);
    ws::Time::SetTimeScale(kFrozen);
    Load("Level3");
    EXPECT_FALSE(GameManager::GameOver || GameManager::GamePaused || GameManager::LevelCleared);
    EXPECT_TRUE(GameManager::PauseOnce);
    for (const char* key : {"Pause", "LevelClear", "GameOver", "RewardVideo", "Load"})
        EXPECT_EQ(ws::Prefs::GetInt(key), 0) << key;
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_EQ(bannerRemovals, 1);
    Frames(1);
    EXPECT_TRUE(Panel("Play")->isOpen());
    EXPECT_FALSE(Panel("Loading")->isOpen());
}

TEST_F(StateTest, EscapeDuringPlayPausesWithOneAdPerPause) {
    PressEscape();
    EXPECT_TRUE(GameManager::GamePaused);
    EXPECT_TRUE(Panel("Pause")->isOpen());
    EXPECT_FALSE(Panel("Play")->isOpen());
    EXPECT_EQ(ws::Time::timeScale(), kFrozen);
    EXPECT_TRUE(PointerReleased());
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(ws::Prefs::GetInt("Pause"), 1);
    EXPECT_EQ(LogCount("Pause"), 1u);

    // Still paused: the panel stays, no second ad.
    Frames(30);
    PressEscape();
    EXPECT_TRUE(Panel("Pause")->isOpen());
    EXPECT_EQ(interstitials, 1);

    Menu()->Resume(Panel("Pause"));
    Frames(1);
    EXPECT_TRUE(Panel("Play")->isOpen());
    EXPECT_FALSE(Panel("Pause")->isOpen());
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::GamePaused);
    EXPECT_TRUE(GameManager::PauseOnce);

    // The first pause after a resume shows an ad again; the pause button works as Escape.
    Manager()->gamepause();
    Frames(1);
    EXPECT_TRUE(Panel("Pause")->isOpen());
    EXPECT_EQ(ws::Time::timeScale(), kFrozen);
    EXPECT_EQ(interstitials, 2);
}

// Game over wins over a pause: Escape freezes time but opens no pause panel.
TEST_F(StateTest, EscapeBehindTheGameOverPanelOnlyFreezesTime) {
    GameManager::GameOver = true;
    Frames(1);
    EXPECT_TRUE(Panel("GameOver")->isOpen());
    EXPECT_FALSE(Panel("Play")->isOpen());
    EXPECT_EQ(ws::Prefs::GetInt("GameOver"), 1);
    EXPECT_EQ(LogCount("gameisover"), 1u);
    EXPECT_EQ(interstitials, 1);
    // The level goes on behind the panel.
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_FALSE(PointerReleased());

    PressEscape();
    Frames(10);
    EXPECT_EQ(ws::Time::timeScale(), kFrozen);
    EXPECT_FALSE(Panel("Pause")->isOpen());
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(LogCount("gameisover"), 1u);
}

// After the level-clear panel, Escape still pauses over it and may show another ad.
TEST_F(StateTest, EscapeAfterTheLevelClearPanelOpensThePausePanelToo) {
    GameManager::LevelCleared = true;
    Frames(1);
    EXPECT_TRUE(Panel("LevelClear")->isOpen());
    EXPECT_FALSE(Panel("Play")->isOpen());
    EXPECT_FALSE(GameManager::LevelCleared);
    EXPECT_EQ(ws::Time::timeScale(), kFrozen);
    EXPECT_TRUE(PointerReleased());
    EXPECT_EQ(interstitials, 1);

    PressEscape();
    EXPECT_TRUE(Panel("Pause")->isOpen());
    EXPECT_TRUE(Panel("LevelClear")->isOpen());
    EXPECT_EQ(interstitials, 2);
}

// When several flags meet in one frame, game over wins, then a clear, then a pause.
TEST_F(StateTest, OnePanelPerFrameInOrderOfPrecedence) {
    const struct {
        bool over, cleared, paused;
        const char* opens;
    } cases[] = {{true, true, true, "GameOver"},
                 {false, true, true, "LevelClear"},
                 {false, false, true, "Pause"}};
    for (const auto& c : cases) {
        Load("Level3");
        Frames(1);
        GameManager::GameOver = c.over;
        GameManager::LevelCleared = c.cleared;
        GameManager::GamePaused = c.paused;
        Frames(1);
        for (const char* panel : {"GameOver", "LevelClear", "Pause"})
            EXPECT_EQ(Panel(panel)->isOpen(), std::string(panel) == c.opens)
                << panel << " with " << c.opens << " winning";
    }
}

struct Progress {
    int clearedBefore;
    int clearedAfter;
    int levelClearKey;
};
void PrintTo(const Progress& p, std::ostream* os) {
    *os << "cleared " << p.clearedBefore << " before";
}

class ProgressTest : public StateTest, public ::testing::WithParamInterface<Progress> {};

// Clearing level 3 raises "levelscleared" only past its old value; the mission moves on
// every time.
TEST_P(ProgressTest, LevelClearRecordsProgress) {
    const Progress& p = GetParam();
    ws::Prefs::SetInt("levelscleared", p.clearedBefore);
    ws::Prefs::SetInt("MissionSelected", 2);
    GameManager::LevelCleared = true;
    Frames(1);
    EXPECT_EQ(ws::Prefs::GetInt("levelscleared"), p.clearedAfter);
    EXPECT_EQ(ws::Prefs::GetInt("LevelClear"), p.levelClearKey);
    EXPECT_EQ(ws::Prefs::GetInt("MissionSelected"), 3);
    // Handled once per raising of the flag.
    Frames(5);
    EXPECT_EQ(ws::Prefs::GetInt("MissionSelected"), 3);
    EXPECT_EQ(interstitials, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgressTest,
                         ::testing::Values(Progress{5, 5, 0}, Progress{3, 3, 0}, Progress{2, 3, 1},
                                           Progress{0, 3, 1}));

// The result panels show the figures they are given, and only as many stars.
TEST_F(StateTest, ResultPanelsShowTheirFigures) {
    Manager()->LevelClearBGInfo(7, 2, 180, 0);
    EXPECT_EQ(ActiveStars(), 0);
    EXPECT_EQ(TextOf("Canvas/LevelClear/Hunted"), "7");
    EXPECT_EQ(TextOf("Canvas/LevelClear/Fetched"), "2");
    EXPECT_EQ(TextOf("Canvas/LevelClear/Score"), "180");
    Manager()->LevelClearBGInfo(7, 2, 180, 3);
    EXPECT_EQ(ActiveStars(), 3);
    Manager()->GameOverBGInfo(1, 0, -12);
    EXPECT_EQ(TextOf("Canvas/GameOver/Figures/Hunted"), "1");
    EXPECT_EQ(TextOf("Canvas/GameOver/Figures/Fetched"), "0");
    EXPECT_EQ(TextOf("Canvas/GameOver/Figures/Points"), "-12");
}

}  // namespace
}  // namespace wstest
