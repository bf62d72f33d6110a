// A pump gun: every shot is followed by a pump of the fore-end (`pumpAnim`, `pumpSound`)
// before the next can go.
#pragma once

#include "game/weapons/FirearmScript.h"

class blaster : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<blaster>& t);

    std::shared_ptr<ws::AnimationClip> pumpAnim;
    std::shared_ptr<ws::AudioClip> pumpSound;

    float ShotCycle() const override { return FirearmScript::ShotCycle() + ClipTime(pumpAnim); }

protected:
    void AfterShot() override;
};
