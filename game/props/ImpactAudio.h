// The knock of a prop that falls or is hit hard: a contact faster than 2 units a second
// plays one of its clips, unless the last one is still sounding.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class ImpactAudio : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<ImpactAudio>& t);

    static constexpr float kMinSpeed = 2;

    ws::Ref<ws::AudioSource> myaudio;
    std::vector<std::shared_ptr<ws::AudioClip>> impactSounds;  // at least two

    void Awake() override;
    void OnCollisionEnter(const ws::Collision& collision) override;
};
