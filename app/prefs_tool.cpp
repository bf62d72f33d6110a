/*
 * Reads and changes the saved preferences of one data folder from the command line. RunPrefsTool
 * checks the whole command before it resolves the folder, then hands over to one function per kind
 * of command, whose result is the exit code. Dump and Get open an existing store without locking
 * the folder, while Reset holds the folder lock as it moves the file aside. Results go to stdout;
 * errors and the reset question go to stderr, so output can be piped.
 */
#include "app/prefs_tool.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/json_out.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/folder_lock.h"
#include "engine/prefs/prefs_file.h"
#include "engine/prefs/sqlite_prefs.h"

namespace wsapp {

namespace {

const char* kUsage =
    "usage: wingshot prefs [--data-dir DIR] dump | get KEY | set KEY VALUE |\n"
    "                      set-string KEY VALUE | reset [--yes]\n";

int BadArguments(const std::string& why) {
    std::fprintf(stderr, "wingshot prefs: %s\n%s", why.c_str(), kUsage);
    return 2;
}

int Failure(const std::string& why) {
    std::fprintf(stderr, "wingshot prefs: %s\n", why.c_str());
    return 1;
}

// A number that does not fit is refused, not wrapped: 2147483648 fails with an out-of-range `ec`.
bool ParseInt32(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

std::string ValueJson(const ws::PrefValue& v) {
    return v.kind == ws::PrefValue::Kind::Int ? std::to_string(v.number) : JsonString(v.text);
}

// Text comes out bare, without quotes or escapes, so `get` prints a stored number 5 and a stored
// text "5" alike; `dump` tells them apart.
std::string ValuePlain(const ws::PrefValue& v) {
    return v.kind == ws::PrefValue::Kind::Int ? std::to_string(v.number) : v.text;
}

// Only y or yes, in upper or lower case, counts as consent. An empty line or the end of input
// means no, so a run with nothing on stdin cancels.
bool Confirmed(const std::string& file) {
    std::fprintf(stderr,
                 "Move %s aside and start with no saved progress? Close the game first. "
                 "[y/N] ",
                 file.c_str());
    std::fflush(stderr);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return false;
    std::string answer;
    // Stops at either line-end character, so "YES\r\n" compares as "yes".
    for (const char* p = line; *p && *p != '\n' && *p != '\r'; ++p)
        answer += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return answer == "y" || answer == "yes";
}

// Opens an existing file for reading: never creates one and never moves a broken one.
std::unique_ptr<ws::SqlitePrefs> OpenExisting(const std::string& dir, std::string& error) {
    ws::SqlitePrefsOptions options;
    options.create = false;
    options.moveBrokenAside = false;
    options.lockFolder = false;  // reading works while the game runs
    return ws::SqlitePrefs::Open(dir, &error, options);
}

// A folder that does not exist yet holds nothing; a file in its place is a mistake.
bool NotAFolder(const std::string& dir, std::string& error) {
    std::error_code ec;
    // The error_code overloads do not throw. A path whose existence cannot be checked counts as
    // absent here and is left for the later steps to report.
    if (!std::filesystem::exists(dir, ec) || std::filesystem::is_directory(dir, ec)) return false;
    error = "the data folder " + dir + " is not a folder";
    return true;
}

int Dump(const std::string& dir) {
    std::string error;
    if (NotAFolder(dir, error)) return Failure(error);
    // With no file yet, a dump is an empty object and a success; Get treats the same case as a
    // failure, because the key it was asked for is not there.
    if (!std::filesystem::exists(ws::PrefsFilePath(dir))) {
        std::printf("{}\n");
        return 0;
    }
    auto store = OpenExisting(dir, error);
    if (!store) return Failure(error);
    std::printf("%s\n", PrefsDumpJson(store->table()).c_str());
    return 0;
}

int Get(const std::string& dir, const std::string& key) {
    if (std::string error; NotAFolder(dir, error)) return Failure(error);
    if (!std::filesystem::exists(ws::PrefsFilePath(dir)))
        return Failure("no value under \"" + key + "\": there is no " + ws::PrefsFilePath(dir));
    std::string error;
    auto store = OpenExisting(dir, error);
    if (!store) return Failure(error);
    const ws::PrefValue* v = store->table().Find(key);
    if (!v) return Failure("no value under \"" + key + "\"");
    std::printf("%s\n", ValuePlain(*v).c_str());
    return 0;
}

// `text` picks the kind of value: when it is null, `number` is stored as an integer. The folder is
// created first, so a value can be set before any data has been saved.
int Set(const std::string& dir, const std::string& key, const std::string* text, int number) {
    std::string error;
    if (!ws::CreateDataDir(dir, &error)) return Failure(error);
    auto store = ws::SqlitePrefs::Open(dir, &error);
    if (!store) return Failure(error);
    if (text)
        store->SetString(key, *text);
    else
        store->SetInt(key, number);
    // The exit code rests on Close, so a value that could not be saved is not reported as stored.
    if (!store->Close(&error)) return Failure(error);
    return 0;
}

int Reset(const std::string& dir, bool yes) {
    std::string file = ws::PrefsFilePath(dir);
    std::string error;
    if (NotAFolder(dir, error)) return Failure(error);
    if (!std::filesystem::exists(file)) {
        std::printf("Nothing to reset: there is no %s\n", file.c_str());
        return 0;
    }
    // A game running on the folder would go on saving into the file moved away.
    auto lock = ws::FolderLock::Take(dir, &error);
    // The lock stays in a local until the function returns, so it covers the question, the closing
    // and the move. OpenExisting asks for no lock of its own, so it does not compete with this
    // one.
    if (!lock) return Failure(error);
    if (!yes && !Confirmed(file)) return Failure("reset cancelled; nothing was changed");
    // Closing the only connection folds the journal into the file, so the copy moved aside
    // is complete on its own. A file that does not open is moved as it is, journal and all.
    if (auto store = OpenExisting(dir, error)) store->Close();
    std::string moved = ws::MoveAside(file, "reset", &error);
    if (moved.empty()) return Failure(error);
    std::printf("Moved %s to %s\n", file.c_str(), moved.c_str());
    return 0;
}

}  // namespace

std::string PrefsDumpJson(const ws::PrefsTable& table) {
    std::string out = "{";
    for (const auto& [key, value] : table.Sorted()) {
        // Longer than the opening brace means a pair is already there and needs a comma after it.
        if (out.size() > 1) out += ",";
        out += JsonString(key) + ":" + ValueJson(value);
    }
    return out + "}";
}

int RunPrefsTool(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    // Options stand before the command; what follows it is taken as it is, so that a value
    // may look like an option ("set TotalCoins -500").
    std::string dataDir;
    size_t i = 0;
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (args[i] != "--data-dir") return BadArguments("unknown option '" + args[i] + "'");
        // This step lands on the folder and the loop's own step then passes it. When --data-dir is
        // repeated, the last one counts.
        if (++i >= args.size() || args[i].empty()) return BadArguments("--data-dir needs a folder");
        dataDir = args[i];
    }
    if (i >= args.size()) return BadArguments("no command given");
    const std::string cmd = args[i];
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());

    bool yes = false;
    // --yes is known only as the sole argument of reset. It is removed here so that the count
    // below, which expects none for reset, still holds; "reset --yes now" is refused.
    if (cmd == "reset" && rest.size() == 1 && rest[0] == "--yes") {
        yes = true;
        rest.clear();
    }
    size_t wanted = 0;
    if (cmd == "get") {
        wanted = 1;
    } else if (cmd == "set" || cmd == "set-string") {
        wanted = 2;
    } else if (cmd != "dump" && cmd != "reset") {
        return BadArguments("unknown command '" + cmd + "'");
    }
    if (rest.size() != wanted)
        return BadArguments(wanted == 0 ? cmd + " takes no arguments"
                                        : cmd + " takes " + (wanted == 1 ? "KEY" : "KEY VALUE"));
    // Only the key has to be non-empty; set-string accepts an empty value.
    if (!rest.empty() && cmd != "reset" && rest[0].empty())
        return BadArguments("a key cannot be empty");
    int number = 0;
    // Parsed before the folder is resolved, so a bad number is turned down before any saved data
    // is touched.
    if (cmd == "set" && !ParseInt32(rest[1], number))
        return BadArguments("'" + rest[1] + "' is not a 32-bit integer (set-string stores text)");

    std::string error;
    std::string dir = ws::ResolveDataDir(dataDir, &error);
    if (dir.empty()) return Failure(error);

    if (cmd == "dump") return Dump(dir);
    if (cmd == "get") return Get(dir, rest[0]);
    if (cmd == "set") return Set(dir, rest[0], nullptr, number);
    if (cmd == "set-string") return Set(dir, rest[0], &rest[1], 0);
    return Reset(dir, yes);
}

}  // namespace wsapp
