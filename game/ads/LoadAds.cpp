/*
 * Requests the banner at scene start, if a controller is live.
 */
#include "game/ads/LoadAds.h"

#include "game/ads/AdController.h"

void LoadAds::Start() {
    if (AdController* ads = AdController::instance.get()) ads->RequestBanner();
}
