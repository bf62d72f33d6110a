// The real level scenes: the ground scene with the level UI prefab, filled from the level
// table, played through the pointer on its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "app/setup.h"
#include "engine/core/register.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "game/hunt/DogAI.h"
#include "game/hunt/HitMark.h"
#include "game/hunt/raycastfire.h"
#include "game/common/HookSlots.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/SimpleTimer.h"
#include "game/level/register.h"
#include "game/common/Menu1.h"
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
        hooks.showInterstitial = [] { ++interstitials; };
    }
    ~LevelContentTest() override { hooks.showInterstitial = nullptr; }

    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow(name, &error)) << error;
        // The level's ad controller took the hook as it woke; these tests count the requests
        // rather than have an ad cover the panels they press.
        hooks.showInterstitial = [] { ++interstitials; };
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
    // The hunt's overlay: the dog marker and the hit mark with its own sound.
    ASSERT_NE(HitMark::instance.get(), nullptr);
    ASSERT_NE(HitMark::instance->hitSound.get(), nullptr);
    ASSERT_NE(HitMark::instance->hitSound->clip, nullptr);
    EXPECT_EQ(HitMark::instance->hitSound->clip->name, "bird_hit");
    EXPECT_NE(ws::GameObject::Find("DogMarker"), nullptr);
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

// The figures stand in one order everywhere, hunted, points, fetched: across the play
// screen's top bar, and down the level-clear and game-over panels, where the game-over
// panel shows each target beside its figure.
TEST_F(LevelContentTest, EveryScreenListsTheFiguresInOneOrder) {
    Load("Level3");
    Frames(1);
    auto centre = [&](const std::string& path) {
        ws::GameObject* go = At(path);
        if (!go) {
            ADD_FAILURE() << "no " << path;
            return ws::Vector2{};
        }
        auto* rt = go->GetComponent<ws::RectTransform>();
        return rt->LocalToScreen(rt->rect().center());
    };
    auto leftToRight = [&](std::initializer_list<const char*> paths) {
        std::vector<float> x;
        for (const char* p : paths) x.push_back(centre(p).x);
        EXPECT_TRUE(std::is_sorted(x.begin(), x.end())) << *paths.begin();
    };
    auto topToBottom = [&](std::initializer_list<const char*> paths) {
        std::vector<float> y;
        for (const char* p : paths) y.push_back(-centre(p).y);
        EXPECT_TRUE(std::is_sorted(y.begin(), y.end())) << *paths.begin();
    };
    leftToRight({"PlayScreen/TopBar/Hunted", "PlayScreen/TopBar/Points", "PlayScreen/TopBar/Fetched"});
    topToBottom({"LevelClear/Box/Figures/BirdsHuntedValue", "LevelClear/Box/Figures/PointsValue",
                 "LevelClear/Box/Figures/BirdsFetchedValue"});
    for (const char* row : {"Hunted", "Points", "Fetched"}) {
        SCOPED_TRACE(row);
        std::string r = row;
        float value = centre("GameOver/Box/Figures/" + r + "Value").y;
        EXPECT_FLOAT_EQ(centre("GameOver/Box/FigureLabels/" + r + "Label").y, value);
        EXPECT_FLOAT_EQ(centre("GameOver/Box/Targets/" + r + "Target").y, value);
        EXPECT_LT(centre("GameOver/Box/Figures/" + r + "Value").x,
                  centre("GameOver/Box/Targets/" + r + "Target").x);
    }
    topToBottom({"GameOver/Box/Figures/HuntedValue", "GameOver/Box/Figures/PointsValue",
                 "GameOver/Box/Figures/FetchedValue"});

    ws::LevelRow row = ws::Levels::Row(3);
    EXPECT_EQ(TextAt("GameOver/Box/Targets/HuntedTarget"), "/" + std::to_string(row.hunt));
    EXPECT_EQ(TextAt("GameOver/Box/Targets/PointsTarget"), "/" + std::to_string(row.points));
    EXPECT_EQ(TextAt("GameOver/Box/Targets/FetchedTarget"), "/" + std::to_string(row.fetched));
    // The figures land in their rows.
    GamePlayController::instance->UpdateInfo(1, 7, 0);
    GamePlayController::instance->LevelClear();
    EXPECT_EQ(TextAt("GameOver/Box/Figures/HuntedValue"), "1");
    EXPECT_EQ(TextAt("GameOver/Box/Figures/PointsValue"), "7");
    EXPECT_EQ(TextAt("GameOver/Box/Figures/FetchedValue"), "0");
}

// Shooting the dog loses the level, also when the countdown runs out before the game-over
// panel comes: the countdown then neither rates the level nor records anything.
TEST_F(LevelContentTest, AShotDogLosesTheLevelEvenWhenTheCountdownEndsFirst) {
    ws::LevelRow row = ws::Levels::Row(4);
    for (float timeLeft : {1.5f, 10.0f}) {  // before and after the game over has come
        SCOPED_TRACE(timeLeft);
        ws::Prefs::SetString("Stars", "");
        ws::Prefs::SetInt("levelscleared", 0);
        Load("Level4");
        Frames(1);
        // Every target met, so that a rating would clear the level with three stars.
        raycastfire::instance->totalHits = row.hunt;
        raycastfire::instance->totalhitPoints = row.points;
        ws::Prefs::SetInt("DogsFetchingUpdated", row.fetched);
        DogAI::instance->GameOver();  // what a shot on the dog does
        At("PlayScreen/TopBar/Time/Timer")->GetComponent<SimpleTimer>()->targetTime = timeLeft;
        Frames(60 * 12);
        EXPECT_TRUE(GameManager::GameOver);
        EXPECT_TRUE(Panel("GameOver")->isOpen());
        EXPECT_FALSE(Panel("LevelClear")->isOpen());
        EXPECT_EQ(GamePlayController::instance->totalStars, 0);
        EXPECT_EQ(ws::Prefs::GetString("Stars"), "");
        EXPECT_EQ(ws::Prefs::GetInt("levelscleared"), 0);
        EXPECT_EQ(ws::Prefs::GetInt("LevelClear"), 0);
    }
}

// The mouse that clicks a panel's button is also the fire button: the click must not shoot,
// neither behind the level-clear panel nor behind the game-over panel, where time runs on.
// (In play the mouse is held by the view; here a tap stands for the click's pointer.)
TEST_F(LevelContentTest, ClicksOnResultPanelsNeverFireTheGun) {
    auto shots = [&] { return engine_.log().Count("Firing Bullet"); };
    // The press on the button is "Fire1" as well, as the mouse's left button is.
    auto mouseClick = [&](const std::string& path) {
        auto* rt = At(path)->GetComponent<ws::RectTransform>();
        ws::Vector2 p = rt->LocalToScreen(rt->rect().center());
        script_->TouchDown(7, p);
        script_->HoldButton("Fire1");
        Frames(3);
        script_->TouchUp(7);
        script_->ReleaseButton("Fire1");
        Frames(3);
    };
    ws::LevelRow row = ws::Levels::Row(5);
    Load("Level5");
    Frames(1);
    raycastfire::instance->totalHits = row.hunt;
    At("PlayScreen/TopBar/Time/Timer")->GetComponent<SimpleTimer>()->targetTime = 1.2f;
    Frames(90);
    ASSERT_TRUE(Panel("LevelClear")->isOpen());
    size_t before = shots();
    mouseClick("LevelClear/Box/Buttons/Next");
    EXPECT_EQ(shots(), before) << "the click on Next fired";
    for (int i = 0; i < 120 && engine_.activeScene()->name != "Level6"; ++i) Frames(1);
    ASSERT_EQ(engine_.activeScene()->name, "Level6");

    // Lost: the game-over panel is up and the level runs on behind it.
    At("PlayScreen/TopBar/Time/Timer")->GetComponent<SimpleTimer>()->targetTime = 1.2f;
    Frames(90);
    ASSERT_TRUE(Panel("GameOver")->isOpen());
    before = shots();
    script_->HoldButton("Fire1");
    Frames(60);
    script_->ReleaseButton("Fire1");
    mouseClick("GameOver/Box/Buttons/Replay");
    EXPECT_EQ(shots(), before) << "the gun fired behind the game-over panel";
}

}  // namespace
}  // namespace wstest
