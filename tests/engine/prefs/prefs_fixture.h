// Helpers for the preferences tests: a scratch data folder, a plain SQLite connection that
// looks at the file as another program would, and a child process to run code in.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace prefstest {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "ws-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file() const { return path_ + "/prefs.sqlite3"; }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Another connection to the file, as the support tool or a second game would have.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK) << path;
    }
    ~RawDb() { sqlite3_close(db_); }
    void Exec(const std::string& sql) {
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK)
            << sql << ": " << (msg ? msg : "");
        sqlite3_free(msg);
    }
    // Every row, its columns joined with "|".
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += "|";
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row.append(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        return rows;
    }
    std::string One(const std::string& sql) {
        auto rows = Rows(sql);
        return rows.empty() ? std::string("<none>") : rows[0];
    }

private:
    sqlite3* db_ = nullptr;
};

struct ChildResult {
    int exitCode = -1;  // -1 when it died of a signal
    int signal = 0;
    std::string out, err;
};

// Runs `body` in a forked child with `input` on its standard input; its return value is the
// exit code. The child leaves with _exit, so nothing of the test process runs twice.
inline ChildResult RunChild(const std::function<int()>& body, const std::string& input = "") {
    TempDir io;
    std::string in = io.path() + "/in", out = io.path() + "/out", err = io.path() + "/err";
    WriteFile(in, input);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(in.c_str(), "r", stdin) || !std::freopen(out.c_str(), "w", stdout) ||
            !std::freopen(err.c_str(), "w", stderr))
            _exit(99);
        int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    ChildResult r;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

// Log lines of `engine` that contain `part`.
inline int LogLines(ws::Engine& engine, const std::string& part) {
    int n = 0;
    for (const std::string& line : engine.log().tail())
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace prefstest
