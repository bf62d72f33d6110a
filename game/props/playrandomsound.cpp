/*
 * Plays one random clip at start, on the source given or, failing that, one found on its own
 * object.
 */
#include "game/props/playrandomsound.h"

#include "game/props/SoundPick.h"

void playrandomsound::Reflect(ws::TypeBuilder<playrandomsound>& t) {
    t.field("myaudio", &playrandomsound::myaudio).field("Sounds", &playrandomsound::Sounds);
}

void playrandomsound::Start() {
    if (!myaudio) myaudio = GetComponent<ws::AudioSource>();
    props::PlayRandomClip(myaudio.get(), Sounds);
}
