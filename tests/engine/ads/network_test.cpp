// The test ad network's loads and events: latency, fill, the no-network switch, replay from
// a seed, and events raised on the network's thread reaching their handlers on this one.
#include <thread>

#include "tests/engine/ads/ads_fixture.h"

namespace wstest {
namespace {

struct LoadCase {
    const char* name;
    double fill;
    bool noNetwork;
    bool loads;
    const char* logged;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class Loads : public AdsTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    Loads() : AdsTest(AdSettings(GetParam().fill)) {}
};

TEST_P(Loads, AnswerAfterTheLatencyFilledOrNot) {
    const LoadCase& c = GetParam();
    ads->SetNoNetwork(c.noNetwork);
    auto ad = ads->CreateInterstitial("test-interstitial");
    ad->LoadAd({});
    ad->Show();  // nothing loaded yet: nothing shows
    Seconds(0.4);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(ads->showingFullScreen());
    Seconds(0.2);
    EXPECT_EQ(ad->IsLoaded(), c.loads);
    EXPECT_TRUE(Logged("ads: interstitial load requested (unit test-interstitial)"));
    EXPECT_TRUE(Logged(c.logged)) << c.logged;
    EXPECT_TRUE(Logged("ads: interstitial show requested; nothing is loaded"));

    // A failed load leaves the ad free to load again; a loaded one keeps its ad.
    ad->LoadAd({});
    Seconds(0.6);
    EXPECT_EQ(ad->IsLoaded(), c.loads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Loads,
    ::testing::Values(LoadCase{"Filled", 1.0, false, true, "interstitial loaded (unit test-interstitial)"},
                      LoadCase{"NoFill", 0.0, false, false, "failed to load: no fill"},
                      LoadCase{"NoNetwork", 1.0, true, false, "failed to load: no network"}),
    [](const auto& info) { return std::string(info.param.name); });

// Which of a run of loads fill, at a fill rate of one half.
std::string FillPattern(uint64_t seed) {
    ws::Engine engine;
    ws::AdSystem* ads = ws::InstallAds(engine, AdSettings(0.5, 0.1, seed));
    ads->Initialize("test-app");
    std::string pattern;
    for (int i = 0; i < 24; ++i) {
        auto ad = ads->CreateInterstitial("unit-" + std::to_string(i));
        ad->LoadAd({});
        for (int f = 0; f < 10; ++f) engine.Step(1.0f / 60);
        pattern += ad->IsLoaded() ? 'x' : '.';
    }
    return pattern;
}

TEST(AdNetworkSeed, TheSameSeedFillsTheSameLoads) {
    std::string a = FillPattern(7);
    EXPECT_EQ(a, FillPattern(7));
    EXPECT_NE(a, FillPattern(8));
    EXPECT_NE(a.find('x'), std::string::npos);
    EXPECT_NE(a.find('.'), std::string::npos);
}

TEST_F(AdsTest, EventsRaisedOnTheNetworkThreadRunOnTheMainThread) {
    auto ad = ads->CreateInterstitial("test-interstitial");
    std::vector<std::thread::id> ranOn;
    ad->OnAdClosed.AddListener([&] { ranOn.push_back(std::this_thread::get_id()); });
    ad->LoadAd({});
    Seconds(0.6);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    Seconds(2.1);
    ws::GameObject* close = At("AdOverlay/Interstitial/Close");
    ASSERT_NE(close, nullptr);
    Click(CentreOf(close));
    Frame();
    ASSERT_EQ(ranOn.size(), 1u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    EXPECT_NE(ads->lastRaisedOn(), std::this_thread::get_id());
    EXPECT_NE(ads->lastRaisedOn(), std::thread::id());
    EXPECT_TRUE(Logged("ads: interstitial closed (unit test-interstitial)"));
    // Closed, it may be loaded again.
    EXPECT_FALSE(ad->IsLoaded());
    ad->LoadAd({});
    Seconds(0.6);
    EXPECT_TRUE(ad->IsLoaded());
}

}  // namespace
}  // namespace wstest
