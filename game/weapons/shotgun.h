// A pump shotgun: a shot is a spread of pellets (`projectilecount`), every shot is followed
// by a pump, and it is reloaded shell by shell: the gun is turned up (`toreloadAnim`), one
// shell goes in per `reloadonceAnim` until the tube is full or the reserve is empty, and
// `reloadlastAnim` brings it back.
#pragma once

#include "game/weapons/FirearmScript.h"

class shotgun : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<shotgun>& t);

    std::shared_ptr<ws::AnimationClip> pumpAnim, toreloadAnim, reloadonceAnim, reloadlastAnim;
    std::shared_ptr<ws::AudioClip> pumpSound;

    void reload() override;
    float FullReload() const override {
        return ClipTime(toreloadAnim) + static_cast<float>(clipSize) * ClipTime(reloadonceAnim) +
               ClipTime(reloadlastAnim);
    }

    float ShotCycle() const override { return FirearmScript::ShotCycle() + ClipTime(pumpAnim); }

protected:
    void AfterShot() override;
};
