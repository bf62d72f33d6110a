// Where a log line goes: the current engine's log, and the run's log file while no engine is
// current (a window opened before the first frame, a line between two engines), never a sink
// that has gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "platform/log.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(Log, EveryLineOfARunReachesItsFileWhetherAnEngineIsCurrentOrNot) {
    const std::string path = testing::TempDir() + "/run_log_test.log";
    std::filesystem::remove(path);
    {
        ws::Engine engine;
        ASSERT_TRUE(engine.log().OpenFile(path));
        ws::Log::Info("during a frame");
        ws::Engine* previous = ws::Engine::SwapCurrent(nullptr);
        ws::Log::Info("OpenGL 3.3 on a test context");
        ws::Log::Warning("outside any frame");
        ws::Engine::SwapCurrent(previous);
        EXPECT_EQ(engine.log().Count("OpenGL 3.3 on a test context"), 1u);
    }
    // Its sink is gone with the engine: this line has no file to go to.
    ws::Log::Info("after the run");
    const std::string text = Read(path);
    EXPECT_NE(text.find("during a frame\n"), std::string::npos);
    EXPECT_NE(text.find("OpenGL 3.3 on a test context\n"), std::string::npos);
    EXPECT_NE(text.find("warning: outside any frame\n"), std::string::npos);
    EXPECT_EQ(text.find("after the run"), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
