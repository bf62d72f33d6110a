/*
 * Registers the two audio component types under their text names.
 */
#include "engine/audio/audio_system.h"

namespace ws {

void RegisterAudioTypes() {
    RegisterType<AudioSource>("AudioSource");
    RegisterType<AudioListener>("AudioListener");
}

}  // namespace ws
