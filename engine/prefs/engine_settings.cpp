/*
 * Reads and writes the settings text file. Loading starts from the defaults and lets each valid
 * line overwrite them, so the last valid one wins; saving builds a complete temporary file and
 * then renames it over the old one.
 */
#include "engine/prefs/engine_settings.h"

#include <filesystem>
#include <fstream>

#include "platform/log.h"

namespace ws {

namespace {
std::string PathIn(const std::string& dir) { return dir + "/settings.txt"; }
}  // namespace

EngineSettings LoadEngineSettings(const std::string& dataDir) {
    EngineSettings s;
    std::ifstream in(PathIn(dataDir));
    std::string line;
    while (in && std::getline(in, line)) {
        if (line.empty()) continue;
        if (line.rfind("quality=", 0) == 0) {
            std::string v = line.substr(8);
            // Only a single digit from 0 to 2 passes: `quality=1` gives '1' - '0' = 1, while
            // `quality=3` or `quality=01` goes on to the warning and changes nothing.
            if (v == "0" || v == "1" || v == "2") {
                s.qualityLevel = v[0] - '0';
                s.qualityChosen = true;
                continue;
            }
        }
        Log::Warning("Skipping the setting '" + line + "' in " + PathIn(dataDir));
    }
    return s;
}

bool SaveEngineSettings(const std::string& dataDir, const EngineSettings& s, std::string* error) {
    const std::string path = PathIn(dataDir), tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "quality=" << s.qualityLevel << "\n";
        out.flush();
        // The stream remembers a failed open, write or flush, so this one test covers all three
        // before the old file is replaced.
        if (!out) {
            if (error) *error = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "cannot replace " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace ws
