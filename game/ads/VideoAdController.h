// The video-ad service's controller. It keeps itself alive across scenes, removes later
// copies and carries the service's game identifier, but shows nothing: the game's videos
// are the ad controller's rewarded videos.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/routine.h"

class VideoAdController : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<VideoAdController>& t);

    inline static ws::Ref<VideoAdController> instance;
    std::string gameId;  // empty: the configured "videoGameId"

    // Nothing calls these; neither reaches the service.
    void ShowAd(std::string zone);
    ws::Routine WaitForAd();

    void Awake() override;
};
