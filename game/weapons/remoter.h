// The remote detonator: a shot places a bomb where the view's ray meets something (stuck
// to it, a bird included), the next shot sends the signal and the placed bomb goes off a
// moment later. It has no aimed pose.
#pragma once

#include "game/weapons/ProjectileLauncher.h"

class remoter : public ProjectileLauncher {
public:
    static void Reflect(ws::TypeBuilder<remoter>& t);

    static constexpr float kReach = 10000.0f;

    ws::LayerMask mask;               // what a bomb can be placed on
    ws::Ref<ws::GameObject> placed;   // the bomb waiting for the signal
    std::shared_ptr<ws::AudioClip> detonateSound;

    remoter() { readsAim = false; }
    void fire() override;

protected:
    void Shoot() override;
};
