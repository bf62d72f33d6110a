#include "game/menus/ButtonClickSound.h"

#include "platform/audio.h"
#include "platform/ui.h"

void ButtonClickSound::Reflect(ws::TypeBuilder<ButtonClickSound>& t) {
    t.field("source", &ButtonClickSound::source).field("click", &ButtonClickSound::click);
}

// At start, when the level buttons made at creation are there as well.
void ButtonClickSound::Start() {
    ws::Ref<ButtonClickSound> self(this);
    for (ws::Button* button : GetComponentsInChildren<ws::Button>(true))
        button->onClickListeners.AddListener([self] {
            ButtonClickSound* s = self.get();
            if (s && s->source && s->click) s->source->PlayOneShot(s->click);
        });
}
