// A rotary gun. Holding fire spins the barrels up (`barrelsrotatespeed` follows
// `wantedspeed` at `spinup` degrees per second each second) with the servo's whine rising
// in pitch; once they turn at full speed a shot goes every `shotinterval` seconds. Letting
// go spins them down.
#pragma once

#include "game/weapons/FirearmScript.h"

class minigun : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<minigun>& t);

    minigun() { canfire = false; }

    ws::Ref<ws::Transform> barrels;  // turns about its own z
    float barrelsrotatespeed = 0;    // degrees per second, now
    float wantedspeed = 0;           // degrees per second, aimed for
    float fullspeed = 1800;          // wanted while fire is held
    float spinup = 2400;             // change of speed per second
    ws::Ref<ws::AudioSource> servoAudioSource;  // loops the servo; pitch follows the barrels
    std::shared_ptr<ws::AudioClip> servoSound;
    float shotinterval = 0.2f;
    bool canfire2 = true;   // the barrels turn at full speed
    int ammoToReload = 20;  // kept with the level designs; the reload takes a full belt
    float nextshot = 0;     // level time from which the next shot may go

    void fire() override;
    void Update() override;
    float ShotCycle() const override { return shotinterval; }

protected:
    bool ReadyToFire() const override;
};
