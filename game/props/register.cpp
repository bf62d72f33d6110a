#include "game/props/register.h"

#include "game/props/grenade.h"
#include "game/props/waitAndDestroy.h"
#include "game/props/molotovcocktail.h"

void RegisterPropsTypes() {
    ws::RegisterType<grenade>("grenade");
    ws::RegisterType<waitAndDestroy>("waitAndDestroy");
    ws::RegisterType<molotovcocktail>("molotovcocktail");
}
