/*
 * Gives the engine's type registry the four advertising components, each under a string equal to
 * its class name.
 */
#include "game/ads/register.h"

#include "game/ads/AdController.h"
#include "game/ads/LoadAds.h"
#include "game/ads/RewardVideoButton.h"
#include "game/ads/VideoAdController.h"

void RegisterAdsTypes() {
    ws::RegisterType<AdController>("AdController");
    ws::RegisterType<VideoAdController>("VideoAdController");
    ws::RegisterType<LoadAds>("LoadAds");
    ws::RegisterType<RewardVideoButton>("RewardVideoButton");
}
