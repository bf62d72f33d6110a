// A belt-fed machine gun. The last cartridges of the belt hang out of the gun as scene
// objects `bullet1`..`bullet8` (bullet k is there while k or more rounds are left); each
// shot takes the one in `nextbullet`. The reload is two movements: the lid and the old
// belt (`reloadAnim`, `reloadSound`), then the new belt (`reloadAnim2`, `reloadSound2`).
#pragma once

#include "game/weapons/FirearmScript.h"

class machinegun : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<machinegun>& t);
    static constexpr int kBeltShown = 8;

    ws::Ref<ws::GameObject> bullet1, bullet2, bullet3, bullet4, bullet5, bullet6, bullet7, bullet8;
    int nextbullet = 0;  // the cartridge the next shot takes (0: none of the eight)
    std::shared_ptr<ws::AnimationClip> reloadAnim2;
    std::shared_ptr<ws::AudioClip> reloadSound2;

    void Start() override;

protected:
    float ReloadLength() const override { return ClipTime(reloadAnim) + ClipTime(reloadAnim2); }
    void ReloadStarted(float length) override;
    void AfterShot() override;
    void Refilled() override;

private:
    ws::GameObject* Cartridge(int k) const;
    void ShowBelt();
    ws::Routine SecondMovement(float after);
};
