// The main menu through the binary: a plain start, a whole visit from the menu through a
// level and back, and the quality choice kept for the next run.
#include <gtest/gtest.h>


#include "run_binary.h"

using wstest::JsonField;
using wstest::RunWingshot;

namespace {

class MenuRun : public wstest::TempDirTest {
protected:
    std::string Script(const std::string& json) { return TempDirTest::Script("script.json", json); }
    std::string Data() const { return DataDir("data"); }
};

size_t Count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

TEST_F(MenuRun, APlainStartOpensTheTitle) {
    auto r = RunWingshot({"--headless", "--frames", "30", "--data-dir", Data(), "--dump-ui"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonField(r.out, "scene"), "\"MainMenu\"");
    EXPECT_EQ(JsonField(r.out, "open_panels"), "[\"Canvas/Title\"]");
    EXPECT_NE(JsonField(r.out, "ui").find("\"text\":\"Wingshot\",\"visible\":true"),
              std::string::npos);
}

// The first steps of a whole visit: Play, level 2, the bot clears it (seed 3), and the
// level-clear panel's Main Menu.
constexpr const char* kClearLevel2 = R"(
        {"at": 1.0, "click": "Canvas/Title/Buttons/Play"},
        {"at": 2.0, "click": "Canvas/LevelSelection/Pages/Content/Page1/Level2"},
        {"at": 2.5, "click": "Canvas/LevelSelection/Mission/PlayLevel"},
        {"at": 4.0, "bot": true},
        {"at": 66.0, "bot": false},
        {"at": 66.5, "click": "LevelUI/Canvas/LevelClear/Box/Buttons/MainMenu"}
)";

// From a fresh folder (the tutorial done): Play, level 2, the bot clears it, and the
// level-clear panel's Main Menu leads back to the level selection with the stars on level 2.
TEST_F(MenuRun, AClearedLevelShowsItsStarsBackInTheMenu) {
    ASSERT_EQ(RunWingshot({"prefs", "--data-dir", Data(), "set", "levelscleared", "1"}).exitCode, 0);
    std::string script = Script(std::string(R"({"steps": [)") + kClearLevel2 + "]}");
    // No ads: an interstitial over the level-clear panel would take the Main Menu click.
    auto r = RunWingshot({"--headless", "--no-network", "--seconds", "69", "--seed", "3",
                          "--script", script, "--data-dir", Data(), "--dump-ui"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonField(r.out, "scene"), "\"MainMenu\"");
    EXPECT_EQ(JsonField(r.out, "open_panels"), "[\"Canvas/LevelSelection\"]");
    std::string prefs = JsonField(r.out, "prefs");
    ASSERT_NE(prefs.find("\"Stars\":\"2"), std::string::npos) << prefs;
    int stars = prefs[prefs.find("\"Stars\":\"2") + 10] - '0';
    ASSERT_GE(stars, 1) << prefs;
    EXPECT_NE(prefs.find("\"levelscleared\":2"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"TotalStars\":" + std::to_string(stars)), std::string::npos) << prefs;
    // The button of level 2 shows that many stars, and no other button shows any.
    std::string images = JsonField(r.out, "images");
    EXPECT_EQ(Count(images, "Page1/Level2/Stars/Star"), static_cast<size_t>(stars)) << images;
    EXPECT_EQ(Count(images, "/Stars/Star"), static_cast<size_t>(stars)) << images;
}

TEST_F(MenuRun, TheQualityChosenIsKeptForTheNextRun) {
    std::string script = Script(R"({"steps": [
        {"at": 1.0, "click": "Canvas/Title/Buttons/Settings"},
        {"at": 2.0, "click": "Canvas/Settings/Box/Low"}
    ]})");
    auto first = RunWingshot({"--headless", "--seconds", "3", "--script", script, "--data-dir",
                              Data(), "--dump-ui"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("\"text\":\"Now: Low\""), std::string::npos);
    std::string open = Script(R"({"steps": [{"at": 1.0, "click": "Canvas/Title/Buttons/Settings"}]})");
    auto second = RunWingshot({"--headless", "--seconds", "2", "--script", open, "--data-dir",
                               Data(), "--dump-ui"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("\"text\":\"Now: Low\""), std::string::npos);
    // Kept beside the saved progress, not in it.
    EXPECT_EQ(JsonField(second.out, "prefs").find("uality"), std::string::npos);
}

}  // namespace

namespace {

// Coins earned in a level buy the pump shotgun in the shop; the next level hands it over,
// its six-shell magazine on the read-out.
TEST_F(MenuRun, AGunBoughtWithEarnedCoinsIsInHandInTheNextLevel) {
    ASSERT_EQ(RunWingshot({"prefs", "--data-dir", Data(), "set", "levelscleared", "1"}).exitCode, 0);
    ASSERT_EQ(RunWingshot({"prefs", "--data-dir", Data(), "set", "TotalCoins", "1000"}).exitCode, 0);
    std::string script = Script(std::string(R"({"steps": [)") + kClearLevel2 + R"(,
        {"at": 69.0, "click": "Canvas/LevelSelection/Back"},
        {"at": 70.0, "click": "Canvas/Title/Buttons/Shop"},
        {"at": 71.0, "click": "Canvas/Shop/ShopPanel/Left/Guns"},
        {"at": 72.0, "click": "Canvas/Shop/ShopPanel/Left/GunsTab/Items/Item1/Lock"},
        {"at": 73.0, "click": "Canvas/Shop/ShopPanel/Left/GunsTab/Items/Item1"},
        {"at": 74.0, "click": "Canvas/Shop/Back"},
        {"at": 75.0, "click": "Canvas/Title/Buttons/Play"},
        {"at": 76.0, "click": "Canvas/LevelSelection/Mission/PlayLevel"}
    ]})");
    auto r = RunWingshot({"--headless", "--no-network", "--seconds", "81", "--seed", "3",
                          "--script", script, "--data-dir", Data(), "--dump-ui"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonField(r.out, "scene"), "\"Level3\"");
    std::string prefs = JsonField(r.out, "prefs");
    EXPECT_NE(prefs.find("\"LockedGuns\":\"0,1\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"GunSelected2\":1"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"GunName\":\"Pump shotgun\""), std::string::npos) << prefs;
    EXPECT_NE(JsonField(r.out, "ui").find("\"text\":\"6 / "), std::string::npos) << JsonField(r.out, "ui");
}

}  // namespace
