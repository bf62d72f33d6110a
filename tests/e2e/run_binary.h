// Runs the built wingshot binary and captures what it prints.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wstest {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs WS_BINARY with the arguments; each run gets its own empty data folder unless the
// arguments name one. `shellPrefix` runs first in the same shell ("ulimit -f 80;").
RunResult RunWingshot(const std::vector<std::string>& args, const std::string& shellPrefix = "");

// A fresh temporary folder, removed by the caller's fixture.
std::string MakeTempDir();

// The value of a top-level key of a one-line JSON object, as written (numbers, strings
// with their quotes); empty when absent. Enough for the summaries the binary prints.
std::string JsonField(const std::string& json, const std::string& key);

// A test with its own temporary folder for scripts and data folders, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = MakeTempDir(); }
    void TearDown() override;
    // Writes a script file into the folder and returns its path.
    std::string Script(const std::string& name, const std::string& json);
    std::string DataDir(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

}  // namespace wstest
