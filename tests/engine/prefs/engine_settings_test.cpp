// The engine's own settings file: kept across runs, defaults when missing, bad lines skipped.
#include "engine/prefs/engine_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Runs the engine settings through save and load against a real folder, including a missing file,
// bad lines and a folder that is not there. Each test gets an empty folder from SetUp and loses it
// in TearDown. Saves and loads meet only in the settings.txt inside it, which the second test also
// writes by hand.
class EngineSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ws-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder of the same name left by an earlier run would otherwise supply settings to a
        // test that expects none.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(EngineSettingsTest, ASavedQualityIsReadBack) {
    EXPECT_EQ(ws::LoadEngineSettings(dir_.string()).qualityLevel, 2);  // nothing saved yet
    EXPECT_FALSE(ws::LoadEngineSettings(dir_.string()).qualityChosen);
    // Level 2 is also the default, so only qualityChosen can tell a saved 2 from nothing saved.
    for (int q : {0, 1, 2}) {
        std::string error;
        ASSERT_TRUE(ws::SaveEngineSettings(dir_.string(), {.qualityLevel = q}, &error)) << error;
        EXPECT_EQ(ws::LoadEngineSettings(dir_.string()).qualityLevel, q);
        EXPECT_TRUE(ws::LoadEngineSettings(dir_.string()).qualityChosen) << "the player's pick";
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.txt.tmp"));
}

TEST_F(EngineSettingsTest, BadLinesAreSkippedAndAnUnwritableFolderSaysSo) {
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // load. The 7 is refused and the later 1 counts.
    std::ofstream(dir_ / "settings.txt") << "quality=7\nnonsense\nquality=1\n";
    EXPECT_EQ(ws::LoadEngineSettings(dir_.string()).qualityLevel, 1);
    std::ofstream(dir_ / "settings.txt") << "quality=high\n";
    EXPECT_EQ(ws::LoadEngineSettings(dir_.string()).qualityLevel, 2);
    EXPECT_FALSE(ws::LoadEngineSettings(dir_.string()).qualityChosen) << "no pick was read";
    std::string error;
    EXPECT_FALSE(ws::SaveEngineSettings((dir_ / "missing" / "deeper").string(), {}, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
