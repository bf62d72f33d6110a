/*
 * Turns collisions into knocks: Awake settles the source, and each new contact must then pass the
 * speed check and the still-playing check before a clip is drawn.
 */
#include "game/props/ImpactAudio.h"

#include "game/props/SoundPick.h"

void ImpactAudio::Reflect(ws::TypeBuilder<ImpactAudio>& t) {
    t.field("myaudio", &ImpactAudio::myaudio).field("impactSounds", &ImpactAudio::impactSounds);
}

void ImpactAudio::Awake() {
    // A source that is already set wins over the one on this object.
    if (!myaudio) myaudio = GetComponent<ws::AudioSource>();
}

void ImpactAudio::OnCollisionEnter(const ws::Collision& collision) {
    ws::AudioSource* source = myaudio.get();
    if (!source || collision.relativeVelocity.magnitude() <= kMinSpeed || source->isPlaying())
        return;
    props::PlayRandomClip(source, impactSounds);
}
