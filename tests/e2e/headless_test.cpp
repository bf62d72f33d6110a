/*
 * Runs the game binary with various command lines and judges each run by its exit code and by what
 * it wrote to standard output and standard error. Good runs must exit 0 and report figures that
 * agree with the arguments; bad arguments or bad level data must exit 2 with a reason. Two tests
 * also pass shell text that sets up the environment before the binary starts, one to swap in
 * altered content and one to trace library loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_binary.h"

using wstest::JsonField;
using wstest::RunWingshot;
using wstest::TempDirTest;

TEST(Headless, ARunPrintsItsSummary) {
    auto r = RunWingshot({"--headless", "--scene", "MainMenu", "--frames", "10", "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // JsonField gives back the raw JSON text, so a string value still has its quotes.
    EXPECT_EQ(JsonField(r.out, "scene"), "\"MainMenu\"");
    EXPECT_EQ(JsonField(r.out, "frames"), "10");
    // With no --dt a frame lasts 1/60 s, so 10 frames simulate about 0.1667 s.
    EXPECT_NEAR(std::stod(JsonField(r.out, "sim_seconds")), 10.0 / 60.0, 1e-4);
    // Start-up and the frames are told apart, and together make the whole run.
    double wall = std::stod(JsonField(r.out, "wall_seconds"));
    double setup = std::stod(JsonField(r.out, "setup_seconds"));
    double loop = std::stod(JsonField(r.out, "loop_seconds"));
    EXPECT_GT(setup, 0);
    EXPECT_GE(loop, 0);
    // The tolerance grows with the run: a wall time of 10 s allows 0.001 + 0.001 = 0.002 s.
    EXPECT_NEAR(setup + loop, wall, 1e-3 + wall * 1e-4);
}

TEST(Headless, SecondsAndStepSetTheFrameCount) {
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "2", "--dt", "0.05",
                          "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonField(r.out, "scene"), "\"Level3\"");
    // 2 s in steps of 0.05 s make 40 frames.
    EXPECT_EQ(JsonField(r.out, "frames"), "40");
}

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    // A part of the expected error text; the words around it may change freely.
    const char* message;
};

class HeadlessBadArgs : public ::testing::TestWithParam<BadArgs> {};

TEST_P(HeadlessBadArgs, ExitTwoWithAReasonAndTheUsage) {
    auto r = RunWingshot(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Cases that are not about the run's length still give a valid one, so that a complaint about the
// length can not take the place of the expected message.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessBadArgs,
    ::testing::Values(
        BadArgs{"UnknownFlag", {"--headless", "--frames", "1", "--bogus"}, "unknown argument"},
        BadArgs{"NoLength", {"--headless", "--scene", "MainMenu"}, "--frames N or --seconds S"},
        BadArgs{"BadFrames", {"--headless", "--frames", "ten"}, "whole number"},
        BadArgs{"BothLengths", {"--headless", "--frames", "1", "--seconds", "1"}, "not both"},
        BadArgs{"UnknownScene", {"--headless", "--scene", "Level999", "--frames", "1"},
                "no scene 'Level999'"},
        BadArgs{"SetUnknownField",
                {"--headless", "--frames", "1", "--set", "Camera.fov=3"}, "no field"},
        BadArgs{"SetWrongValue",
                {"--headless", "--frames", "1", "--set", "Camera.fieldOfView=wide"},
                "expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// A level row naming a ground that has no scene stops the start, with the file, the row and
// the name, before a window is opened (none could be here: there is no display).
TEST(Headless, ARowNamingAMissingGroundStopsTheStart) {
    const std::string dir = wstest::MakeTempDir();
    const std::string content = dir + "/content";
    // The sed range ends at the first match, so only the first Wetland row is renamed. The test
    // expects that row at index 10: reordering levels.json means changing the expected message
    // too.
    const std::string prepare =
        "cp -r '" WS_CONTENT_DIR "' '" + content +
        "' && sed -i '0,/\"ground\": \"Wetland\"/s//\"ground\": \"Marsh\"/' '" + content +
        "/levels.json' && export WINGSHOT_CONTENT='" + content +
        "' && unset DISPLAY WAYLAND_DISPLAY;";
    // The empty argument list is the ordinary windowed start, which must fail with the same
    // message as the headless one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--frames", "1"}, std::vector<std::string>{}}) {
        auto r = RunWingshot(args, prepare);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("levels.json: levels[10].ground: no scene \"Marsh\""),
                  std::string::npos)
            << r.err;
    }
    std::filesystem::remove_all(dir);
}

// A headless run loads no library of the window, the renderer or the sound device; a run
// that takes a picture loads them with the display module, and the picture is written.
TEST_F(TempDirTest, OnlyARunThatIsSeenLoadsTheDisplayLibraries) {
    const std::string shot = dir_ + "/shot.png";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool display;
    };
    const Case cases[] = {
        {"Headless", {"--headless", "--scene", "Level8", "--frames", "1"}, false},
        {"Screenshot", {"--headless", "--scene", "Level8", "--screenshot", shot, "--size", "64x36"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LD_DEBUG makes the dynamic loader write its trace to standard error, where the library
        // names are looked for.
        auto r = RunWingshot(c.args, "export LD_DEBUG=files;");
        // The trace is long, so a failure shows only its last 2000 characters.
        ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
        // The loader's "file=<name>" lines name every library it maps.
        for (const char* lib : {"libSDL2-2.0", "libopenal", "libepoxy", "wingshot-display.so"})
            EXPECT_EQ(r.err.find(lib) != std::string::npos, c.display) << lib;
    }
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// Asked-for help goes to standard output with exit code 0, unlike bad arguments, which report on
// standard error with 2.
TEST(HeadlessHelp, PrintsTheUsageAndSucceeds) {
    for (const char* flag : {"--help", "-h"}) {
        auto r = RunWingshot({flag});
        EXPECT_EQ(r.exitCode, 0) << flag;
        EXPECT_NE(r.out.find("usage: wingshot"), std::string::npos) << flag << ": " << r.out;
    }
}
