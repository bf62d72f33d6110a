// `wingshot prefs ...`: the support tool for the saved data. It reads and changes the
// preferences file of a data folder (the game should be closed meanwhile).
#pragma once

#include <string>

namespace ws {
class PrefsTable;
}

namespace wsapp {

// Every saved key as one JSON object in key order, the form `prefs dump` prints (without
// the line end): {"Coins":120,"Name":"text"}.
std::string PrefsDumpJson(const ws::PrefsTable& table);

// argv holds the arguments that follow "prefs" (argc of them). Returns the exit code:
// 0 ok, 2 bad arguments (with a usage line), 1 a failure (with a message).
int RunPrefsTool(int argc, char** argv);

}  // namespace wsapp
