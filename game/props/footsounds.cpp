/*
 * Plays a random clip on contact, through the source set in the field or else one found on the
 * same object.
 */
#include "game/props/footsounds.h"

#include "game/props/SoundPick.h"

void footsounds::Reflect(ws::TypeBuilder<footsounds>& t) {
    t.field("myaudio", &footsounds::myaudio).field("Sounds", &footsounds::Sounds);
}

void footsounds::Awake() {
    if (!myaudio) myaudio = GetComponent<ws::AudioSource>();
}

void footsounds::OnCollisionEnter(const ws::Collision&) {
    ws::AudioSource* source = myaudio.get();
    // A busy source drops the contact; nothing is queued.
    if (!source || source->isPlaying()) return;
    props::PlayRandomClip(source, Sounds);
}
