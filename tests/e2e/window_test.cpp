// The game started in a window: what it says without a display, and the order of its first
// frames with one (the run is skipped where DISPLAY names none, e.g. without an Xvfb).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_binary.h"

namespace wstest {
namespace {

// The steady-clock stamp of the log's "<what> shown" line, in microseconds; -1 without one.
long long ShownAt(const std::string& log, const std::string& what) {
    const size_t line = log.find(what + " shown ");
    if (line == std::string::npos) return -1;
    const std::string key = "steady clock ";
    const size_t at = log.find(key, line);
    return at == std::string::npos ? -1 : std::atoll(log.c_str() + at + key.size());
}

TEST_F(TempDirTest, WithoutADisplayTheStartStopsBeforeAnythingIsSetUp) {
    const std::string data = DataDir("data");
    auto r = RunWingshot({"--window", "320x180", "--frames", "3", "--data-dir", data},
                         "unset DISPLAY WAYLAND_DISPLAY;");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no display to open a window on"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data)) << "no data folder, log or saves for a window never shown";
}

// The frames come, the first (sky and interface) before the first with the world, and the
// log tells when each step of the start ended.
TEST_F(TempDirTest, AWindowShowsItsFirstFrameThenTheWorld) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY to open a window on";
    const std::string log = dir_ + "/run.log";
    for (const std::vector<std::string>& scene : {std::vector<std::string>{}, std::vector<std::string>{"--scene", "Level8"}}) {
        SCOPED_TRACE(scene.empty() ? "title" : "level");
        std::vector<std::string> args = scene;
        args.insert(args.end(), {"--window", "320x180", "--frames", "3", "--log", log});
        std::filesystem::remove(log);
        // SDL and the session bus library keep what a window's start allocates for the life
        // of the process: in a sanitised build their leaks are not this run's to report.
        auto r = RunWingshot(args, "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\";");
        ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        const long long first = ShownAt(text.str(), "First frame"), world = ShownAt(text.str(), "World");
        ASSERT_GT(first, 0) << text.str();
        ASSERT_GT(world, first) << "the world joins in a later frame";
        for (const char* step : {"window ", "game ", "renderer ", "scene ", "drawn "})
            EXPECT_NE(text.str().find(step), std::string::npos) << step << " in the start's timeline";
    }
}

}  // namespace
}  // namespace wstest
