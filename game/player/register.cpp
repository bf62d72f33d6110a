#include "game/player/register.h"

#include "game/player/FirearmScript.h"
#include "game/player/SensitivityControl.h"
#include "game/player/camerarotate.h"
#include "game/player/explosionForce.h"
#include "game/player/genericShooter.h"
#include "game/player/grenade.h"
#include "game/player/meleeWeapon.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/throwgrenade.h"
#include "game/player/weaponselector.h"

void RegisterPlayerTypes() {
    // The weapon scripts inherit the shared fields; the shared script is not added alone.
    FirearmScript::EnsureReflected();
    ws::RegisterType<playercontroller>("playercontroller");
    ws::RegisterType<camerarotate>("camerarotate");
    ws::RegisterType<playerrotate>("playerrotate");
    ws::RegisterType<SensitivityControl>("SensitivityControl");
    ws::RegisterType<weaponselector>("weaponselector");
    ws::RegisterType<genericShooter>("genericShooter");
    ws::RegisterType<throwgrenade>("throwgrenade");
    ws::RegisterType<meleeWeapon>("meleeWeapon");
    ws::RegisterType<grenade>("grenade");
    ws::RegisterType<explosionForce>("explosionForce");
}
