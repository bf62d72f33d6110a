/*
 * Ties six component classes to the string names the engine's registry knows them by; each string
 * equals its class name, and a further player component needs its own line here.
 */
#include "game/player/register.h"

#include "game/player/SensitivityControl.h"
#include "game/player/TouchHold.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"

void RegisterPlayerTypes() {
    ws::RegisterType<playercontroller>("playercontroller");
    ws::RegisterType<camerarotate>("camerarotate");
    ws::RegisterType<playerrotate>("playerrotate");
    ws::RegisterType<SensitivityControl>("SensitivityControl");
    ws::RegisterType<weaponselector>("weaponselector");
    ws::RegisterType<TouchHold>("TouchHold");
}
