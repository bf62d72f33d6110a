// A clatter on every contact (a tin can rolling, a board knocked), unless the last one is
// still sounding.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class footsounds : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<footsounds>& t);

    ws::Ref<ws::AudioSource> myaudio;
    std::vector<std::shared_ptr<ws::AudioClip>> Sounds;  // at least two

    void Awake() override;
    void OnCollisionEnter(const ws::Collision& collision) override;
};
