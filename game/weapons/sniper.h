// A bolt-action rifle: after every shot the bolt is worked (`ejectshellAnim`, `boltSound`)
// and the case flies out; the next shot waits for it.
#pragma once

#include "game/weapons/FirearmScript.h"

class sniper : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<sniper>& t);

    std::shared_ptr<ws::AnimationClip> ejectshellAnim;
    std::shared_ptr<ws::AudioClip> boltSound;
    int ammoToReload = 20;  // kept with the level designs; the reload takes a full magazine

    float ShotCycle() const override { return FirearmScript::ShotCycle() + ClipTime(ejectshellAnim); }

protected:
    void AfterShot() override;
};
