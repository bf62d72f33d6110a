/*
 * Starts a background scene load and opens the loading panel over the menu, keeping the load in a
 * shared static handle.
 */
#include "game/menus/TaptoContinue.h"

#include "game/common/Menu1.h"

void TaptoContinue::Reflect(ws::TypeBuilder<TaptoContinue>& t) {
    t.field("LoadingScreen", &TaptoContinue::LoadingScreen).operation("LoadMenu", &TaptoContinue::LoadMenu);
}

void TaptoContinue::LoadMenu() {
    async1 = ws::Scenes::LoadAsync(1);
    // A failed load returns before the loading panel is opened.
    if (async1->failed) return;
    async1->overlay = false;
    if (LoadingScreen) LoadingScreen->set_isOpen(true);
}
