/*
 * Chooses the folder for saved data by trying its sources in a fixed order, the first non-empty
 * one winning, and creates it when needed. An empty result means that no folder could be named, so
 * it must be checked before the creating step.
 */
#include "engine/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace ws {

namespace {
// A variable set to nothing reads the same as one that is not set, so an empty HOME falls through
// to the account's entry.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDir() {
    if (std::string home = Env("HOME"); !home.empty()) return home;
    // A service or a cron job may run without $HOME; the account still has one.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}
}  // namespace

std::string ResolveDataDir(const std::string& given, std::string* error) {
    if (!given.empty()) return given;
    if (std::string d = Env("WINGSHOT_DATA_DIR"); !d.empty()) return d;
    if (std::string x = Env("XDG_DATA_HOME"); !x.empty()) return x + "/wingshot";
    if (std::string home = HomeDir(); !home.empty()) return home + "/.local/share/wingshot";
    if (error)
        *error =
            "no data folder: there is no home folder; name one with --data-dir DIR or "
            "WINGSHOT_DATA_DIR";
    return {};
}

bool CreateDataDir(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The second check reuses `ec`, so its own failure also supplies the reason given below.
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) {
        std::string why = ec ? ec.message() : "a file of that name is in the way";
        *error = "cannot create the data folder " + dir + ": " + why;
    }
    return false;
}

}  // namespace ws
