// The main menu as a player meets it: which panel opens, the level buttons with their stars
// and locks, the mission text, the pages, the ways out of every panel, sound and coins.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/ui/event_system.h"
#include "platform/config.h"

#include "game/menus/MenuManger.h"
#include "game/common/MusicDontDestroy.h"
#include "game/menus/ScrollSnapRect.h"
#include "platform/audio.h"
#include "platform/levels.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "tests/game/menus/menu_fixture.h"

namespace wstest {
namespace {

// Looked up afresh at each call, because every Load builds a new scene and a pointer kept from the
// one before would dangle.
MenuManger* Manager() { return ws::FindObjectOfType<MenuManger>(); }
ScrollSnapRect* Pages() { return ws::FindObjectOfType<ScrollSnapRect>(); }

// Three loads in a row: without a request the menu opens on the title, with the saved MainMenu
// flag at 1 it opens on the level selection, and the third load shows that the flag was used up by
// the second.
TEST_F(MainMenuTest, OpensOnTheTitleOrOnTheLevelSelectionWhenAsked) {
    ws::Time::SetTimeScale(0.00001f);  // as a paused level leaves it
    Load();
    Settle();
    EXPECT_TRUE(Shown("Title"));
    // A closed panel is still an active object. Panel() finds active objects only and returns null
    // for others, so this line also relies on closing not switching the object off.
    EXPECT_FALSE(Panel("LevelSelection")->isOpen());
    EXPECT_EQ(ws::Time::timeScale(), 1.0f);
    // One button per level, in level order. Other tests index GraphicArray with the 0-based
    // mission number.
    EXPECT_EQ(ws::Levels::count(), static_cast<int>(Manager()->GraphicArray.size()));

    ws::Prefs::SetInt("MainMenu", 1);
    // A stale name on purpose. The mission panel is expected to show the bolt rifle below, so the
    // menu has to replace this text from the saved selection and not print what it finds.
    ws::Prefs::SetString("GunName", "Old name");
    Load();
    Settle();
    EXPECT_TRUE(Shown("LevelSelection"));
    EXPECT_FALSE(Panel("Title")->isOpen());
    // The request holds for one opening. If it stayed at 1, every later visit to the menu would
    // skip the title.
    EXPECT_EQ(ws::Prefs::GetInt("MainMenu"), 0);
    // The equipped lines follow the saved selection every frame.
    EXPECT_EQ(TextAt("LevelSelection/Mission/Equipped1"), "Gun: Bolt rifle");

    Load();
    Settle();
    EXPECT_TRUE(Shown("Title"));
}

// The stars text is a list of records, each closed by a comma. The last digit of a record is the
// star count and the digits before it are the level, so 103 means level 10 with 3 stars and 12
// means level 1 with 2 stars.
struct StarCase {
    const char* name;
    const char* stars;
    int first, second, third;  // stars on buttons 1..3
    int total;
    int skipped;  // records skipped, one warning each
};

class StarDisplay : public MainMenuTest, public ::testing::WithParamInterface<StarCase> {};

// The last record of a level wins; records the game never writes are skipped.
TEST_P(StarDisplay, ButtonsShowTheLastRecordOfTheirLevel) {
    const StarCase& c = GetParam();
    ws::Prefs::SetString("Stars", c.stars);
    Load();
    // Two frames are enough here: the star icons and the total do not wait for a panel to finish
    // opening, and the level buttons can be found while their panel is closed.
    Frames(2);
    EXPECT_EQ(StarsShown(1), c.first);
    EXPECT_EQ(StarsShown(2), c.second);
    EXPECT_EQ(StarsShown(3), c.third);
    EXPECT_EQ(ws::Prefs::GetInt("TotalStars"), c.total);
    // The total is checked twice, in the saved value and in the title's text, so that neither can
    // drift from the other.
    EXPECT_EQ(TextAt("Title/StarTotal/Value"), std::to_string(c.total));
    EXPECT_EQ(ws::Prefs::GetString("Stars"), c.stars);  // read, never rewritten
    EXPECT_EQ(skippedStarRecords_, c.skipped);
}

// In LaterWins level 1 gets 2, then 3, then 1 star, and the last one stands although it is lower:
// 1 + 3 = 4 in total. In TwoDigitLevels the total of 5 is 3 for level 10, 1 for level 40 and 1 for
// level 2, of which the first three buttons show just the last. In Bad, 22 and 32 count and the
// other four records are skipped with a warning each.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarDisplay,
    ::testing::Values(StarCase{"Empty", "", 0, 0, 0, 0, 0},
                      StarCase{"LaterWins", "12,23,13,11,", 1, 3, 0, 4, 0},
                      StarCase{"LevelZeroOnFirst", "3,", 3, 0, 0, 3, 0},
                      StarCase{"TwoDigitLevels", "103,401,21,", 0, 1, 0, 5, 0},
                      // Not a number, beyond the 40 levels, more than 3 stars.
                      StarCase{"Bad", "x1,415,22,19,-3,32,", 0, 2, 2, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// MissionSelected counts from 0 and levelscleared is a plain count, so a mission is playable once
// the count has reached its index. Mission 4 is the fifth level: with 3 cleared it is locked, with
// 4 it opens. A selection of 100 is brought down to the last button, index 39, which 40 cleared
// levels open.
TEST_F(MainMenuTest, PlayIsLockedUntilTheLevelBeforeIsCleared) {
    struct Case {
        int selected, cleared;
        bool playable;
        int highlighted;  // 0-based button
    } cases[] = {{4, 3, false, 4}, {4, 4, true, 4}, {0, 0, true, 0}, {100, 40, true, 39}};
    for (const Case& c : cases) {
        ws::Prefs::SetInt("MissionSelected", c.selected);
        ws::Prefs::SetInt("levelscleared", c.cleared);
        Load();
        Frames(2);
        // PlayLevel and Locked take turns, so one of them is inactive at any time. Any() reaches
        // it where At() would return null.
        EXPECT_EQ(Any("LevelSelection/Mission/PlayLevel")->activeSelf(), c.playable) << c.selected;
        EXPECT_EQ(Any("LevelSelection/Mission/Locked")->activeSelf(), !c.playable) << c.selected;
        auto& buttons = Manager()->GraphicArray;
        // Every button is checked, not just the chosen one, so a highlight left behind on another
        // button fails as well.
        for (size_t i = 0; i < buttons.size(); ++i) {
            bool on = static_cast<int>(i) == c.highlighted;
            EXPECT_FLOAT_EQ(buttons[i]->transform()->localScale().x, on ? 1.2f : 1.0f) << i;
            EXPECT_FLOAT_EQ(buttons[i]->GetComponent<ws::Image>()->color.r, on ? 0.5f : 1.0f) << i;
        }
    }
}

// Three ways of counting meet here. The button, the level row and the scene are number 3, while
// the saved mission and the word in the caption are 2. Two cleared levels are what makes mission 2
// playable.
TEST_F(MainMenuTest, ChoosingALevelShowsItsMissionAndPlayLoadsIt) {
    ws::Prefs::SetInt("levelscleared", 2);
    Load();
    Settle();
    Tap("Title/Buttons/Play");
    Settle();
    ASSERT_TRUE(Shown("LevelSelection"));
    Tap("LevelSelection/Pages/Content/Page1/Level3");
    EXPECT_EQ(ws::Prefs::GetInt("MissionSelected"), 2);
    ws::LevelRow row = ws::Levels::Row(3);
    EXPECT_EQ(TextAt("LevelSelection/Mission/Caption"), "Mission two Objective");
    EXPECT_EQ(TextAt("LevelSelection/Mission/First"), "Hunt: " + std::to_string(row.hunt));
    EXPECT_EQ(TextAt("LevelSelection/Mission/Second"), "Score: " + std::to_string(row.points));
    EXPECT_EQ(TextAt("LevelSelection/Mission/Third"), "Fetched: " + std::to_string(row.fetched));
    EXPECT_EQ(TextAt("LevelSelection/Mission/Fourth"),
              "Time: " + std::to_string(static_cast<int>(row.timer)));

    Tap("LevelSelection/Mission/PlayLevel");
    // The menu's own loading panel covers the screen and counts up while the level builds.
    ASSERT_NE(MenuManger::async2, nullptr);
    // The load must not bring an overlay of its own, or it would lie on top of the menu's loading
    // panel.
    EXPECT_FALSE(MenuManger::async2->overlay);
    EXPECT_TRUE(Panel("Loading")->isOpen());
    // How far the load has come by now is not fixed, so just the percent sign at the end is
    // checked.
    std::string percent = TextAt("Loading/Percent");
    EXPECT_EQ(percent.back(), '%');
    // Waits up to 600 frames, ten seconds of game time, and stops as soon as the scene changes. A
    // load that hangs then fails on the next line and does not block the run.
    for (int i = 0; i < 600 && ActiveScene() == "MainMenu"; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), "Level3");
}

TEST_F(MainMenuTest, ALevelThatCannotLoadLeavesTheMenuUsable) {
    Load();
    Settle();
    Tap("Title/Buttons/Play");
    Settle();
    // Level scenes missing from the list: the load fails with a message.
    engine_.SetSceneList({"MainMenu"});
    // Counted just before the tap, so that messages logged earlier do not pass for the failed
    // load's own.
    size_t errors = engine_.log().errors();
    Tap("LevelSelection/Mission/PlayLevel");
    EXPECT_GT(engine_.log().errors(), errors);
    // A failed load may leave no handle behind and no loading panel open. Either would suggest a
    // load still under way and, with the panel on top, keep the player from the buttons.
    EXPECT_EQ(MenuManger::async2, nullptr);
    EXPECT_FALSE(Panel("Loading")->isOpen());
    // Half a second more, in case the failure shows its effect later than the tap.
    Frames(30);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_TRUE(Shown("LevelSelection"));
    Tap("LevelSelection/Back");
    Settle();
    EXPECT_TRUE(Shown("Title"));
}

// Every panel the title opens can be left, with its back button and with Escape (Cancel).
TEST_F(MainMenuTest, EveryPanelHasAWayBack) {
    Load();
    Settle();
    struct Case {
        const char* button;
        const char* panel;
    } cases[] = {{"Play", "LevelSelection"}, {"Shop", "Shop"}, {"Settings", "Settings"},
                 {"Coins", "CoinShop"}};
    // Each panel is opened twice, once left by its button and once by the key. Every round has to
    // end on the title, since the next one starts by tapping a title button.
    for (const Case& c : cases)
        for (bool withKey : {false, true}) {
            Tap(std::string("Title/Buttons/") + c.button);
            Settle();
            ASSERT_TRUE(Shown(c.panel)) << c.panel;
            if (withKey)
                PressButton("Cancel");
            else
                Tap(std::string(c.panel) + "/Back");
            Settle();
            EXPECT_FALSE(Panel(c.panel)->isOpen()) << c.panel << " key " << withKey;
            EXPECT_TRUE(Shown("Title")) << c.panel << " key " << withKey;
        }
    // On the title there is nothing to go back to.
    PressButton("Cancel");
    Settle();
    EXPECT_TRUE(Shown("Title"));
}

// The title's focus order from the top is Play, Shop, Settings. A lean of -1 on the vertical axis
// goes down and 1 goes up.
TEST_F(MainMenuTest, KeysAndPadMoveTheFocusAndPress) {
    Load();
    Settle();
    auto* events = engine_.Get<ws::EventSystem>();
    EXPECT_EQ(events->focused(), nullptr);
    Lean("Vertical", -1);  // the first press shows the focus, on the top button
    ASSERT_NE(events->focused(), nullptr);
    EXPECT_EQ(events->focused()->gameObject()->name(), "Play");
    // The focus is visible now, so leans move it: two down lead from Play over Shop to Settings.
    // The two up that follow lead back to Play, which Submit then presses.
    Lean("Vertical", -1);
    Lean("Vertical", -1);
    EXPECT_EQ(events->focused()->gameObject()->name(), "Settings");
    Lean("Vertical", 1);
    EXPECT_EQ(events->focused()->gameObject()->name(), "Shop");
    Lean("Vertical", 1);
    PressButton("Submit");
    Settle();
    ASSERT_TRUE(Shown("LevelSelection"));
    // The focus moved on to the panel that opened; the title's buttons are out of reach.
    Frames(2);
    ASSERT_NE(events->focused(), nullptr);
    EXPECT_FALSE(Panel("Title")->isOpen());
    // Goes up, right, down and left, three times round. Wherever that ends, the focus must still
    // exist and sit on something that can be pressed.
    for (int i = 0; i < 12; ++i) Lean(i % 2 ? "Horizontal" : "Vertical", i % 4 < 2 ? 1 : -1);
    ASSERT_NE(events->focused(), nullptr);
    EXPECT_TRUE(events->focused()->IsInteractable());
    // A tap hides the focus again.
    Tap("LevelSelection/Pages/Content/Page1/Level1");
    EXPECT_EQ(events->focused(), nullptr);
}

TEST_F(MainMenuTest, EachPanelsFocusStartsOnItsMainButtonAndNeverReachesTheBanner) {
    Load();
    // The banner turns up some time after the menu does, so this waits up to five seconds for it.
    // Without the banner on screen the checks below would pass without proving anything.
    for (int i = 0; i < 60 * 5 && !ws::GameObject::Find("AdOverlay/Banner"); ++i) Frames(1);
    ASSERT_NE(ws::GameObject::Find("AdOverlay/Banner"), nullptr);
    auto* events = engine_.Get<ws::EventSystem>();
    // Gives a dash when nothing has the focus, so a lost focus shows up as a failed comparison and
    // not as a null pointer.
    auto focus = [&] { return events->focused() ? events->focused()->gameObject()->name() : "-"; };
    Settle();
    Lean("Vertical", 1);
    EXPECT_EQ(focus(), "Play");
    // Wanders in both directions first, so that the climb to the top does not start from the main
    // button alone.
    for (int i = 0; i < 6; ++i) Lean(i % 3 ? "Horizontal" : "Vertical", i % 2 ? 1 : -1);
    for (int i = 0; i < 4; ++i) Lean("Vertical", 1);  // up past the top of every panel
    EXPECT_NE(focus(), "Banner");
    struct Case {
        const char* button;
        const char* panel;
        const char* first;
    } cases[] = {{"Play", "LevelSelection", "PlayLevel"},
                 {"Shop", "Shop", "Birds"},
                 {"Settings", "Settings", "SoundOff"},
                 {"Coins", "CoinShop", "Buy8k"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Tap(std::string("Title/Buttons/") + c.button);  // a tap hides the focus
        Settle();
        ASSERT_TRUE(Shown(c.panel));
        Lean("Horizontal", 1);  // the first press shows it
        EXPECT_EQ(focus(), c.first);
        // The banner is not part of any panel, so running past the top edge is the likeliest way
        // to land on it.
        for (int i = 0; i < 5; ++i) Lean("Vertical", 1);
        EXPECT_NE(focus(), "Banner");
        PressButton("Cancel");
        Settle();
    }
}

// Missions and pages both count from 0 here. The pairs 4 and 5, 12 and 13, 27 and 28, 34 and 35
// lie on either side of a page's end, and 100 lands on the last page.
TEST_F(MainMenuTest, OpensOnThePageOfTheSelectedMission) {
    struct Case {
        int selected, page;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {12, 1}, {13, 2}, {27, 3}, {28, 4}, {34, 4}, {35, 5}, {100, 5}};
    for (const Case& c : cases) {
        ws::Prefs::SetInt("MissionSelected", c.selected);
        Load();
        // One frame, too short for a glide: the menu has to open already standing on the page. The
        // current page and the nearest page must agree by then.
        Frames(1);
        EXPECT_EQ(Pages()->currentPage(), c.page) << c.selected;
        EXPECT_EQ(Pages()->GetNearestPage(), c.page) << c.selected;
    }
    // A mission below 0 has no page. Past the last mission the answer is the last page, as the 100
    // above shows.
    EXPECT_EQ(ScrollSnapRect::PageOfMission(-1), -1);
    // The buttons sit on the pages the paged view names.
    for (int m = 0; m < ws::Levels::count(); ++m)
        EXPECT_NE(At("LevelSelection/Pages/Content/Page" +
                      std::to_string(ScrollSnapRect::PageOfMission(m) + 1) + "/Level" +
                      std::to_string(m + 1)),
                  nullptr)
            << m;
}

// The steps build on each other, so their order matters. The swipes lead from page 0 to 1, 1, 2
// and back to 1, the long flick to 3, the arrows to 5 and at last back to 0.
TEST_F(MainMenuTest, SwipesAndButtonsTurnThePages) {
    Load();
    Settle();
    Tap("Title/Buttons/Play");
    Settle();
    ScrollSnapRect* pages = Pages();
    auto* sound = At("LevelSelection/Pages")->GetComponent<ws::AudioSource>();
    ws::Vector2 mid = CentreOf("LevelSelection/Pages");
    // Turns canvas units into pixels, with a canvas 1080 units high. On a screen 540 pixels high a
    // swipe of -300 units is -150 pixels.
    float unit = ws::Screen::height() / 1080.0f;
    struct Swipe {
        const char* name;
        float dx;         // canvas units, leftwards negative
        double seconds;
        int page;
    } swipes[] = {{"FastLeftGoesOn", -300, 0.1, 1},
                  {"SlowShortStays", -200, 1.0, 1},
                  {"SlowPastHalfSnapsNext", -700, 1.0, 2},
                  {"FastRightGoesBack", 300, 0.1, 1}};
    for (const Swipe& s : swipes) {
        // Silenced before each swipe, so that a sound heard afterwards belongs to this one. The
        // short swipe that stays on its page has to sound too, as it glides back.
        sound->Stop();
        input_->DragTouch(4, mid, mid + ws::Vector2{s.dx * unit, 0},
                          engine_.clock().unscaledTime + 0.02, s.seconds);
        // The drag starts 0.02 seconds from now, a little over a frame. A swipe of 0.1 seconds
        // takes 6 frames and the 3 extra cover the start and the release.
        Frames(static_cast<int>(s.seconds * 60) + 3);
        EXPECT_TRUE(sound->isPlaying()) << s.name;  // the glide has begun
        Frames(60);
        EXPECT_EQ(pages->currentPage(), s.page) << s.name;
        EXPECT_FALSE(pages->gliding()) << s.name;
        EXPECT_EQ(pages->GetNearestPage(), s.page) << s.name;
    }
    // A flick of more than a page (longer than a finger gets on this screen) snaps to the
    // nearest page, not to the next one.
    auto* content = At("LevelSelection/Pages/Content")->GetComponent<ws::RectTransform>();
    // The handlers are called directly with an event that carries no movement; the shift is made
    // on the content itself between the two OnDrag calls.
    ws::PointerEventData e;
    pages->OnBeginDrag(e);
    pages->OnDrag(e);
    // From page 1, a shift of 1.7 page widths to the left stands at 2.7, so the nearest page is 3.
    // Stepping to the next page would give 2.
    content->anchoredPosition.x -= 1.7f * At("LevelSelection/Pages")->GetComponent<ws::RectTransform>()->rect().width;
    pages->OnDrag(e);
    pages->OnEndDrag(e);
    Frames(60);
    EXPECT_EQ(pages->currentPage(), 3);

    // The arrows glide one page and stay on the ends, sounding each time.
    for (int i = 0; i < 2; ++i) Tap("LevelSelection/Next");
    Frames(60);
    EXPECT_EQ(pages->currentPage(), 5);
    sound->Stop();
    Tap("LevelSelection/Next");
    EXPECT_TRUE(sound->isPlaying());
    Frames(60);
    EXPECT_EQ(pages->currentPage(), 5);
    // From page 5 five taps reach page 0, and the two left over must not run past it. A tap takes
    // four frames, so these come in quick succession without waiting for a glide to end.
    for (int i = 0; i < 7; ++i) Tap("LevelSelection/Previous");
    Frames(60);
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(MainMenuTest, SoundSwitchesEverySoundOfTheGameForTheRun) {
    Load();
    Settle();
    Tap("Title/Buttons/Settings");
    Settle();
    // This pointer belongs to the scene loaded above and may not be used after the next Load.
    auto* label = At("Settings/Box/SoundRow/Sound")->GetComponent<ws::Text>();
    EXPECT_GE(label->color.a, 1.0f);
    EXPECT_FLOAT_EQ(label->color.r, 0.0f);
    Tap("Settings/Box/SoundRow/SoundOff");
    Frames(1);
    // The label is faded to show that sound is off; its full alpha comes back with SoundOn.
    EXPECT_FLOAT_EQ(label->color.a, 0.3f);
    EXPECT_EQ(ws::AudioListener::volume(), 0.0f);
    EXPECT_EQ(ws::Prefs::GetInt("vol"), 0);
    EXPECT_FALSE(At("Settings/Box/SoundRow/SoundOff"));  // hidden: the other button shows
    EXPECT_TRUE(At("Settings/Box/SoundRow/SoundOn"));
    // Silence holds in a level too, and back in the menu.
    Load("Level2");
    Frames(5);
    EXPECT_EQ(ws::AudioListener::volume(), 0.0f);
    Load();
    Settle();
    Tap("Title/Buttons/Settings");
    Settle();
    Tap("Settings/Box/SoundRow/SoundOn");
    Frames(1);
    EXPECT_EQ(ws::AudioListener::volume(), 1.0f);
    EXPECT_EQ(ws::Prefs::GetInt("vol"), 1);
    // Looked up again because the loads in between have replaced the scene that the first label
    // was in.
    EXPECT_GE(At("Settings/Box/SoundRow/Sound")->GetComponent<ws::Text>()->color.a, 1.0f);
}

// The three grants add up: 8000, then 28000 with 20000 more, then 63000 with another 35000.
TEST_F(MainMenuTest, CoinGrantsQualityAndTheWebLink) {
    Load();
    Settle();
    Tap("Title/Buttons/Coins");
    Settle();
    ASSERT_TRUE(Shown("CoinShop"));
    EXPECT_TRUE(Panel("Title")->isOpen());  // a side panel over the title
    Tap("CoinShop/Box/Buy8k");
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), 8000);
    Tap("CoinShop/Box/Buy20k");
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), 28000);
    Tap("CoinShop/Box/Buy35k");
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), 63000);
    // The balance text catches up with the saved coins in the next frame.
    Frames(1);
    EXPECT_EQ(TextAt("CoinShop/Box/Balance/Value"), "63000");
    Tap("CoinShop/Back");
    Settle();

    Tap("Title/Buttons/Settings");
    Settle();
    // The first entry names the pair type and so fixes it for the others. The levels count from 0
    // in the order Low, Medium, High.
    for (auto [button, level] : {std::pair{"Low", 0}, {"Medium", 1}, {"High", 2}}) {
        Tap(std::string("Settings/Box/") + button);
        EXPECT_EQ(engine_.qualityLevel, level);
        Frames(1);
        EXPECT_EQ(TextAt("Settings/Box/QualityNote"), std::string("Now: ") + button);
    }
    Tap("Settings/Back");
    Settle();
    Tap("Title/Buttons/More");
    // The fixture's openUrl hook catches the address, so no browser opens.
    EXPECT_EQ(opened_, ws::Config::GetString("policyUrl"));
}

TEST_F(MainMenuTest, MusicPlaysOnThroughALevelAndBack) {
    Load();
    Frames(2);
    MusicDontDestroy* music = MusicDontDestroy::instance.get();
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<ws::AudioSource>();
    ASSERT_TRUE(source->isPlaying());
    // The id belongs to one playing voice. A restarted track would get another, so an equal id
    // further down means the music ran on without a break.
    uint64_t voice = source->voices().front().id;
    for (const char* scene : {"Level2", "MainMenu", "Level7"}) {
        Load(scene);
        Frames(3);
        EXPECT_EQ(MusicDontDestroy::instance.get(), music) << scene;
        // The way back to the menu is the case that matters: that scene could bring a second music
        // object with it.
        EXPECT_EQ(ws::FindObjectsOfType<MusicDontDestroy>(true).size(), 1u) << scene;
        ASSERT_TRUE(source->isPlaying()) << scene;
        EXPECT_EQ(source->voices().front().id, voice) << scene;  // never restarted
    }
}

TEST_F(MainMenuTest, StarTotalsLiftTheRankLocks) {
    // Forty stars exactly lifts the first lock, not the second.
    std::string forty;
    // Thirteen levels with 3 stars give 39, and the record 141, level 14 with 1 star, makes it 40.
    for (int level = 1; level <= 13; ++level) forty += std::to_string(level) + "3,";
    forty += "141,";
    for (auto [list, silver, gold] :
         {std::tuple{std::string("13,23,"), true, true}, {forty, false, true}}) {
        ws::Prefs::SetString("Stars", list);
        Load();
        Frames(2);
        // At() finds active objects only, so a result other than null means that the lock is
        // showing.
        EXPECT_EQ(At("LevelSelection/SilverHunter/Locked") != nullptr, silver) << list;
        EXPECT_EQ(At("LevelSelection/GoldHunter/Locked") != nullptr, gold) << list;
    }
}

}  // namespace
}  // namespace wstest
