/*
 * Keeps one controller alive across scenes and gives it a game identifier.
 */
#include "game/ads/VideoAdController.h"

#include "game/ads/StayForTheRun.h"
#include "platform/config.h"
#include "platform/time.h"

void VideoAdController::Reflect(ws::TypeBuilder<VideoAdController>& t) {
    t.field("gameId", &VideoAdController::gameId)
        .operation("ShowAd", &VideoAdController::ShowAd);
}

void VideoAdController::Awake() {
    // A duplicate returns here, before reading the configuration, since its object is already
    // marked for destruction.
    if (!StayForTheRun(instance, this)) return;
    // An identifier set on the component takes precedence over the configured one.
    if (gameId.empty()) gameId = ws::Config::GetString("videoGameId");
}

void VideoAdController::ShowAd(std::string zone) {
    if (zone == "") return;
}

ws::Routine VideoAdController::WaitForAd() {
    float scale = ws::Time::timeScale();
    ws::Time::SetTimeScale(0);
    co_await ws::NextFrame{};
    ws::Time::SetTimeScale(scale);
}
