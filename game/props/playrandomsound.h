// One of its clips, once, when its object appears: the crack of a crate falling apart, the
// tinkle of a lantern's glass.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"

class playrandomsound : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<playrandomsound>& t);

    ws::Ref<ws::AudioSource> myaudio;
    std::vector<std::shared_ptr<ws::AudioClip>> Sounds;  // at least two

    void Start() override;
};
