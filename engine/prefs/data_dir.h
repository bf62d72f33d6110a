// Where the saved data lives: --data-dir DIR, else $WINGSHOT_DATA_DIR, else
// $XDG_DATA_HOME/wingshot, else ~/.local/share/wingshot. The app resolves it once at
// start-up and creates it on the first run.
#pragma once

#include <string>

namespace ws {

// `given` is the --data-dir value (empty when not given). Empty, with `error` set, when
// no folder can be named (no home folder).
std::string ResolveDataDir(const std::string& given, std::string* error);

// Creates the folder and its parents when missing. False, with `error` naming the path and
// the reason, when it cannot be created or is not a folder.
bool CreateDataDir(const std::string& dir, std::string* error);

}  // namespace ws
