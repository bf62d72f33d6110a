#include "game/props/register.h"

#include "game/props/grenade.h"
#include "game/props/waitAndDestroy.h"

void RegisterPropsTypes() {
    ws::RegisterType<grenade>("grenade");
    ws::RegisterType<waitAndDestroy>("waitAndDestroy");
}
