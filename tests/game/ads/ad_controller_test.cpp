// The ad controller on the real test network, in the shipped scenes: the coin grant of a
// watched video, the toast when none is ready, early closes, interstitials asked for too
// soon, the one controller of a run, banners, the pause interstitial, and handlers run on
// the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "app/setup.h"
#include "engine/ads/ad_system.h"
#include "engine/ui/bindings.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_files.h"
#include "game/ads/AdController.h"
#include "game/common/SavedKeys.h"
#include "platform/audio.h"
#include "platform/gameobject.h"
#include "platform/input.h"
#include "platform/levels.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace wstest {
namespace {

using SavedKeys::Key::TotalCoins;

// Runs the whole game, with its modules and shipped scenes, and steps it by hand. Tests act
// through the controller, the scripted pointer and keys, and judge by the saved coins, the objects
// on the ad overlay and the log lines collected in log_.
class AdControllerTest : public ::testing::Test {
protected:
    AdControllerTest() {
        wsapp::RegisterAllTypes();
        std::string error;
        EXPECT_TRUE(wsapp::AddModules(game_, ws::ContentRoot(), error)) << error;
        ads = game_.ads;
        // Lets the loads succeed, so a test can count on a ready ad after a short wait; the test
        // of the missing video sets 0 instead.
        ads->SetFillRate(1.0);
        engine_.log().AddListener(
            [this](std::string_view, std::string_view line) { log_.emplace_back(line); });
    }

    // A fatal assertion leaves only the function it stands in, so after a failed load the test
    // body still goes on. The same holds for Click.
    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow(name, &error)) << error;
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.6 s is 36 frames, 0.1 s
        // is 6.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine_.Step(1.0f / 60);
    }
    // Clicks an object of the ad overlay, as a finger would.
    void Click(const std::string& path) {
        ws::GameObject* go = ws::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        ws::Vector2 c[4];
        go->GetComponent<ws::RectTransform>()->GetScreenCorners(c);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre of the rectangle.
        ws::Vector2 at = (c[0] + c[2]) * 0.5f;
        game_.script->PointerDown(at);
        // A frame between press and release lets the game see them as two separate events.
        engine_.Step(1.0f / 60);
        game_.script->PointerUp(at);
        engine_.Step(1.0f / 60);
    }
    // Counts whole lines that are equal, not lines that contain the text, so the expected strings
    // must match the log exactly.
    int Logged(const std::string& line) const {
        return static_cast<int>(std::count(log_.begin(), log_.end(), line));
    }
    AdController* Controller() const { return AdController::instance.get(); }

    wsapp::Game game_{std::make_unique<ws::Engine>()};
    // Refers into game_, which must therefore be declared, and so built, before it.
    ws::Engine& engine_ = *game_.engine;
    ws::AdSystem* ads = nullptr;
    std::vector<std::string> log_;
};

const std::string kVideoLoaded = "ads: rewarded video loaded (unit wingshot-test-rewarded)";
const std::string kVideoLoad = "ads: rewarded video load requested (unit wingshot-test-rewarded)";
const std::string kToast = std::string("toast: ") + AdController::kNoVideoToast;

TEST_F(AdControllerTest, AWatchedVideoGrants200CoinsAndPlaysTheRewardSoundOnce) {
    Load("MainMenu");
    ws::Prefs::SetInt(TotalCoins, 1000);
    Seconds(0.6);
    ASSERT_EQ(Logged(kVideoLoaded), 1);
    // The reward arrives from the network's thread; the grant runs here.
    std::thread::id grantedOn;
    auto* sound = Controller()->audioSource.get();
    ASSERT_NE(sound, nullptr);
    // The callback holds locals of this test by reference, so the video has to pay out while the
    // test body is still running; the wait below sees to that.
    Controller()->showRewardVideo([&] {
        grantedOn = std::this_thread::get_id();
        ws::Prefs::SetInt(TotalCoins, ws::Prefs::GetInt(TotalCoins) + AdController::kVideoCoins);
        sound->Play();
    });
    // The extra 0.2 s, twelve frames, leaves time after the video's end for the reward to cross
    // over to the main thread.
    Seconds(ads->settings().videoSeconds + 0.2);
    EXPECT_EQ(grantedOn, std::this_thread::get_id());
    // Together with the check above this proves the hand-over: the event was raised on one thread
    // and the grant ran on another, this one.
    EXPECT_NE(ads->lastRaisedOn(), std::this_thread::get_id());
    EXPECT_EQ(ws::Prefs::GetInt(TotalCoins), 1200);

    // And the real grant, the one the buttons use.
    Click("AdOverlay/RewardedVideo/Close");
    Seconds(0.6);
    ASSERT_EQ(Logged(kVideoLoaded), 2) << "a closed video loads the next one";
    Controller()->ShowVideo();
    Seconds(ads->settings().videoSeconds + 0.2);
    EXPECT_EQ(ws::Prefs::GetInt(TotalCoins), 1400);
    EXPECT_TRUE(sound->isPlaying());
    // The reward came within the 0.2 s of slack, so a sound started by it cannot be far along,
    // while one started with the video would be.
    EXPECT_LT(sound->time(), 0.3f) << "one play, when the reward came";
    Click("AdOverlay/RewardedVideo/Close");
    Seconds(1.0);
    EXPECT_EQ(ws::Prefs::GetInt(TotalCoins), 1400) << "closing pays nothing more";
}

// Every "Watch a video" button reaches the live controller through its own binding.
TEST_F(AdControllerTest, EachWatchAVideoButtonPaysTheReward) {
    const struct {
        const char* scene;
        const char* root;  // active in the scene
        const char* button;  // below it, on a panel that is closed now
    } buttons[] = {
        {"MainMenu", "Canvas", "CoinShop/Box/WatchVideo"},
        {"MainMenu", "Canvas", "Shop/ShopPanel/NotEnough/Box/WatchVideo"},
        {"Level3", "LevelUI", "Canvas/GameOver/Box/WatchVideo"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        Load(b.scene);
        Seconds(0.6);
        // Set afresh for each button, so that every round expects 1000 + 200 whatever the round
        // before paid.
        ws::Prefs::SetInt(TotalCoins, 1000);
        ws::GameObject* root = ws::GameObject::Find(b.root);
        ASSERT_NE(root, nullptr);
        // Searched from the active root through its transform, which also reaches buttons on
        // closed panels.
        ws::Transform* at = root->transform()->Find(b.button);
        ASSERT_NE(at, nullptr);
        auto* button = at->gameObject()->GetComponent<ws::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(ads->rewardedVideo().IsLoaded()) << "a video is ready";
        // What a click on the open panel calls.
        ASSERT_EQ(button->onClick.size(), 1u);
        // The panel is closed, so the binding is invoked directly instead of through the pointer.
        // It is the sole one, as just asserted, and so stands for the whole click.
        ASSERT_TRUE(ws::ui::InvokeBinding(button->onClick[0], *button, button->onClick[0].argument));
        Seconds(ads->settings().videoSeconds + 0.2);
        // Takes the ad off the screen before the next scene and button have their turn.
        Click("AdOverlay/RewardedVideo/Close");
        EXPECT_EQ(ws::Prefs::GetInt(TotalCoins), 1200);
    }
}

TEST_F(AdControllerTest, WithoutALoadedVideoTheToastShowsALoadStartsAndNothingIsGranted) {
    // Must come before the scene loads, because the controller asks for its first video as the
    // scene starts.
    ads->SetFillRate(0);
    Load("MainMenu");
    ws::Prefs::SetInt(TotalCoins, 1000);
    Seconds(0.6);
    Controller()->ShowVideo();
    EXPECT_EQ(Logged(kToast), 1);
    // One request from the start of the scene and one from the ShowVideo that found nothing ready.
    EXPECT_EQ(Logged(kVideoLoad), 2);
    engine_.Step(1.0f / 60);
    EXPECT_NE(ws::GameObject::Find("AdOverlay/Toast"), nullptr);
    EXPECT_FALSE(ads->showingFullScreen());
    // Outlasts the toast, which has to be gone by the last check.
    Seconds(3);
    EXPECT_EQ(ws::Prefs::GetInt(TotalCoins), 1000);
    EXPECT_EQ(ws::GameObject::Find("AdOverlay/Toast"), nullptr);
}

TEST_F(AdControllerTest, ClosingAVideoEarlyGrantsNothingAndLoadsTheNext) {
    Load("MainMenu");
    ws::Prefs::SetInt(TotalCoins, 1000);
    Seconds(0.6);
    Controller()->ShowVideo();
    Seconds(1.0);
    Click("AdOverlay/RewardedVideo/Close");
    // Runs on for the full length of the video, so a reward still pending after the close would
    // show up in the coins.
    Seconds(ads->settings().videoSeconds);
    EXPECT_EQ(ws::Prefs::GetInt(TotalCoins), 1000);
    EXPECT_EQ(Logged(kVideoLoad), 2);
    EXPECT_EQ(Logged(kVideoLoaded), 2);
}

TEST_F(AdControllerTest, AnInterstitialAskedForBeforeItHasLoadedShowsNothing) {
    Load("MainMenu");
    // No frame has run since the scene loaded, so the load begun at its start is still under way
    // and this call's own request is turned down.
    Controller()->showInterstitial();
    Seconds(1.0);
    // By now the ad has loaded, and it must not pop up late for the earlier call.
    EXPECT_FALSE(ads->showingFullScreen());
    EXPECT_EQ(Logged("ads: interstitial load requested; one is already under way "
                     "(unit wingshot-test-interstitial)"),
              1);
    Controller()->showInterstitial();  // loaded by now
    engine_.Step(1.0f / 60);
    EXPECT_TRUE(ads->showingFullScreen());
}

TEST_F(AdControllerTest, ALaterSceneWithItsOwnControllerLeavesTheFirstInChargeSubscribedOnce) {
    Load("MainMenu");
    AdController* first = Controller();
    ASSERT_NE(first, nullptr);
    Seconds(0.2);
    Load("Level3");
    Seconds(0.2);
    Load("MainMenu");
    Seconds(0.2);
    EXPECT_EQ(Controller(), first);
    EXPECT_EQ(ws::FindObjectsOfType<AdController>().size(), 1u);
    // With a second subscription a single watched video would be handled, and paid, twice.
    EXPECT_EQ(ads->rewardedVideo().OnAdRewarded.count(), 1u);
    EXPECT_EQ(ads->rewardedVideo().OnAdClosed.count(), 1u);
    EXPECT_EQ(Logged("ads: initialised (app wingshot-test-app)"), 1);
}

TEST_F(AdControllerTest, TheMenuShowsTheBannerAndALevelTakesItDown) {
    Load("MainMenu");
    Seconds(0.6);
    EXPECT_NE(ws::GameObject::Find("AdOverlay/Banner"), nullptr);
    // A second request replaces the first banner rather than stacking it.
    Controller()->RequestBanner();
    Seconds(0.6);
    int banners = 0;
    // Counts over all objects, since Find returns a single match and could not reveal a stacked
    // second banner.
    ws::ForEachObject([&](ws::GameObject* go) {
        banners += go->activeInHierarchy() && go->name() == "Banner";
    });
    EXPECT_EQ(banners, 1);
    Controller()->destroyBanner();
    engine_.Step(1.0f / 60);
    EXPECT_EQ(ws::GameObject::Find("AdOverlay/Banner"), nullptr);
    Controller()->RequestBanner();
    Seconds(0.6);
    Load("Level3");
    engine_.Step(1.0f / 60);
    EXPECT_EQ(ws::GameObject::Find("AdOverlay/Banner"), nullptr);
    // One line from the direct call above and one from the level taking the banner down; replacing
    // a banner adds none.
    EXPECT_EQ(Logged("--------destroyBanner---------"), 2);
}

TEST_F(AdControllerTest, APauseShowsOneInterstitialAndTheNextOnlyAfterAResume) {
    const std::string shown = "ads: interstitial shown (unit wingshot-test-interstitial)";
    Load("Level3");
    Seconds(0.6);
    game_.script->PressKey(ws::KeyCode::Escape);
    Seconds(0.1);
    EXPECT_EQ(Logged(shown), 1);
    EXPECT_FALSE(ws::Input::GetKey(ws::KeyCode::Escape)) << "the game reads nothing beneath";
    // The ad cannot be closed until this delay has passed; the 0.1 s already stepped serves as
    // margin.
    Seconds(ads->settings().closeDelay);
    Click("AdOverlay/Interstitial/Close");
    Seconds(1.0);  // closed, loaded again
    // With a fresh interstitial loaded, a missing ad here comes from the pause rule and not from
    // an empty stock.
    game_.script->PressKey(ws::KeyCode::Escape);
    Seconds(0.5);
    EXPECT_EQ(Logged(shown), 1) << "still the same pause";

    ws::GameObject* resume = ws::GameObject::Find("LevelUI/Canvas/Pause/Box/Resume");
    ASSERT_NE(resume, nullptr);
    resume->GetComponent<ws::Button>()->Press();
    Seconds(0.2);
    game_.script->PressKey(ws::KeyCode::Escape);
    Seconds(0.1);
    EXPECT_EQ(Logged(shown), 2);
}

// Escape does what a phone's back button does to a full-screen ad, once it may be closed,
// and the game beneath does not see that press.
TEST_F(AdControllerTest, EscapeClosesAFullScreenAdOnceItsCloseButtonShows) {
    // Looks the ad up anew at each call, as the object may be gone or merely inactive after
    // closing.
    auto shown = [] {
        ws::GameObject* ad = ws::GameObject::Find("AdOverlay/Interstitial");
        return ad && ad->activeInHierarchy();
    };
    Load("Level3");
    Seconds(0.6);
    game_.script->PressKey(ws::KeyCode::Escape);
    Seconds(0.1);
    ASSERT_TRUE(shown());
    // Pressed about 0.1 s into the ad, before closeDelay is over, so it must have no effect.
    game_.script->PressKey(ws::KeyCode::Escape);
    Seconds(0.1);
    EXPECT_TRUE(shown()) << "not before the close button";
    Seconds(ads->settings().closeDelay);
    game_.script->PressKey(ws::KeyCode::Escape);
    Seconds(0.1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(Logged("ads: interstitial closed (unit wingshot-test-interstitial)"), 1);
    ws::GameObject* pause = ws::GameObject::Find("LevelUI/Canvas/Pause");
    ASSERT_NE(pause, nullptr);
    // Had the closing press reached the game as well, it could have acted on the pause menu
    // beneath.
    EXPECT_TRUE(pause->GetComponent<ws::CanvasGroup>()->interactable) << "still paused";
}

}  // namespace
}  // namespace wstest
