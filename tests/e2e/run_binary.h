// Runs the built wingshot binary and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace wstest {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs WS_BINARY with the arguments; each run gets its own empty data folder unless the
// arguments name one.
RunResult RunWingshot(const std::vector<std::string>& args);

// A fresh temporary folder, removed by the caller's fixture.
std::string MakeTempDir();

// The value of a top-level key of a one-line JSON object, as written (numbers, strings
// with their quotes); empty when absent. Enough for the summaries the binary prints.
std::string JsonField(const std::string& json, const std::string& key);

}  // namespace wstest
