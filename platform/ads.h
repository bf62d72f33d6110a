// The ad network as the game uses it: initialising it, banner views, interstitials and the
// one rewarded video, with the events they raise. A network raises its events on a thread
// of its own; the engine hands every one to its handlers on the main thread, at the start
// of a frame, so handlers may touch the game freely.
//
// And the toast: a short notice of the platform's own, shown near the bottom of the screen
// for about two seconds.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/listeners.h"

namespace ws {

// A plain ad request: no targeting, keywords or test devices.
struct AdRequest {};

struct AdSize {
    int width = 320, height = 50;  // density-independent points
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// What a rewarded video says it pays; the game grants its own reward.
struct AdReward {
    std::string type;
    double amount = 0;
};

// Handlers of one event of an ad, called on the main thread in the order they were added.
template <typename... A>
using AdEvent = Listeners<A...>;

// A banner strip, displayed once it has loaded, until it is destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the banner off the screen; a destroyed view loads nothing more.
    virtual void Destroy() = 0;
};

// A full-screen ad that may be loaded again after it has closed.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // True only when Show() will display an ad.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdClosed;  // the player closed the shown ad
};

// The network's single rewarded-video object, the same for the whole run.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<const AdReward&> OnAdRewarded;  // the player watched long enough to earn it
    AdEvent<> OnAdClosed;                   // the video closed, earned or not
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual RewardedVideoAd& rewardedVideo() = 0;
};

namespace Ads {
// The current engine's ad network; null when it has none.
AdNetwork* network();
}  // namespace Ads

namespace Toast {
// Shows `message` briefly; a newer notice replaces the one on screen. Nothing without a
// screen to show it on.
void Show(std::string_view message);
}  // namespace Toast

}  // namespace ws
