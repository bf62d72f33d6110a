/*
 * Runs the binary through the shell and returns its exit code and output as strings. Each run's
 * output goes to files in a temporary folder, which are read back once the process ends and before
 * the folder is deleted. A small scanner then picks values out of printed JSON.
 */
#include "run_binary.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wstest {

std::string MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "wingshot-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer.
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
std::string Quote(const std::string& a) {
    std::string q = "'";
    // A single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

RunResult RunWingshot(const std::vector<std::string>& args, const std::string& shellPrefix) {
    std::string dir = MakeTempDir();
    // exec puts the binary in the shell's place, so the status below is its own.
    std::string cmd = shellPrefix + "exec " + Quote(WS_BINARY);
    bool hasDataDir = false;
    for (const auto& a : args) {
        cmd += " " + Quote(a);
        hasDataDir |= a == "--data-dir";
    }
    // The tools take no --data-dir of a run (sim makes a store per run).
    bool tool = !args.empty() && (args[0] == "prefs" || args[0] == "sim");
    if (!hasDataDir && !tool) cmd += " --data-dir " + Quote(dir + "/data");
    cmd += " >" + Quote(dir + "/out") + " 2>" + Quote(dir + "/err") + " </dev/null";
    RunResult r;
    int status = std::system(cmd.c_str());
    // A run ended by a signal has no exit code and gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(dir + "/out");
    r.err = Slurp(dir + "/err");
    std::filesystem::remove_all(dir);
    return r;
}

std::string JsonField(const std::string& json, const std::string& key) {
    std::string pat = "\"" + key + "\":";
    size_t at = json.find(pat);
    if (at == std::string::npos) return {};
    size_t i = at + pat.size();
    size_t start = i;
    // Commas count only at depth 0: for key a, {"a":[1,2],"b":3} gives [1,2].
    int depth = 0;
    bool inString = false;
    for (; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') ++depth;
        else if (c == '}' || c == ']') {
            // This bracket closes the enclosing object, so the last value ends here.
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) break;
    }
    return json.substr(start, i - start);
}

void TempDirTest::TearDown() { std::filesystem::remove_all(dir_); }

std::string TempDirTest::Script(const std::string& name, const std::string& json) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path) << json;
    return path;
}

}  // namespace wstest
