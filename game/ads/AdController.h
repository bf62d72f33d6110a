// All advertising goes through the one long-lived ad controller: it initialises the ad
// network, keeps an interstitial and the rewarded video loaded, and offers the rest of the
// game a banner, its removal, an interstitial, and a rewarded video that grants 200 coins.
// The first controller stays for the whole run; one arriving with a later scene removes
// itself. When no video is ready, the player gets a toast asking to turn the network on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/component.h"

class AdController : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<AdController>& t);

    inline static ws::Ref<AdController> instance;
    // The coins a watched video grants.
    static constexpr int kVideoCoins = 200;
    static constexpr const char* kNoVideoToast =
        "Reward ads is not available, please turn on your network";

    // Configuration; empty fields take the configured values (content/config.json).
    std::string appId;
    std::string bannerID;
    std::string interstitialID;
    std::string rewardID;
    ws::Ref<ws::AudioSource> audioSource;  // the reward sound

    std::shared_ptr<ws::BannerView> bannerView;  // the banner last requested
    std::shared_ptr<ws::InterstitialAd> interstitial;
    ws::RewardedVideoAd* rewardBasedVideo = nullptr;
    std::function<void()> action;  // what the current rewarded video pays out

    void RequestBanner();
    void destroyBanner();
    void RequestInterstitial();
    void showInterstitial();
    void loadRewardVideo();
    void showRewardVideo(std::function<void()> onReward);
    void ShowVideo();

    // Registers as soon as it wakes, so that whatever asks for a banner at its start finds
    // the controller, whichever of the two starts first.
    void Awake() override;
    // The live one empties the level flow's slots as it goes (the end of the run).
    void OnDestroy() override;

private:
    void Interstitial_OnAdClosed();
    void RewardBasedVideo_OnAdClosed();
    void onRewardedVideoEvent(const ws::AdReward& reward);
    void GrantVideoCoins();
    static void _ShowAndroidToastMessage(const std::string& message);
};
