// The game in a browser page (the WebAssembly build): the windowed game with its frames
// driven by the browser, its saves kept in the browser's storage, and the calls the page's
// script makes (exported by name): ws_export_save, the save as `prefs dump` prints it (the
// "export save" link); ws_run_summary, the run's account as a headless summary; ws_probe,
// what a player sees (where the view and the nearest bird point, screen places of UI
// objects). The browser test plays by the last two.
#pragma once

#include "app/options.h"

namespace wsapp {

// Does not return once the game is up (the browser runs the frames); 1 when it cannot start.
int RunWeb(Options o);
// Points the content and fonts at the packaged files, unless the page named others. Called
// before anything reads content.
void UseWebFolders();

}  // namespace wsapp
