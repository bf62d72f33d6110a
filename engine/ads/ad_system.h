// Ads and the toast: the engine's implementation of platform/ads.h. It is a test ad network
// that behaves like a real one: loads take time and may come back empty, every event is
// raised on the network's own thread (ads::AdWorker) and handed to the game on the main
// thread in phase (1) of the frame, right after the input is read. What it shows is drawn
// over the game (ads::AdOverlay): a banner at the top, full-screen interstitials whose close
// button comes after a delay, and rewarded videos that count down to their reward. While a
// full-screen ad shows it takes all input: the game reads none and the pointer is free.
// Every request and event goes to the log with its unit identifier.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/ads/ad_worker.h"
#include "engine/core/engine.h"
#include "platform/ads.h"

namespace ws {

struct TestAdSettings {
    ads::NetworkSettings network;
    double closeDelay = 2.5;    // real seconds before an interstitial can be closed
    double videoSeconds = 5.0;  // real seconds a rewarded video plays before it pays
    double toastSeconds = 2.0;
};

class AdSystem final : public Subsystem, public AdNetwork {
public:
    AdSystem(Engine& engine, TestAdSettings settings);
    ~AdSystem() override;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardedVideoAd& rewardedVideo() override;
    void ShowToast(std::string_view message);

    void PollEvents() override;  // (1) the network's events reach their handlers
    void Animate() override;     // (9) the overlays follow the clock

    // For loads asked for from now on.
    void SetNoNetwork(bool off);
    void SetFillRate(double rate);
    // Before the first frame: the network's fill draws start again from `seed`.
    void Reseed(uint64_t seed);
    const TestAdSettings& settings() const;
    // Whether an interstitial or a rewarded video is on the screen.
    bool showingFullScreen() const;
    // The thread that raised the last event handed over (tests check it is not this one).
    std::thread::id lastRaisedOn() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

// Adds the test ad network to an engine (after its input module, so that the events are
// handed over once this frame's input is known).
AdSystem* InstallAds(Engine& engine, TestAdSettings settings);

}  // namespace ws
