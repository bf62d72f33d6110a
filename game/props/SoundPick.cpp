/*
 * Picks by index and reorders the caller's own vector: the swap into slot 0 is the only memory of
 * what played last.
 */
#include "game/props/SoundPick.h"

#include <utility>

#include "platform/random.h"

namespace props {

void PlayRandomClip(ws::AudioSource* source, std::vector<std::shared_ptr<ws::AudioClip>>& clips) {
    if (!source || clips.size() < 2) return;
    // The integer Range leaves out its upper end, so three clips give 1 or 2.
    const auto i = static_cast<size_t>(ws::Random::Range(1, static_cast<int>(clips.size())));
    source->pitch = 0.9f + 0.1f * ws::Random::value();
    source->PlayOneShot(clips[i]);
    std::swap(clips[0], clips[i]);
}

}  // namespace props
