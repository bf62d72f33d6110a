// An explosive barrel. Shots and blasts wear its hit points down through "Damage"; on the
// frame after they reach 0 it leaves its wreck and an explosion in its place (which sets off
// the barrels beside it), throws the loose bodies around it, and is gone.
#pragma once

#include "game/props/Breakage.h"

class explosive : public Breakage {
public:
    static void Reflect(ws::TypeBuilder<explosive>& t);

    ws::Ref<ws::GameObject> explosion;  // template

protected:
    void AlsoLeave(ws::Vector3 at) override;
};
