// The two ad requests the level flow makes. The ad controller lives in a later module that
// builds on this one, so it plugs in here: it sets the hooks to its own calls, and while
// no hook is set (no ad controller in the game, or none live) a request is skipped.
#pragma once

namespace AdHooks {

using Hook = void (*)();

// Set by the ad controller; each should do nothing while no controller is live.
inline Hook showInterstitial = nullptr;
inline Hook destroyBanner = nullptr;

inline void ShowInterstitial() {
    if (showInterstitial) showInterstitial();
}
inline void DestroyBanner() {
    if (destroyBanner) destroyBanner();
}

}  // namespace AdHooks
