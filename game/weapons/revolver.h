// A six-shooter. The cartridges in the cylinder are scene objects `bullet1`..`bullet6`,
// shown up to `bulletactivator`; a shot empties the chamber it fired, and the reload fills
// the chambers one by one, each with its own clip (`reloadB1Anim`..`reloadB6Anim`) between
// the cylinder swinging out (`reloadAnim`) and back (`closeAnim`). It kicks twice as hard.
#pragma once

#include <array>

#include "game/weapons/FirearmScript.h"

class revolver : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<revolver>& t);
    static constexpr int kChambers = 6;
    static constexpr float kRecoil = 10;

    revolver() { recoil = kRecoil; }

    ws::Ref<ws::GameObject> bullet1, bullet2, bullet3, bullet4, bullet5, bullet6;
    std::shared_ptr<ws::AnimationClip> reloadB1Anim, reloadB2Anim, reloadB3Anim, reloadB4Anim,
        reloadB5Anim, reloadB6Anim, closeAnim;
    int bulletactivator = kChambers;  // cartridges shown in the cylinder

    void reload() override;
    float FullReload() const override;
    void Start() override;

protected:
    float NormalRecoil() const override { return kRecoil; }
    void AfterShot() override;
    void Loaded(int place) override;

private:
    void ShowCartridges();
};
