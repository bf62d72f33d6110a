/*
 * Runs the banner, interstitial and rewarded video through one live controller. Awake claims the
 * shared instance, fills the hook slots, then initialises the network and starts the first loads;
 * without a network the ad pointers stay null, and calls stop at their null checks or show a
 * toast. Closing an interstitial or a rewarded video starts loading the next. A reward event runs
 * the callback showRewardVideo stored last, which for ShowVideo adds coins to the saved total.
 */
#include "game/ads/AdController.h"

#include "game/ads/StayForTheRun.h"
#include "game/common/HookSlots.h"
#include "game/common/SavedKeys.h"
#include "platform/config.h"
#include "platform/gameobject.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {
// A value already set on the component wins; the configuration fills only an empty field.
void Configured(std::string& field, const char* key) {
    if (field.empty()) field = ws::Config::GetString(key);
}

// What the level flow's slots call: the live controller, if any.
void LiveShowInterstitial() {
    if (AdController* c = AdController::instance.get()) c->showInterstitial();
}
void LiveDestroyBanner() {
    if (AdController* c = AdController::instance.get()) c->destroyBanner();
}
}  // namespace

void AdController::Reflect(ws::TypeBuilder<AdController>& t) {
    t.field("appId", &AdController::appId)
        .field("bannerID", &AdController::bannerID)
        .field("interstitialID", &AdController::interstitialID)
        .field("rewardID", &AdController::rewardID)
        .field("audioSource", &AdController::audioSource)
        .operation("RequestBanner", &AdController::RequestBanner)
        .operation("destroyBanner", &AdController::destroyBanner)
        .operation("showInterstitial", &AdController::showInterstitial)
        .operation("ShowVideo", &AdController::ShowVideo);
}

void AdController::Awake() {
    if (!StayForTheRun(instance, this)) return;
    // Filled before the network check, so the slots can be called without a network too: those
    // calls end at the null interstitial and banner.
    hooks.showInterstitial = LiveShowInterstitial;
    hooks.destroyBanner = LiveDestroyBanner;
    ws::AdNetwork* network = ws::Ads::network();
    if (!network) {
        ws::Log::Warning("AdController: no ad network; no ads this run");
        return;
    }
    // The ids must be in place before Initialize and the two loads below, which pass them on.
    Configured(appId, "appId");
    Configured(bannerID, "bannerID");
    Configured(interstitialID, "interstitialID");
    Configured(rewardID, "rewardID");
    network->Initialize(appId);
    RequestInterstitial();
    loadRewardVideo();
    // Handlers reach the controller through a handle, so a controller gone with its engine
    // is never called.
    ws::Ref<AdController> self(this);
    // Attached after loadRewardVideo, which sets the pointer used here. Reloads after a close go
    // through the same object, so the listeners are added once.
    rewardBasedVideo->OnAdRewarded.AddListener([self](const ws::AdReward& reward) {
        if (AdController* c = self.get()) c->onRewardedVideoEvent(reward);
    });
    rewardBasedVideo->OnAdClosed.AddListener([self] {
        if (AdController* c = self.get()) c->RewardBasedVideo_OnAdClosed();
    });
}

void AdController::OnDestroy() {
    // A duplicate that Awake turned away must not clear the live controller's slots or instance
    // when it is destroyed.
    if (instance.get() != this) return;
    // A slot is emptied only while it still holds the function Awake put there, so one installed
    // later by other code survives.
    if (hooks.showInterstitial == LiveShowInterstitial) hooks.showInterstitial = nullptr;
    if (hooks.destroyBanner == LiveDestroyBanner) hooks.destroyBanner = nullptr;
    instance = nullptr;
}

void AdController::RequestBanner() {
    ws::AdNetwork* network = ws::Ads::network();
    if (!network) return;
    // A replaced banner would otherwise stay on the screen for good, over play too: the
    // controller only ever removes the one it requested last.
    if (bannerView) bannerView->Destroy();
    bannerView = network->CreateBanner(bannerID, ws::AdSize::Banner(), ws::AdPosition::Top);
    bannerView->LoadAd(ws::AdRequest{});
    ws::Log::Info("--------showBanner---------");
}

void AdController::destroyBanner() {
    ws::Log::Info("--------destroyBanner---------");
    if (bannerView) bannerView->Destroy();
}

void AdController::RequestInterstitial() {
    ws::AdNetwork* network = ws::Ads::network();
    if (!network) return;
    interstitial = network->CreateInterstitial(interstitialID);
    ws::Ref<AdController> self(this);
    // Each created interstitial needs its own close listener, attached before its load starts.
    interstitial->OnAdClosed.AddListener([self] {
        if (AdController* c = self.get()) c->Interstitial_OnAdClosed();
    });
    interstitial->LoadAd(ws::AdRequest{});
}

void AdController::showInterstitial() {
    if (!interstitial) return;
    // When no ad is ready this call shows nothing and starts a load, so that a later call may find
    // one.
    if (interstitial->IsLoaded())
        interstitial->Show();
    else
        interstitial->LoadAd(ws::AdRequest{});
}

void AdController::loadRewardVideo() {
    ws::AdNetwork* network = ws::Ads::network();
    if (!network) return;
    rewardBasedVideo = &network->rewardedVideo();
    rewardBasedVideo->LoadAd(ws::AdRequest{}, rewardID);
}

void AdController::showRewardVideo(std::function<void()> onReward) {
    // Stored before Show, because onRewardedVideoEvent reads it when the reward arrives; a later
    // request replaces it.
    action = std::move(onReward);
    if (!rewardBasedVideo) {
        _ShowAndroidToastMessage(kNoVideoToast);
        return;
    }
    if (rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
    } else {
        rewardBasedVideo->LoadAd(ws::AdRequest{}, rewardID);
        _ShowAndroidToastMessage(kNoVideoToast);
    }
}

void AdController::ShowVideo() {
    ws::Ref<AdController> self(this);
    showRewardVideo([self] {
        if (AdController* c = self.get()) c->GrantVideoCoins();
    });
}

void AdController::Interstitial_OnAdClosed() {
    if (interstitial) interstitial->LoadAd(ws::AdRequest{});
}

void AdController::RewardBasedVideo_OnAdClosed() {
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(ws::AdRequest{}, rewardID);
}

// The reward's own contents are ignored: the stored callback decides what is paid out.
void AdController::onRewardedVideoEvent(const ws::AdReward&) {
    if (action) action();
}

void AdController::GrantVideoCoins() {
    using SavedKeys::Key::TotalCoins;
    // Adds to the saved total: 350 coins become 550.
    ws::Prefs::SetInt(TotalCoins, ws::Prefs::GetInt(TotalCoins) + kVideoCoins);
    // The coins are stored first: a missing sound costs the player nothing.
    if (ws::AudioSource* sound = audioSource.get()) sound->Play();
}

void AdController::_ShowAndroidToastMessage(const std::string& message) {
    ws::Toast::Show(message);
}
