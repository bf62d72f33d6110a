/*
 * Gives the type registry one name per shared component class; another shared component needs its
 * own call here.
 */
#include "game/common/register.h"

#include "game/common/ButtonHotkey.h"
#include "game/common/ControlHint.h"
#include "game/common/Menu1.h"
#include "game/common/MusicDontDestroy.h"

void RegisterCommonTypes() {
    ws::RegisterType<Menu1>("Menu1");
    ws::RegisterType<MusicDontDestroy>("MusicDontDestroy");
    ws::RegisterType<ControlHint>("ControlHint");
    ws::RegisterType<ButtonHotkey>("ButtonHotkey");
}
