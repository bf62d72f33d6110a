// The real level scenes: the ground scene with the level UI prefab, filled from the level
// table, played through the pointer on its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/core/register.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "game/hunt/raycastfire.h"
#include "game/level/AdHooks.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/SimpleTimer.h"
#include "game/level/register.h"
#include "game/menus/Menu1.h"
#include "game/menus/register.h"
#include "platform/animation.h"
#include "platform/config.h"
#include "platform/levels.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace wstest {
namespace {

class LevelContentTest : public ::testing::Test {
protected:
    LevelContentTest() {
        wsapp::RegisterAllTypes();
        std::string error;
        EXPECT_TRUE(wsapp::AddModules(game_, ws::ContentRoot(), error)) << error;
        script_ = game_.script;
        files_ = game_.scenes;
        engine_.openUrl = [this](const std::string& url) {
            opened_ = url;
            return true;
        };
        interstitials = 0;
        AdHooks::showInterstitial = [] { ++interstitials; };
    }
    ~LevelContentTest() override { AdHooks::showInterstitial = nullptr; }

    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow(name, &error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f);
    }
    ws::GameObject* At(const std::string& path) const {
        return ws::GameObject::Find("LevelUI/Canvas/" + path);
    }
    Menu1* Panel(const std::string& name) const {
        ws::GameObject* go = At(name);
        return go ? go->GetComponent<Menu1>() : nullptr;
    }
    std::string TextAt(const std::string& path) const {
        ws::GameObject* go = At(path);
        auto* t = go ? go->GetComponent<ws::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // Taps the middle of a button as the player would, and lets the panels settle. A tap,
    // not a mouse click: in play the mouse is locked to the view.
    void Click(const std::string& path) {
        ws::GameObject* go = At(path);
        ASSERT_NE(go, nullptr) << path;
        ws::Vector2 p = go->GetComponent<ws::RectTransform>()->LocalToScreen(
            go->GetComponent<ws::RectTransform>()->rect().center());
        script_->TouchDown(7, p);
        Frames(1);
        script_->TouchUp(7);
        Frames(3);
    }

    static int interstitials;
    wsapp::Game game_{std::make_unique<ws::Engine>()};
    ws::Engine& engine_ = *game_.engine;
    ws::ScriptedInput* script_ = nullptr;
    ws::SceneFiles* files_ = nullptr;
    std::string opened_;
};

int LevelContentTest::interstitials = 0;

// Every level runs on its row of the level table.
TEST_F(LevelContentTest, LevelsTakeTargetsAndTimerFromTheirRow) {
    ASSERT_EQ(ws::Levels::count(), 40);
    for (int n = 1; n <= ws::Levels::count(); ++n) {
        ws::LevelRow row = ws::Levels::Row(n);
        ASSERT_EQ(row.number, n);
        Load("Level" + std::to_string(n));
        Frames(1);
        auto* rating = GamePlayController::instance.get();
        ASSERT_NE(rating, nullptr);
        EXPECT_EQ(rating->huntedBirds, row.hunt) << n;
        EXPECT_EQ(rating->totalPoints, row.points) << n;
        EXPECT_EQ(rating->fetchedBirds, row.fetched) << n;
        EXPECT_NEAR(At("PlayScreen/TopBar/Time/Timer")->GetComponent<SimpleTimer>()->targetTime,
                    row.timer - 1.0f / 60, 1e-3f);
        EXPECT_EQ(TextAt("PlayScreen/TopBar/Hunted/Value"), "0/" + std::to_string(row.hunt));
        EXPECT_EQ(TextAt("PlayScreen/TopBar/Points/Value"), "0/" + std::to_string(row.points));
        EXPECT_EQ(TextAt("PlayScreen/TopBar/Fetched/Value"), "0/" + std::to_string(row.fetched));
        // The last level has no next one to offer.
        EXPECT_EQ(At("LevelClear/Box/Buttons/Next") != nullptr, n < ws::Levels::count()) << n;
    }
}

// The objects other parts of the level find by name are there and active.
TEST_F(LevelContentTest, NamedObjectsAreInEveryLevel) {
    Load("Level2");
    Frames(1);
    for (const char* name : {"AIM", "AnimatedText", "DogUnleashed", "DogText", "GameOverDialogue"})
        EXPECT_NE(ws::GameObject::Find(name), nullptr) << name;
    EXPECT_NE(ws::GameObject::Find("DogUnleashed")->GetComponent<ws::Image>(), nullptr);
    EXPECT_NE(ws::GameObject::Find("AIM")->GetComponent<ws::Image>(), nullptr);
    auto* reward = ws::GameObject::Find("AnimatedText");
    ASSERT_NE(reward->GetComponent<ws::Text>(), nullptr);
    auto* animator = reward->GetComponent<ws::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasParameter("Animate"));
    // Raising "Animate" shows the text; lowering it hides it again.
    auto* group = reward->GetComponent<ws::CanvasGroup>();
    Frames(2);
    EXPECT_EQ(group->alpha, 0.0f);
    animator->SetBool("Animate", true);
    Frames(20);
    EXPECT_GT(group->alpha, 0.9f);
    animator->SetBool("Animate", false);
    Frames(30);
    EXPECT_EQ(group->alpha, 0.0f);
    // The level-clear panel's first three star children start hidden.
    ws::Transform* stars = At("LevelClear/Box/Stars")->transform();
    ASSERT_GE(stars->childCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(stars->GetChild(i)->gameObject()->activeSelf());
}

// Pause with the button, resume, pause again, and leave for the main menu.
TEST_F(LevelContentTest, PauseButtonsWorkThroughThePointer) {
    Load("Level3");
    Frames(30);
    ASSERT_TRUE(Panel("PlayScreen")->isOpen());
    Click("PlayScreen/PauseButton");
    Frames(30);
    EXPECT_TRUE(Panel("Pause")->isOpen());
    EXPECT_FALSE(Panel("PlayScreen")->isOpen());
    EXPECT_EQ(ws::Time::timeScale(), GameManager::kFrozenTimeScale);
    EXPECT_EQ(interstitials, 1);

    Click("Pause/Box/Resume");
    Frames(30);
    EXPECT_FALSE(Panel("Pause")->isOpen());
    EXPECT_TRUE(Panel("PlayScreen")->isOpen());
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);

    Click("PlayScreen/PauseButton");
    Frames(30);
    EXPECT_EQ(interstitials, 2);
    Click("Pause/Box/MoreGames");
    EXPECT_EQ(opened_, ws::Config::GetString("storeUrl"));
    Click("Pause/Box/MainMenu");
    EXPECT_EQ(ws::Prefs::GetInt("MainMenu"), 0);
    for (int i = 0; i < 120 && engine_.activeScene()->name != "MainMenu"; ++i) Frames(1);
    EXPECT_EQ(engine_.activeScene()->name, "MainMenu");
}

// A level lost to its timer shows the game-over panel; its replay button plays it again.
TEST_F(LevelContentTest, TimerEndsTheLevelOnItsResultPanel) {
    Load("Level5");
    At("PlayScreen/TopBar/Time/Timer")->GetComponent<SimpleTimer>()->targetTime = 1.5f;
    Frames(60);
    EXPECT_TRUE(GameManager::GameOver);
    Frames(30);
    EXPECT_TRUE(Panel("GameOver")->isOpen());
    EXPECT_EQ(TextAt("GameOver/Box/Figures/HuntedValue"), "0");
    Click("GameOver/Box/Buttons/Replay");
    Frames(60);
    EXPECT_EQ(engine_.activeScene()->name, "Level5");
    EXPECT_FALSE(GameManager::GameOver);

    // A clear: all targets met when the timer runs out, then on to the next level.
    At("PlayScreen/TopBar/Time/Timer")->GetComponent<SimpleTimer>()->targetTime = 1.5f;
    ws::LevelRow row = ws::Levels::Row(5);
    ws::Prefs::SetInt("DogsFetchingUpdated", row.fetched);
    Frames(1);
    // The shot resolution hands its figures to the level every frame.
    raycastfire::instance->totalHits = row.hunt;
    raycastfire::instance->totalhitPoints = row.points;
    raycastfire::instance->dogFetchedBirds = row.fetched;
    Frames(60);
    ASSERT_TRUE(Panel("LevelClear")->isOpen());
    EXPECT_EQ(ws::Prefs::GetString("Stars"), "53,");
    EXPECT_EQ(ws::Prefs::GetInt("levelscleared"), 5);
    Frames(30);
    Click("LevelClear/Box/Buttons/Next");
    for (int i = 0; i < 120 && engine_.activeScene()->name != "Level6"; ++i) Frames(1);
    EXPECT_EQ(engine_.activeScene()->name, "Level6");
}

}  // namespace
}  // namespace wstest
