// The menu's smaller parts on their own: loading labels, the tap-to-continue loader, the page
// chooser and the rule that a second music object goes.
#include <gtest/gtest.h>

#include "game/level/gamplaymanager.h"
#include "game/level/LoadingPercentage2.h"
#include "game/menus/LoadingPercentage.h"
#include "game/menus/MenuManger.h"
#include "game/common/MusicDontDestroy.h"
#include "game/menus/PageSelection.h"
#include "game/menus/TaptoContinue.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "tests/game/menus/menu_fixture.h"

namespace wstest {
namespace {

TEST(LoadingLabel, ShowsWholePercentsRoundedDown) {
    for (auto [p, label] : {std::pair{0.0f, "0%"}, {0.456f, "45%"}, {0.9f, "90%"}, {1.0f, "100%"}})
        EXPECT_EQ(LoadingPercentageBase::Label(p), label) << p;
}

TEST(PageChooser, PicksThePageByLevelNumber) {
    // Levels up to 9 are on page 0, 10 to 19 on page 1 and 20 to 30 on page 2, which holds one
    // level more than the page before it. Anything outside, such as 31 or -4, falls back to page
    // 0.
    for (auto [level, page] : {std::pair{0, 0}, {1, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {30, 2},
                               {31, 0}, {-4, 0}})
        EXPECT_EQ(PageSelection::PageFor(level), page) << level;
}

// The labels follow their loads; a label whose load never started keeps "0%".
TEST_F(MainMenuTest, LabelsFollowTheirLoadAndTapToContinueLoadsTheFirstLevel) {
    Load();
    Frames(1);
    // Wired while inactive, then woken, as a scene would build it.
    auto* root = ws::CreateGameObject("Labels");
    root->SetActive(false);
    auto* tapLoading = ws::CreateGameObject("TapLoading", root->transform());
    tapLoading->AddComponent<ws::CanvasGroup>();
    tapLoading->AddComponent<ws::Animator>()->controller =
        ws::Assets::Find<ws::AnimatorController>("loadingPanel");
    auto* panel = tapLoading->AddComponent<Menu1>();
    // Puts a text on the component's own object and wires it in, for either label class, and
    // returns it so the test can read what is shown.
    auto label = [&](auto* component) {
        auto* text = component->gameObject()->template AddComponent<ws::Text>();
        component->_MyText = text;
        return text;
    };
    auto* tapText = label(ws::CreateGameObject("L1", root->transform())->AddComponent<LoadingPercentage1>());
    auto* levelText = label(ws::CreateGameObject("L2", root->transform())->AddComponent<LoadingPercentage2>());
    auto* tap = root->AddComponent<TaptoContinue>();
    tap->LoadingScreen = panel;
    root->SetActive(true);
    Frames(1);
    EXPECT_EQ(tapText->text, "0%");

    tap->LoadMenu();
    EXPECT_TRUE(panel->isOpen());
    ASSERT_NE(TaptoContinue::async1, nullptr);
    EXPECT_EQ(TaptoContinue::async1->scene, "Level1");
    Frames(2);
    // Each frame shows the progress the load had reached when the frame began.
    float progress = TaptoContinue::async1->progress;
    // Must be above zero, or the comparison below could pass with a label that never moved from
    // its first value.
    EXPECT_GT(progress, 0.0f);
    Frames(1);
    EXPECT_EQ(tapText->text, LoadingPercentage1::Label(progress));
    // This label follows the level's load, which nothing here has started.
    EXPECT_EQ(levelText->text, "0%");
    for (int i = 0; i < 600 && ActiveScene() != "Level1"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "Level1");
}

TEST_F(MainMenuTest, ASecondMusicObjectNeverSounds) {
    Load();
    Frames(1);
    MusicDontDestroy* first = MusicDontDestroy::instance.get();
    ASSERT_NE(first, nullptr);
    auto* extra = ws::CreateGameObject("MoreMusic");
    extra->SetActive(false);
    auto* source = extra->AddComponent<ws::AudioSource>();
    // The same clip as the real music, so that silence comes from the rule and not from having
    // nothing to play.
    source->clip = first->GetComponent<ws::AudioSource>()->clip;
    extra->AddComponent<MusicDontDestroy>();
    // Waking comes last, once source and clip are in place, since that is when the second object
    // has to notice the first.
    extra->SetActive(true);
    // Checked before a frame runs: even a moment of doubled music would be heard.
    EXPECT_FALSE(source->isPlaying());
    // The object is gone after this frame, not at once.
    Frames(1);
    EXPECT_EQ(ws::GameObject::Find("MoreMusic"), nullptr);
    EXPECT_EQ(MusicDontDestroy::instance.get(), first);
    EXPECT_TRUE(first->GetComponent<ws::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace wstest
