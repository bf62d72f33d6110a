// The game's own firearm: a magazine-fed gun with a practically endless reserve and no
// aimed mode. In the tutorial level its first "Reload" press moves the tutorial on.
#pragma once

#include "game/weapons/FirearmScript.h"

class genericShooter : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<genericShooter>& t);

    static constexpr int kEndlessReserve = 1000000;

    bool oneTime3 = false;  // the tutorial's reload step went out

    void Awake() override;
    void Start() override;

protected:
    bool ReadsAim() const override { return false; }
    void ReloadCommand() override;
};
