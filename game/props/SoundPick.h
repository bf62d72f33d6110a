// How the sound props choose a clip: any but the first, played once at a slightly varied
// pitch, after which it waits at the front, so the same clip never plays twice in a row.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"

namespace props {

// Fewer than two clips leave nothing to choose: nothing plays.
void PlayRandomClip(ws::AudioSource* source, std::vector<std::shared_ptr<ws::AudioClip>>& clips);

}  // namespace props
