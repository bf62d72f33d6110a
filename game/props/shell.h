// An ejected case: it tumbles away from the gun, clinks when it lands (a different clink
// each time it can), and is gone a couple of seconds later.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"

class shell : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<shell>& t);

    float waitTime = 2;  // scaled seconds
    ws::Ref<ws::AudioSource> myAudioSource;
    std::vector<std::shared_ptr<ws::AudioClip>> shellsounds;

    void Start() override;
    void OnCollisionEnter(const ws::Collision& c) override;
};
