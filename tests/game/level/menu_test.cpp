// The in-level menu: panel operations and the ways out of a level.
#include <gtest/gtest.h>

#include <functional>

#include "platform/config.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "tests/game/level/level_fixture.h"

namespace wstest {
namespace {

constexpr float kFrozen = 0.00001f;

class MenuTest : public LevelTest {
protected:
    void SetUp() override {
        Load("Level4");
        Frames(1);
    }
    // Clears the level as its countdown would and lets the controller show the panel.
    void ClearLevel() {
        GameManager::LevelCleared = true;
        Frames(1);
    }
};

TEST_F(MenuTest, PanelOperations) {
    Menu1* play = Panel("Play");
    Menu1* pause = Panel("Pause");
    // Open and close leave the current panel alone, and skip an unset panel.
    Menu()->OtherMenuopen(nullptr);
    Menu()->OtherMenu(nullptr);
    Menu()->OtherMenuopen(pause);
    EXPECT_TRUE(pause->isOpen());
    EXPECT_EQ(Menu()->CurrentMenu.get(), play);
    Menu()->OtherMenu(pause);
    EXPECT_FALSE(pause->isOpen());

    // Showothermenu opens over the current panel; ShowMenu replaces it.
    Menu()->Showothermenu(pause);
    EXPECT_TRUE(play->isOpen());
    EXPECT_TRUE(pause->isOpen());
    EXPECT_EQ(Menu()->CurrentMenu.get(), pause);
    Menu()->ShowMenu(play);
    EXPECT_TRUE(play->isOpen());
    EXPECT_FALSE(pause->isOpen());
    EXPECT_EQ(Menu()->CurrentMenu.get(), play);

    // Without a current panel both do nothing.
    Menu()->CurrentMenu = nullptr;
    Menu()->ShowMenu(pause);
    Menu()->Showothermenu(pause);
    EXPECT_FALSE(pause->isOpen());
    EXPECT_EQ(Menu()->CurrentMenu.get(), nullptr);
}

TEST_F(MenuTest, ResumeReturnsToPlay) {
    PressEscape();
    ASSERT_TRUE(Panel("Pause")->isOpen());
    GameManager::PauseOnce = false;
    Menu()->Resume(Panel("Pause"));
    EXPECT_FALSE(Panel("Pause")->isOpen());
    EXPECT_TRUE(Panel("Play")->isOpen());
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::GamePaused);
    EXPECT_TRUE(GameManager::PauseOnce);
    Frames(5);
    EXPECT_TRUE(Panel("Play")->isOpen());
    EXPECT_FALSE(Panel("Pause")->isOpen());
}

struct WayOut {
    const char* name;
    std::function<void(gamplaymanager*, Menu1*)> press;
    const char* scene;
    int mainMenuKey;  // -1: not written
    bool loadingShown;
    bool closesPanel;
};
void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class WayOutTest : public MenuTest, public ::testing::WithParamInterface<WayOut> {};

// Each button on the level-clear panel of level 4 leaves for its scene.
TEST_P(WayOutTest, LoadsItsScene) {
    const WayOut& w = GetParam();
    ws::Prefs::SetInt("MainMenu", 7);
    ClearLevel();
    Menu1* clear = Panel("LevelClear");
    Menu1* loading = Panel("Loading");
    w.press(Menu(), clear);
    EXPECT_FALSE(GameManager::GamePaused || GameManager::LevelCleared);
    EXPECT_EQ(clear->isOpen(), !w.closesPanel);
    EXPECT_EQ(loading->isOpen(), w.loadingShown);
    EXPECT_EQ(ws::Prefs::GetInt("MainMenu"), w.mainMenuKey < 0 ? 7 : w.mainMenuKey);
    RunFor(1.5f);
    EXPECT_EQ(ActiveScene(), w.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WayOutTest,
    ::testing::Values(WayOut{"Replay", [](gamplaymanager* m, Menu1* p) { m->Replay(p); }, "Level4",
                             -1, false, true},
                      WayOut{"Next", [](gamplaymanager* m, Menu1* p) { m->Next(p); }, "Level5", -1,
                             false, true},
                      WayOut{"Mainmenu", [](gamplaymanager* m, Menu1* p) { m->Mainmenu(p); },
                             "MainMenu", 0, true, true},
                      WayOut{"MainMenuNext", [](gamplaymanager* m, Menu1*) { m->MainMenuNext(); },
                             "MainMenu", 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Next runs time again at once and loads one second later, although the level was frozen.
TEST_F(MenuTest, NextWaitsOneSecondFromTheFrozenLevel) {
    ClearLevel();
    ASSERT_EQ(ws::Time::timeScale(), kFrozen);
    Menu()->Next(Panel("LevelClear"));
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    RunFor(0.9f);
    EXPECT_EQ(ActiveScene(), "Level4");
    RunFor(0.3f);
    EXPECT_EQ(ActiveScene(), "Level5");
}

// Replaying keeps the mission that the clear moved on; clearing again moves it once more.
TEST_F(MenuTest, ReplayKeepsTheMissionTheClearGave) {
    ws::Prefs::SetInt("MissionSelected", 3);
    ClearLevel();
    EXPECT_EQ(ws::Prefs::GetInt("MissionSelected"), 4);
    Menu()->Replay(Panel("LevelClear"));
    RunFor(0.5f);
    ASSERT_EQ(ActiveScene(), "Level4");
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    EXPECT_EQ(ws::Prefs::GetInt("MissionSelected"), 4);
    ClearLevel();
    EXPECT_EQ(ws::Prefs::GetInt("MissionSelected"), 5);
}

// The last level's clear panel offers no next level.
TEST_F(LevelTest, NextButtonOnlyWhereThereIsANextLevel) {
    Load("Level11");
    Frames(1);
    EXPECT_TRUE(Object("Canvas/LevelClear/Next")->activeSelf());
    Load("Level12");
    Frames(1);
    EXPECT_FALSE(Object("Canvas/LevelClear/Next")->activeSelf());
}

TEST_F(MenuTest, MoreAppsOpensTheStorePage) {
    Menu()->MoreApps();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], ws::Config::GetString("storeUrl"));
    EXPECT_EQ(opened_[0].rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace wstest
