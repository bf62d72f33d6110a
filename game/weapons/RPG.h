// The rocket launcher: each shot fires a rocket (a projectile that explodes on the first
// thing it touches) and the loaded rocket in the tube is hidden until the reload brings the
// next one. It reloads only when it is empty; it has no "Reload" command.
#pragma once

#include "game/weapons/ProjectileLauncher.h"

class RPG : public ProjectileLauncher {
public:
    static void Reflect(ws::TypeBuilder<RPG>& t);
    int ammoToReload = 1;
    ws::Ref<ws::GameObject> rocket;  // the loaded rocket

protected:
    ws::GameObject* LoadedRound() override { return rocket.get(); }
    void ReloadCommand() override {}
};
