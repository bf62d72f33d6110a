/*
 * Schedules its own removal at start, takes a random turn about z, and plays a random clink on
 * contact while its source is free.
 */
#include "game/props/shell.h"

#include "platform/gameobject.h"
#include "platform/random.h"
#include "platform/transform.h"

void shell::Reflect(ws::TypeBuilder<shell>& t) {
    t.field("waitTime", &shell::waitTime)
        .field("myAudioSource", &shell::myAudioSource)
        .field("shellsounds", &shell::shellsounds);
}

void shell::Start() {
    ws::Destroy(gameObject(), waitTime);
    transform()->Rotate({0, 0, ws::Random::Range(-90.0f, 90.0f)});
    if (!myAudioSource) myAudioSource = GetComponent<ws::AudioSource>();
}

void shell::OnCollisionEnter(const ws::Collision&) {
    ws::AudioSource* src = myAudioSource.get();
    // An empty list must stop here, since it has no index to pick below.
    if (!src || src->isPlaying() || shellsounds.empty()) return;
    src->PlayOneShot(shellsounds[static_cast<size_t>(
        ws::Random::Range(0, static_cast<int>(shellsounds.size())))]);
}
