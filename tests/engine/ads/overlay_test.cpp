// What the test network shows: the banner at the top, the interstitial whose close button
// comes after a delay, the rewarded video that pays only when its countdown has run out,
// and the toast. While a full-screen ad shows it takes the input: the game reads none and
// the interface beneath gets no touches.
#include "platform/input.h"
#include "tests/engine/ads/ads_fixture.h"

namespace wstest {
namespace {

class Overlays : public AdsTest {
protected:
    // A button of the game's own beneath the ads, covering the screen.
    Overlays() {
        ws::GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<ws::RectTransform>();
        canvas->AddComponent<ws::Canvas>();
        ws::GameObject* go = engine.CreateObject("Under", canvas->transform());
        auto* rt = go->AddComponent<ws::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        go->AddComponent<ws::Image>();
        go->AddComponent<ws::Button>()->onClickListeners.AddListener([this] { ++underClicks; });
    }
    std::string TextAt(const std::string& path) {
        ws::GameObject* go = At(path);
        auto* t = go ? go->GetComponent<ws::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::shared_ptr<ws::InterstitialAd> LoadedInterstitial() {
        auto ad = ads->CreateInterstitial("test-interstitial");
        ad->LoadAd({});
        Seconds(0.6);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }
    int underClicks = 0;
};

TEST_F(Overlays, AnInterstitialTakesTheInputAndClosesOnlyOnceItsButtonHasCome) {
    auto ad = LoadedInterstitial();
    script->HoldButton("Fire1");
    Frame();
    EXPECT_TRUE(ws::Input::GetButton("Fire1"));

    ad->Show();
    Frame();
    EXPECT_TRUE(ads->showingFullScreen());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
    EXPECT_FALSE(ws::Input::GetButton("Fire1")) << "the game beneath reads no input";
    EXPECT_EQ(At("AdOverlay/Interstitial/Close"), nullptr);
    EXPECT_EQ(TextAt("AdOverlay/Interstitial/CloseHint"), "You can close this ad in 2");
    EXPECT_EQ(TextAt("AdOverlay/Interstitial/Card/Unit"), "test-interstitial");

    // Where the close button will be, and the middle: the backdrop takes both touches.
    ws::Vector2 corner{1920 - 60, 1080 - 60};
    Click(corner);
    Click({960, 540});
    EXPECT_TRUE(ads->showingFullScreen());
    EXPECT_EQ(underClicks, 0);

    Seconds(2.0);
    ws::GameObject* close = At("AdOverlay/Interstitial/Close");
    ASSERT_NE(close, nullptr);
    Click(CentreOf(close));
    EXPECT_FALSE(ads->showingFullScreen());
    EXPECT_EQ(At("AdOverlay/Interstitial"), nullptr);
    EXPECT_EQ(underClicks, 0);
    EXPECT_TRUE(ws::Input::GetButton("Fire1")) << "the input is the game's again";
    Click({960, 540});
    EXPECT_EQ(underClicks, 1);
}

struct VideoCase {
    const char* name;
    double closeAfter;
    int rewards;
    friend void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }
};

class Videos : public Overlays, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(Videos, PayOnlyOnceTheCountdownHasRunOut) {
    ws::RewardedVideoAd& video = ads->rewardedVideo();
    int rewards = 0, closes = 0;
    video.OnAdRewarded.AddListener([&](const ws::AdReward&) { ++rewards; });
    video.OnAdClosed.AddListener([&] { ++closes; });
    video.LoadAd({}, "test-rewarded");
    Seconds(0.6);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    Frame();
    EXPECT_EQ(TextAt("AdOverlay/RewardedVideo/Countdown"), "Reward in 3 s");
    Seconds(GetParam().closeAfter);
    EXPECT_EQ(TextAt("AdOverlay/RewardedVideo/Countdown") == "Reward earned",
              GetParam().rewards > 0);
    Click(CentreOf(At("AdOverlay/RewardedVideo/Close")));
    Frame();
    EXPECT_EQ(rewards, GetParam().rewards);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ads->showingFullScreen());
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(Logged("ads: rewarded video reward earned (unit test-rewarded)"),
              GetParam().rewards > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Videos,
                         ::testing::Values(VideoCase{"ClosedEarly", 1.5, 0},
                                           VideoCase{"WatchedToTheEnd", 3.5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlays, TheBannerIsThePhoneSizeAtTheTopUntilDestroyed) {
    script->SetScreenSize(1920, 1080);  // 360 points high: 3 pixels a point
    auto banner = ads->CreateBanner("test-banner", ws::AdSize::Banner(), ws::AdPosition::Top);
    banner->LoadAd({});
    Seconds(0.6);
    ws::GameObject* shown = At("AdOverlay/Banner");
    ASSERT_NE(shown, nullptr);
    ws::Vector2 c[4];
    ws::Engine::SwapCurrent(&engine);
    shown->GetComponent<ws::RectTransform>()->GetScreenCorners(c);
    EXPECT_NEAR(c[2].x - c[0].x, 960, 1);
    EXPECT_NEAR(c[2].y - c[0].y, 150, 1);
    EXPECT_NEAR(c[2].y, 1080, 1);
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 960, 1);
    // It takes the touches on it, and only those; the game plays on beneath.
    Click({960, 1050});
    EXPECT_EQ(underClicks, 0);
    EXPECT_TRUE(Logged("ads: banner clicked (unit test-banner)"));
    Click({960, 500});
    EXPECT_EQ(underClicks, 1);
    EXPECT_FALSE(ads->showingFullScreen());

    banner->Destroy();
    Frame();
    EXPECT_EQ(At("AdOverlay/Banner"), nullptr);
    banner->LoadAd({});  // a destroyed view loads nothing more
    Seconds(0.6);
    EXPECT_EQ(At("AdOverlay/Banner"), nullptr);
}

TEST_F(Overlays, TheToastShowsForAboutTwoSecondsAndTakesNoTouch) {
    ws::Toast::Show("Reward ads is not available, please turn on your network");
    Frame();
    EXPECT_EQ(TextAt("AdOverlay/Toast/Text"),
              "Reward ads is not available, please turn on your network");
    ws::Vector2 on = CentreOf(At("AdOverlay/Toast"));
    EXPECT_LT(on.y, 1080 / 4) << "near the bottom";
    Click(on);
    EXPECT_EQ(underClicks, 1);
    Seconds(1.5);
    EXPECT_NE(At("AdOverlay/Toast"), nullptr);
    Seconds(0.6);
    EXPECT_EQ(At("AdOverlay/Toast"), nullptr);
}

}  // namespace
}  // namespace wstest
