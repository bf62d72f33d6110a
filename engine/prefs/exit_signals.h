// SIGINT and SIGTERM ask the game to stop rather than kill it, so that the main loop can
// leave in order and the preferences are saved and closed. Nothing is written from inside
// the handler; it only sets a flag that the loop reads.
#pragma once

namespace ws {

// Installs the handlers. A second signal of the same kind ends the process at once, so a
// stuck game can still be stopped with a second Ctrl-C.
void InstallExitSignals();

// True once SIGINT or SIGTERM arrived.
bool ExitSignalled();

}  // namespace ws
