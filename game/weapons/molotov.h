// The fire bottle: fire plays the throw and, as the arm comes over, lets a lit bottle go
// (`projectile`, pushed by `throwforce`), which bursts into flames where it lands. One
// bottle in the hand, a few more in the bag; the reload lights the next. The hand that
// throws it throws no grenade.
#pragma once

#include "game/weapons/FirearmScript.h"
#include "platform/transform.h"

class molotov : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<molotov>& t);

    molotov();

    ws::Ref<ws::GameObject> projectile;  // template of the flying bottle
    ws::Ref<ws::Transform> projectilePos;
    float throwforce = 200;
    float releaseAt = 0.6f;  // share of the throw clip at which the bottle leaves the hand
    float idleAnimSpeed = 0.4f;
    std::shared_ptr<ws::AnimationClip> idleAnim;
    ws::Ref<ws::Animation> idler;    // the wick's flame flickering, apart from the throw
    ws::Ref<ws::GameObject> thrown;  // the latest bottle let go

    void fire() override;
    std::string ShopFigures() const override;
    void Update() override;

protected:
    bool ReadsAim() const override { return false; }  // a bottle is thrown, not aimed
    bool ReadsGrenade() const override { return false; }

private:
    ws::Routine Throw(float delay);
};
