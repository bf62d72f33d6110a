/*
 * Runs a test ad network for the game: it numbers the ads, keeps a state for each, and draws them
 * through an overlay while a worker answers loads and reports. Game calls go through handles into
 * Core, which queues work for the worker. PollEvents later fetches the answers with Deliver, moves
 * the states on and runs the game's handlers. Animate calls Tick, which reports earned rewards and
 * closes ads from the keys. Core's in-flight count ties the two halves together, so whatever
 * queues a command must also raise it.
 */
#include "engine/ads/ad_system.h"

#include <cstdio>

#include "engine/ads/ad_overlay.h"
#include "engine/input/input_system.h"
#include "platform/log.h"

namespace ws {
namespace {
class BannerImpl;
class InterstitialImpl;
class VideoImpl;

enum class Kind { Banner, Interstitial, Video };
// A load takes a unit from Idle to Loading, then to Loaded, or back to Idle when it fails. Show
// and Close take a full-screen ad on through Showing to Idle, while a banner stays Loaded once
// displayed. Nothing leads out of Destroyed.
enum class State { Idle, Loading, Loaded, Showing, Destroyed };

const char* NameOf(Kind k) {
    switch (k) {
        case Kind::Banner: return "banner";
        case Kind::Interstitial: return "interstitial";
        case Kind::Video: return "rewarded video";
    }
    return "ad";
}
}  // namespace

// Shared state behind AdSystem and the handles. AdSystem owns it and the handles refer to it
// weakly, so an ad object the game still holds cannot keep the network alive.
struct AdSystem::Core {
    Core(Engine& e, TestAdSettings s) : engine(e), settings(s), worker(s.network), overlay(e) {}

    struct Unit {
        Kind kind = Kind::Banner;
        std::string unitId;
        State state = State::Idle;
        // Weak because the game owns the interstitial; if it has let go by the time the close is
        // delivered, no handler runs.
        std::weak_ptr<InterstitialImpl> interstitial;
        // Limits a showing to one reward report, since Tick sees the finished video again on later
        // frames. Show clears it.
        bool rewardSent = false;
    };

    Engine& engine;
    TestAdSettings settings;
    ads::AdWorker worker;
    ads::AdOverlay overlay;
    bool initialised = false;
    // Entries are not erased, even for destroyed banners, so a handle's number stays valid. Map
    // references also survive insertion, so a handler may create ads while Deliver still holds its
    // Unit.
    std::map<int, Unit> units;
    // Raised before use, so numbers start at 1 and 0 is free to mean no ad in `showing`.
    int lastUnit = 0;
    std::shared_ptr<VideoImpl> video;
    int videoUnit = 0;
    int showing = 0;  // the unit on the full screen, 0 for none
    double shownAt = 0;
    std::thread::id lastRaised;
    int inFlight = 0;  // loads and reports the worker has not answered yet

    // Requests, reports and Sync must share this clock, because the worker compares their times
    // directly to decide what is due.
    double Now() const { return engine.realtimeNow(); }

    void Note(const Unit& u, const std::string& what) const {
        Log::Info("ads: " + std::string(NameOf(u.kind)) + " " + what + " (unit " + u.unitId + ")");
    }

    int Add(Kind kind, std::string unitId) {
        Unit u;
        u.kind = kind;
        u.unitId = std::move(unitId);
        units[++lastUnit] = std::move(u);
        return lastUnit;
    }

    void Load(int id) {
        Unit& u = units.at(id);
        // Only a warning: the load goes ahead all the same.
        if (!initialised) Log::Warning("ads: a load was asked for before the network was initialised");
        switch (u.state) {
            case State::Loading: Note(u, "load requested; one is already under way"); return;
            case State::Loaded: Note(u, "load requested; one is already loaded"); return;
            case State::Showing: Note(u, "load requested while it shows; ignored"); return;
            case State::Destroyed: Note(u, "load requested after it was destroyed; ignored"); return;
            case State::Idle: break;
        }
        Note(u, "load requested");
        // Set before the command is queued, so a repeated request stops in the switch above and
        // cannot queue a second answer for the unit.
        u.state = State::Loading;
        ++inFlight;
        // Only queues the command. With a latency of 0.5, a load asked for at 10.0 is due at 10.5
        // and comes out of the first Deliver at or after that time.
        worker.Load(id, Now());
    }

    bool IsLoaded(int id) const {
        auto it = units.find(id);
        return it != units.end() && it->second.state == State::Loaded;
    }

    void Capture(bool on) {
        if (auto* input = engine.Get<InputSystem>()) input->SetCaptured(on);
    }

    void Show(int id) {
        Unit& u = units.at(id);
        if (u.state != State::Loaded) {
            Note(u, "show requested; nothing is loaded, nothing shown");
            return;
        }
        // The refused ad stays Loaded and can be shown once the screen is free.
        if (showing) {
            Note(u, "show requested while another ad is on the screen; not shown");
            return;
        }
        Note(u, "shown");
        u.state = State::Showing;
        u.rewardSent = false;
        showing = id;
        shownAt = Now();
        // Capturing `this` is enough because the overlay is a member of Core. The id lets Close
        // ignore a press meant for an ad no longer on the screen.
        auto close = [this, id] { Close(id); };
        if (u.kind == Kind::Video) overlay.ShowVideo(u.unitId, shownAt, close);
        else overlay.ShowInterstitial(u.unitId, shownAt, close);
        Capture(true);
    }

    // The player pressed the close button of the ad on the screen.
    void Close(int id) {
        if (showing != id) return;
        Unit& u = units.at(id);
        char after[32];
        std::snprintf(after, sizeof after, "%.1f", Now() - shownAt);
        Note(u, std::string("closed by the player after ") + after + " s");
        overlay.HideFullScreen();
        Capture(false);
        showing = 0;
        // The unit is free to load again from here, before the game hears of the close through
        // OnAdClosed.
        u.state = State::Idle;
        ++inFlight;
        worker.Report(id, ads::Raised::Closed, Now());
    }

    void DestroyBanner(int id) {
        Unit& u = units.at(id);
        Note(u, u.state == State::Destroyed ? "destroy requested again" : "destroyed");
        // A load may still be under way. Its answer finds this state in Deliver and is dropped, so
        // the banner does not appear after being destroyed.
        u.state = State::Destroyed;
        overlay.HideBanner(id);
    }

    void Deliver();
    void Tick() {
        if (showing) {
            Unit& u = units.at(showing);
            // With videoSeconds at 5, a video shown at 20.0 is reported by the first Tick at or
            // after 25.0. The game's handler runs in a later Deliver, not here.
            if (u.kind == Kind::Video && !u.rewardSent && Now() - shownAt >= settings.videoSeconds) {
                Note(u, "played to its end");
                u.rewardSent = true;
                ++inFlight;
                worker.Report(showing, ads::Raised::Rewarded, Now());
            }
        }
        // Comes before the key check below so that CloseShown reflects this frame's time.
        overlay.Update(Now(), settings.closeDelay, settings.videoSeconds, settings.toastSeconds);
        // Escape, Backspace or a controller's B close the ad once its close button shows, as
        // a phone's back button does; the game beneath reads none of it.
        if (showing && overlay.CloseShown())
            if (auto* input = engine.Get<InputSystem>();
                input && (input->ButtonDown("Cancel") || input->KeyDown(KeyCode::Escape)))
                Close(showing);
    }
};

namespace {
using Core = AdSystem::Core;

// What every handle the game holds is: the network's number for the ad, reaching the
// network only while it lives.
class UnitHandle {
public:
    UnitHandle(std::weak_ptr<Core> core, int id) : core_(std::move(core)), id_(id) {}
    void Load(const std::string* unitId = nullptr) const {
        auto c = core_.lock();
        // Once the ad system is gone, requests through a handle do nothing and IsLoaded answers
        // false.
        if (!c) return;
        if (unitId) c->units.at(id_).unitId = *unitId;
        c->Load(id_);
    }
    bool IsLoaded() const {
        auto c = core_.lock();
        return c && c->IsLoaded(id_);
    }
    void Show() const {
        if (auto c = core_.lock()) c->Show(id_);
    }
    void Destroy() const {
        if (auto c = core_.lock()) c->DestroyBanner(id_);
    }

private:
    // Must stay weak: Core owns the VideoImpl, which holds one of these, so a shared pointer would
    // make Core keep itself alive.
    std::weak_ptr<Core> core_;
    int id_;
};

// Has no show call: Deliver puts the banner up when its load succeeds.
class BannerImpl final : public BannerView {
public:
    explicit BannerImpl(UnitHandle unit) : unit_(std::move(unit)) {}
    void LoadAd(const AdRequest&) override { unit_.Load(); }
    void Destroy() override { unit_.Destroy(); }

private:
    UnitHandle unit_;
};

class InterstitialImpl final : public InterstitialAd {
public:
    explicit InterstitialImpl(UnitHandle unit) : unit_(std::move(unit)) {}
    void LoadAd(const AdRequest&) override { unit_.Load(); }
    bool IsLoaded() const override { return unit_.IsLoaded(); }
    void Show() override { unit_.Show(); }

private:
    UnitHandle unit_;
};

class VideoImpl final : public RewardedVideoAd {
public:
    explicit VideoImpl(UnitHandle unit) : unit_(std::move(unit)) {}
    void LoadAd(const AdRequest&, const std::string& unitId) override { unit_.Load(&unitId); }
    bool IsLoaded() const override { return unit_.IsLoaded(); }
    void Show() override { unit_.Show(); }

private:
    UnitHandle unit_;
};
}  // namespace

// Defined down here because invoking the events needs the complete InterstitialImpl and VideoImpl
// types.
void AdSystem::Core::Deliver() {
    // Every load and report is answered by exactly one event; with none outstanding the
    // worker has nothing to say and is left asleep.
    if (inFlight == 0) return;
    // Waits for the worker to catch up, then walks a list of its own. A handler that asks for
    // another load adds to the worker's inbox, not to this loop.
    for (const ads::RaisedEvent& e : worker.Sync(Now())) {
        // Lowered before the handlers run, so loads they start are counted on top.
        --inFlight;
        lastRaised = e.thread;
        auto it = units.find(e.unit);
        if (it == units.end()) continue;
        Unit& u = it->second;
        switch (e.kind) {
            case ads::Raised::Loaded:
                if (u.state != State::Loading) {
                    Note(u, "load answered after it was destroyed; dropped");
                    break;
                }
                Note(u, "loaded");
                u.state = State::Loaded;
                // Interstitials and videos wait for Show instead.
                if (u.kind == Kind::Banner)
                    overlay.ShowBanner(e.unit, u.unitId, [this, id = e.unit] {
                        Note(units.at(id), "clicked");
                    });
                break;
            case ads::Raised::NoFill:
            case ads::Raised::Offline:
                Note(u, e.kind == ads::Raised::NoFill ? "failed to load: no fill"
                                                       : "failed to load: no network");
                // Back to Idle so that the game can ask again; a destroyed banner keeps its state.
                // No handler is called for a failure.
                if (u.state == State::Loading) u.state = State::Idle;
                break;
            case ads::Raised::Rewarded:
                Note(u, "reward earned");
                // The reward is the same for every unit id.
                if (video) video->OnAdRewarded.Invoke(AdReward{"reward", 1});
                break;
            case ads::Raised::Closed:
                Note(u, "closed");
                if (u.kind == Kind::Video && video) video->OnAdClosed.Invoke();
                // Empty for videos and banners. The locked pointer keeps the ad alive while its
                // handlers run, even if one of them releases it.
                if (auto ad = u.interstitial.lock()) ad->OnAdClosed.Invoke();
                break;
        }
    }
}

AdSystem::AdSystem(Engine& engine, TestAdSettings settings)
    : core_(std::make_shared<Core>(engine, settings)) {
    core_->videoUnit = core_->Add(Kind::Video, "");
    // Made after Core rather than in its constructor, because the handle needs a weak reference
    // taken from the finished shared pointer.
    core_->video = std::make_shared<VideoImpl>(UnitHandle(core_, core_->videoUnit));
}

AdSystem::~AdSystem() = default;

void AdSystem::Initialize(const std::string& appId) {
    if (core_->initialised) {
        Log::Info("ads: initialise asked again (app " + appId + "); already initialised");
        return;
    }
    core_->initialised = true;
    Log::Info("ads: initialised (app " + appId + ")");
}

std::shared_ptr<BannerView> AdSystem::CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) {
    // Nothing appears until LoadAd is called and answered. Size and position go to the log only;
    // ShowBanner is given neither.
    int id = core_->Add(Kind::Banner, unitId);
    core_->Note(core_->units.at(id), "created, " + std::to_string(size.width) + "x" +
                                         std::to_string(size.height) + " at the " +
                                         (position == AdPosition::Top ? "top" : "bottom"));
    return std::make_shared<BannerImpl>(UnitHandle(core_, id));
}

std::shared_ptr<InterstitialAd> AdSystem::CreateInterstitial(const std::string& unitId) {
    int id = core_->Add(Kind::Interstitial, unitId);
    core_->Note(core_->units.at(id), "created");
    auto ad = std::make_shared<InterstitialImpl>(UnitHandle(core_, id));
    core_->units.at(id).interstitial = ad;
    return ad;
}

RewardedVideoAd& AdSystem::rewardedVideo() { return *core_->video; }

void AdSystem::ShowToast(std::string_view message) {
    Log::Info("toast: " + std::string(message));
    core_->overlay.ShowToast(std::string(message), core_->Now());
}

void AdSystem::PollEvents() { core_->Deliver(); }
void AdSystem::Animate() { core_->Tick(); }

void AdSystem::SetNoNetwork(bool off) {
    // The worker holds its own copy of the network settings, so the setters change both; otherwise
    // settings() would disagree with what the worker does.
    core_->settings.network.noNetwork = off;
    core_->worker.SetNoNetwork(off);
}

void AdSystem::SetFillRate(double rate) {
    core_->settings.network.fillRate = rate;
    core_->worker.SetFillRate(rate);
}

void AdSystem::Reseed(uint64_t seed) {
    core_->settings.network.seed = seed;
    core_->worker.Reseed(seed);
}

const TestAdSettings& AdSystem::settings() const { return core_->settings; }
bool AdSystem::showingFullScreen() const { return core_->showing != 0; }
std::thread::id AdSystem::lastRaisedOn() const { return core_->lastRaised; }

AdSystem* InstallAds(Engine& engine, TestAdSettings settings) {
    return engine.Add(std::make_unique<AdSystem>(engine, settings));
}

namespace Ads {
// Null when there is no current engine or it has no ad system, so callers must check.
AdNetwork* network() {
    Engine* e = Engine::current();
    return e ? e->Get<AdSystem>() : nullptr;
}
}  // namespace Ads

namespace Toast {
void Show(std::string_view message) {
    Engine* e = Engine::current();
    // Without an engine or ad system the message still reaches the log.
    if (AdSystem* ads = e ? e->Get<AdSystem>() : nullptr)
        ads->ShowToast(message);
    else
        Log::Info("toast (no screen): " + std::string(message));
}
}  // namespace Toast

}  // namespace ws
