// The first level played through by the autopilot: every instruction panel of the guide
// comes up, and the level is rated 41 seconds after the first reload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_binary.h"

namespace {

TEST(TutorialPlay, TheBotGoesThroughEveryPanelAndTheLevelIsRated) {
    const std::string dir = wstest::MakeTempDir();
    const std::string script = dir + "/reload.json", log = dir + "/run.log";
    // The bot hunts and sends the dog. At skill 0.5 it reloads only a low magazine (a better
    // hunter also tops one up in a pause), which never runs low in this short hunt, so the
    // reload comes from the script.
    std::ofstream(script) << R"({"steps": [
        {"at": 0, "bot": true},
        {"at": 20, "press": "Reload"}
    ]})";
    auto r = wstest::RunWingshot({"--headless", "--scene", "Level1", "--seconds", "75",
                                  "--until-end", "--seed", "2", "--bot-skill", "0.5", "--script",
                                  script, "--log",
                                  log, "--summary", "--data-dir", dir + "/data"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(wstest::JsonField(r.out, "result"), "\"cleared\"") << r.out;
    // Rated one frame after the last timed panel: 20 s + 41 s.
    const double ended = std::stod(wstest::JsonField(r.out, "sim_seconds"));
    EXPECT_GT(ended, 61.0);
    EXPECT_LT(ended, 61.5);

    std::ifstream in(log);
    std::stringstream lines;
    lines << in.rdbuf();
    const std::string text = lines.str();
    size_t timedFrom = 0;
    for (int panel = 0; panel <= 6; ++panel) {
        const std::string line = "Tutorial panel " + std::to_string(panel);
        EXPECT_NE(text.find(line), std::string::npos) << line << " never came up";
        // The timed panels follow each other in order.
        if (panel >= 3) {
            size_t at = text.find(line, timedFrom);
            EXPECT_NE(at, std::string::npos) << line << " out of order";
            timedFrom = at == std::string::npos ? timedFrom : at;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
