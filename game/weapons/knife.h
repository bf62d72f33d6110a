// The hunting knife: swings and a stab at arm's length. "Aim" changes the hand between
// two styles (`isA`): blade forward for slashes, or turned down for downward stabs, each
// style with its own swings.
#pragma once

#include "game/weapons/MeleeScript.h"
#include "platform/transform.h"

class knife : public MeleeScript {
public:
    static void Reflect(ws::TypeBuilder<knife>& t);

    bool isA = true;  // the first hand style
    std::vector<std::shared_ptr<ws::AnimationClip>> attackAnimsB;  // swings of the second style
    ws::Ref<ws::Transform> grip;  // turned between the styles
    ws::Vector3 gripA, gripB;     // its local Euler angles in each style
    std::shared_ptr<ws::AudioClip> styleSound;

    void Start() override;
    void Update() override;

protected:
    const std::vector<std::shared_ptr<ws::AnimationClip>>& Swings() const override {
        return isA || attackAnimsB.empty() ? attackAnims : attackAnimsB;
    }

private:
    bool aimHeld_ = false;
};
