// A riot shield carried with a pistol. "Aim" raises the guard (`guardAnim`, `guardSound`)
// instead of aiming and letting go lowers it (`unguardAnim`); behind the raised shield the
// gun does not fire.
#pragma once

#include "game/weapons/FirearmScript.h"

class shield : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<shield>& t);

    std::shared_ptr<ws::AnimationClip> guardAnim, unguardAnim;
    std::shared_ptr<ws::AudioClip> guardSound;
    bool guarded = false;

protected:
    bool AimCommand(bool held) override;
    bool ReadyToFire() const override { return !guarded && FirearmScript::ReadyToFire(); }
};
