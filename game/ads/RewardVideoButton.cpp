/*
 * Passes a button's click to whichever ad controller is live at that moment, and just logs when
 * there is none.
 */
#include "game/ads/RewardVideoButton.h"

#include "game/ads/AdController.h"
#include "platform/log.h"

void RewardVideoButton::Reflect(ws::TypeBuilder<RewardVideoButton>& t) {
    t.operation("ShowVideo", &RewardVideoButton::ShowVideo);
}

void RewardVideoButton::ShowVideo() {
    if (AdController* ads = AdController::instance.get())
        ads->ShowVideo();
    else
        ws::Log::Info("RewardVideoButton: no ad controller is live; no video");
}
