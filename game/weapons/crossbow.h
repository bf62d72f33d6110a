// The crossbow: each shot looses a bolt (a flying projectile that scores what it hits) and
// the loaded bolt on the stock is hidden until the reload spans the next one. It reloads
// only when it is empty; it has no "Reload" command.
#pragma once

#include "game/weapons/ProjectileLauncher.h"

class crossbow : public ProjectileLauncher {
public:
    static void Reflect(ws::TypeBuilder<crossbow>& t);
    int ammoToReload = 1;
    ws::Ref<ws::GameObject> arrow;  // the loaded bolt

protected:
    ws::GameObject* LoadedRound() override { return arrow.get(); }
    void ReloadCommand() override {}
};
