#include "game/common/MusicDontDestroy.h"

#include "platform/audio.h"
#include "platform/gameobject.h"

// At creation rather than at start: a second music object is silenced before its first
// frame, so the tune never restarts or doubles for a moment.
void MusicDontDestroy::Awake() {
    if (instance && instance.get() != this) {
        for (ws::AudioSource* s : GetComponentsInChildren<ws::AudioSource>(true)) s->Stop();
        Destroy(gameObject());
        return;
    }
    instance = this;
    // Only a root object can survive a load.
    if (transform()->parent()) transform()->SetParent(nullptr);
    ws::DontDestroyOnLoad(gameObject());
}
