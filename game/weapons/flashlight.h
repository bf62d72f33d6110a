// The torch: its beam lights what it points at, it sways gently in the hand while idle,
// and fire bashes with it like the bat.
#pragma once

#include "game/weapons/MeleeScript.h"

class flashlight : public MeleeScript {
public:
    static void Reflect(ws::TypeBuilder<flashlight>& t);

    float idleAnimSpeed = 0.4f;
    std::shared_ptr<ws::AnimationClip> idleAnim;
    ws::Ref<ws::Animation> idler;  // plays idleAnim, apart from the bashes

    void Update() override;
};
