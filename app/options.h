// The command line of the wingshot executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wsapp {

// A size given as WIDTHxHEIGHT ("1280x720").
struct PixelSize {
    int width = 0, height = 0;
};

struct Options {
    bool headless = false;
    bool help = false;  // --help or -h: print the usage and do nothing else
    std::string scene;  // empty: the first scene of the list
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    uint64_t seed = 0;
    bool seedGiven = false;
    bool summary = false;
    bool dumpUi = false;    // the summary with every text on screen
    bool untilEnd = false;  // stop once the level is cleared or lost
    std::string log;        // "-": stderr
    std::string dataDir;
    std::string script;  // play script file
    bool bot = false;    // the autopilot plays from the start
    double botSkill = 0.7;
    bool botReckless = false;  // the autopilot shoots red birds too
    std::string screenshot;
    double screenshotAt = 0;
    std::vector<std::string> sets;  // TYPE.FIELD=VALUE
    // Passed through to the window, renderer and sound.
    std::optional<PixelSize> size;    // offscreen render size
    std::optional<PixelSize> window;  // window size
    bool fullscreen = false;
    bool touch = false;  // on-screen touch controls
    bool noNetwork = false;  // the test ad network fills no ad, as if offline
    std::string recordAudio;  // file the mixed sound is written to
    // Not a command-line flag: the saved data lives in memory alone and dies with the run
    // (the balancing tool's runs, each in a forked copy of the process that built the level).
    bool memoryStore = false;
};

// Parses argv (without the program name). On a bad argument returns nullopt and sets
// `error` to a one-line reason.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// Number parsing shared with the tools: the whole text must be the number.
bool ParseInt(const std::string& s, int64_t& out);
bool ParseDouble(const std::string& s, double& out);

const char* Usage();

}  // namespace wsapp
