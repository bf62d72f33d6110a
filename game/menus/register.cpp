#include "game/menus/register.h"

#include "game/menus/Menu1.h"

void RegisterMenusTypes() { ws::RegisterType<Menu1>("Menu1"); }
