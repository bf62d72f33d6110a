/*
 * Builds the paths of the files kept in the data folder and renames a database out of the way
 * under an unused, time-stamped name. The name is chosen first and must be free for the main file
 * and both journal files, because the three move together under it.
 */
#include "engine/prefs/prefs_file.h"

#include <ctime>
#include <filesystem>

namespace ws {

namespace fs = std::filesystem;

std::string PrefsFilePath(const std::string& dataDir) { return dataDir + "/prefs.sqlite3"; }

std::string LockFilePath(const std::string& dataDir) { return dataDir + "/wingshot.lock"; }

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

namespace {
// symlink_status looks at the link itself, so a link whose target is missing still counts as
// taken.
bool Taken(const std::string& base) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
    return false;
}
}  // namespace

std::string AsideName(const std::string& file, std::string_view tag) {
    std::string base = file + "." + std::string(tag) + "-" + UtcStamp();
    std::string target = base;
    // Two moves with the same tag within one second need this: the first gets the plain name, the
    // next "-2", then "-3".
    for (int n = 2; Taken(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

std::string MoveAside(const std::string& file, std::string_view tag, std::string* error) {
    std::string target = AsideName(file, tag);

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        if (error) *error = "cannot move " + file + " to " + target + ": " + ec.message();
        return {};
    }
    // The journal files follow the main file; a stale journal left behind would otherwise
    // be read into the fresh database.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string side = file + suffix;
        // Either side file may be absent, for example after an orderly close, and that is no
        // error.
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::rename(side, target + suffix, ec);
        if (ec) {
            if (error)
                *error = "cannot move " + side + " to " + target + suffix + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace ws
