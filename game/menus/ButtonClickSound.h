// The click of the menu's buttons: every button below this object (those made at creation
// too) plays `click` on `source` when pressed.
#pragma once

#include <memory>

#include "platform/component.h"

namespace ws {
class AudioClip;
class AudioSource;
}

class ButtonClickSound : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<ButtonClickSound>& t);

    ws::Ref<ws::AudioSource> source;
    std::shared_ptr<ws::AudioClip> click;

    void Start() override;
};
