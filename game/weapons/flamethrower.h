// The flamethrower: while fire is held it sends out flames with their light and roar,
// burning fuel from its tank (the magazine, one unit each `fuelInterval` seconds). It has
// no shot ray: the flames' particles do the damage where they touch (`flamedamage`).
#pragma once

#include "game/weapons/FirearmScript.h"
#include "platform/light.h"

class flamethrower : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<flamethrower>& t);

    flamethrower();

    ws::Ref<ws::ParticleSystem> flames;  // carries flamedamage
    ws::Ref<ws::Light> flamelight;
    float flamelightIntensity = 2.5f;  // the light flickers below and above this
    float fuelInterval = 0.1f;         // seconds of flame a unit of fuel lasts
    bool burning = false;

    void fire() override;
    std::string ShopFigures() const override;
    void Update() override;
    void OnDisable() override;

private:
    float burnt_ = 0;     // seconds of flame not yet taken from the tank
    bool firing_ = false;  // fire ran this frame
    void StopFlames();
};
