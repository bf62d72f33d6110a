// The command line of the wingshot executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wsapp {

struct Options {
    bool headless = false;
    std::string scene;  // empty: the first scene of the list
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    uint64_t seed = 0;
    bool seedGiven = false;
    bool summary = false;
    std::string log;  // "-": stderr
    std::string dataDir;
    std::string screenshot;
    double screenshotAt = 0;
    std::vector<std::string> sets;  // TYPE.FIELD=VALUE
};

// Parses argv (without the program name). On a bad argument returns nullopt and sets
// `error` to a one-line reason.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

const char* Usage();

}  // namespace wsapp
