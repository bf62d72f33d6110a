#include "game/props/register.h"

#include "game/props/grenade.h"
#include "game/props/waitAndDestroy.h"
#include "game/props/rocket.h"
#include "game/props/remotebomb.h"
#include "game/props/shell.h"

void RegisterPropsTypes() {
    ws::RegisterType<grenade>("grenade");
    ws::RegisterType<waitAndDestroy>("waitAndDestroy");
    ws::RegisterType<rocket>("rocket");
    ws::RegisterType<remotebomb>("remotebomb");
    ws::RegisterType<shell>("shell");
}
