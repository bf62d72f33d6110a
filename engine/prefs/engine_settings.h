// The engine's own settings that outlive a run (today the graphics quality level), kept in
// `settings.txt` in the data folder as "key=value" lines, apart from the game's saved
// progress. A missing or unreadable file gives the defaults; a bad line is skipped with a
// warning and the file is rewritten whole on the next change.
#pragma once

#include <string>

namespace ws {

struct EngineSettings {
    int qualityLevel = 2;  // 0 low, 1 medium, 2 high
    bool qualityChosen = false;  // the file names a quality: the player picked it in the menu
};

EngineSettings LoadEngineSettings(const std::string& dataDir);
// Writes through a temporary file and a rename, so a crash leaves the old file or the new.
bool SaveEngineSettings(const std::string& dataDir, const EngineSettings& s, std::string* error);

}  // namespace ws
