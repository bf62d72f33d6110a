// Headless play through the binary: scripts, the autopilot, the run summary and the screen
// dump, the way a tester or a level designer runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <ostream>
#include <fstream>
#include <sstream>

#include "run_binary.h"

using wstest::JsonField;
using wstest::RunWingshot;

namespace {

// Gives the tests below, and the parameterized fixtures derived from it, the base's `Script`,
// `DataDir` and `dir_` for their scripts, logs and stores.
class Play : public wstest::TempDirTest {};

// An empty field becomes -999999, far below any real count, so a lower bound or an exact check
// fails with a telling number instead of std::stoi throwing. An upper bound alone would pass on
// it, so pair it with a lower one.
int Int(const std::string& json, const std::string& key) {
    std::string v = JsonField(json, key);
    return v.empty() ? -999999 : std::stoi(v);
}

// Cuts the fields that depend on the machine's speed, so that two summaries can be compared as
// text. Every other field has to match to the character.
std::string WithoutWallTime(std::string summary) {
    for (const char* key : {"\"wall_seconds\":", "\"setup_seconds\":", "\"loop_seconds\":"}) {
        size_t at = summary.find(key);
        // Erases from the key through the comma after its value: `"wall_seconds":1.2,"x":3` leaves
        // `"x":3`. Were the field last, npos + 1 wraps to 0, the count becomes huge and erase
        // stops at the end of the string.
        if (at != std::string::npos) summary.erase(at, summary.find(',', at) + 1 - at);
    }
    return summary;
}

// The text of the screen dump's entry whose path ends with `tail`, and whether it shows.
struct ShownText {
    // Tells an entry that is absent from one whose text is empty; both leave `text` empty.
    bool found = false;
    std::string text;
    bool visible = false;
};
// Searches the raw JSON, so it relies on the dump writing path, text and visible in that order
// with no spaces. The first path that ends with `tail` wins.
ShownText TextAt(const std::string& ui, const std::string& tail) {
    ShownText t;
    std::string key = tail + "\",\"text\":\"";
    size_t at = ui.find(key);
    if (at == std::string::npos) return t;
    // The text runs to the next quote, so a text holding an escaped quote would be cut short
    // there.
    size_t start = at + key.size(), end = ui.find('"', start);
    t.found = true;
    t.text = ui.substr(start, end - start);
    // The 17 characters are the text's closing quote, the visible field and the entry's closing
    // brace. A false value, or another field after it, reads as not visible.
    t.visible = ui.compare(end, 17, "\",\"visible\":true}") == 0;
    return t;
}

}  // namespace

TEST_F(Play, TheSameSeedReplaysTheSameRun) {
    std::vector<std::string> args = {"--headless", "--scene", "Level12", "--seconds", "25",
                                     "--bot",      "--seed",  "7",       "--summary"};
    auto first = RunWingshot(args);
    auto second = RunWingshot(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Two runs in which nothing happened would also be equal; a shot proves that the bot played.
    EXPECT_GT(Int(first.out, "shots"), 0) << first.out;
    EXPECT_EQ(WithoutWallTime(first.out), WithoutWallTime(second.out));
}

TEST_F(Play, AScriptedShotAtABirdScoresIt) {
    std::string script = Script("shoot.json", R"({"steps": [
        {"at": 0.5, "aim": {"tag": "Bird", "red": false}},
        {"at": 2.5, "hold": "Fire1", "for": 2.0}
    ]})");
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "5", "--seed", "3",
                          "--script", script, "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The run stops on its time limit with the level unfinished, which still counts as a normal
    // exit.
    EXPECT_EQ(JsonField(r.out, "result"), "\"running\"");
    int hunted = Int(r.out, "hunted"), points = Int(r.out, "points");
    EXPECT_GE(hunted, 1) << r.out;
    // Each bird must be worth 10 to 49 points, so two birds have to give 20 to 98. The bounds hold
    // whichever birds the held fire brings down.
    EXPECT_GE(points, 10 * hunted) << r.out;
    EXPECT_LE(points, 49 * hunted) << r.out;
    // Held fire may miss, so there may be more shots than birds, but not fewer.
    EXPECT_GE(Int(r.out, "shots"), hunted);
    // A fresh store: the saved balance is exactly what this level earned.
    EXPECT_EQ(Int(r.out, "coins"), points);
    // The prefs field is itself a JSON object, returned as text, so its keys are read by a second
    // lookup.
    EXPECT_EQ(Int(JsonField(r.out, "prefs"), "TotalCoins"), points);
}

// Fire is held from 1.5 s to 1.7 s, and the aim is dropped at 1.8 s, after the trigger is
// released.
TEST_F(Play, ShootingTheDogLosesTheLevel) {
    std::string script = Script("dog.json", R"({"steps": [
        {"at": 0.2, "aim": {"name": "Dog"}},
        {"at": 1.5, "hold": "Fire1", "for": 0.2},
        {"at": 1.8, "aim": null}
    ]})");
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "5", "--script",
                          script, "--dump-ui"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonField(r.out, "result"), "\"game_over\"");
    EXPECT_EQ(Int(r.out, "hunted"), 0);
    // The quote after the path ends the match there, so a longer path that merely begins with this
    // one does not count. The other open_panels checks do the same.
    EXPECT_NE(JsonField(r.out, "open_panels").find("Canvas/GameOver\""), std::string::npos)
        << JsonField(r.out, "open_panels");
    std::string ui = JsonField(r.out, "ui");
    ShownText dog = TextAt(ui, "/DogText");
    // Stops here if the entry is absent, since the text and visibility checks would then only
    // report default values.
    ASSERT_TRUE(dog.found) << ui;
    EXPECT_EQ(dog.text, "You Can't Shoot Your Dog :(");
    EXPECT_TRUE(dog.visible) << ui;
}

// Escape pauses; a click on Resume while the panel is still opening is lost, as it would be
// for a finger, and one after it has opened resumes the level.
struct ClickCase {
    const char* name;
    // Seconds on the script's clock; Escape is pressed at 1.0, so 1.05 falls 0.05 s into the
    // opening and 1.6 falls 0.6 s after the key.
    double clickAt;
    bool resumed;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
    // instead of the struct's raw bytes.
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class PlayClick : public Play, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PlayClick, ResumeTakesTouchesOnlyOnceThePanelIsOpen) {
    char steps[256];
    // The time is written with three decimals, so 1.05 becomes 1.050. snprintf cuts a script that
    // outgrows the buffer, which would leave malformed JSON: enlarge `steps` if the script gets
    // longer.
    std::snprintf(steps, sizeof steps,
                  R"({"steps": [{"at": 1.0, "key": "Escape"},
                                {"at": %.3f, "click": "Canvas/Pause/Box/Resume"}]})",
                  GetParam().clickAt);
    // Without ads: the pause's interstitial would cover the panel.
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "3", "--no-network",
                          "--script", Script("pause.json", steps), "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool pauseOpen = JsonField(r.out, "open_panels").find("Canvas/Pause\"") != std::string::npos;
    // The panel and the clock are checked separately, so a closed panel over a frozen level fails,
    // and so does a running level under an open panel.
    EXPECT_EQ(!pauseOpen, GetParam().resumed) << r.out;
    EXPECT_EQ(JsonField(r.out, "time_scale") == "1", GetParam().resumed) << r.out;
    // Expected to be 1 in both cases: the saved value stays after Resume, so it does not tell
    // whether the level is paused now.
    EXPECT_EQ(Int(JsonField(r.out, "prefs"), "Pause"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayClick,
                         ::testing::Values(ClickCase{"WhileOpening", 1.05, false},
                                           ClickCase{"OnceOpen", 1.6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Escape step comes after the failed click, so the open pause panel at the end proves that
// later steps still run.
TEST_F(Play, AClickOnNothingIsReportedAndTheRunGoesOn) {
    std::string script = Script("miss.json", R"({"steps": [
        {"at": 0.5, "click": "Canvas/NoSuchButton"},
        {"at": 1.0, "key": "Escape"}
    ]})");
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "2", "--script",
                          script, "--summary"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Steps are numbered from 0 in messages, and the time is printed with two decimals.
    EXPECT_NE(r.err.find("step 0: at 0.50 s there is no active UI object 'Canvas/NoSuchButton'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(JsonField(r.out, "open_panels").find("Canvas/Pause\""), std::string::npos);
}

// The store is read back by a second process once the game has exited, so what is compared is what
// reached the disk, not values held in memory.
TEST_F(Play, TheBotClearsALevelAndTheStoreAgreesWithTheSummary) {
    std::string data = DataDir("store");
    auto r = RunWingshot({"--headless", "--scene", "Level2", "--seconds", "75", "--until-end",
                          "--bot", "--seed", "11", "--summary", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonField(r.out, "result"), "\"cleared\"") << r.out;
    int stars = Int(r.out, "stars");
    EXPECT_GE(stars, 1);
    EXPECT_EQ(JsonField(r.out, "red_hits"), "0");
    EXPECT_GE(Int(r.out, "fetched"), 1) << "the bot never sent the dog";
    // One fetch time per fetch, each at least a dog's run out and back; one fall per bird.
    std::string fetches = JsonField(r.out, "fetch_seconds");
    // A list of n numbers has n - 1 commas, so three fetches show two. An empty list would count
    // as one here, which the check for at least one fetch rules out.
    EXPECT_EQ(static_cast<int>(std::count(fetches.begin(), fetches.end(), ',')) + 1,
              Int(r.out, "fetched"))
        << fetches;
    // Skips the opening bracket; atof then stops at the first comma or bracket, so the number read
    // is the first fetch's time.
    EXPECT_GT(std::atof(fetches.c_str() + 1), 1.0) << fetches;
    std::string falls = JsonField(r.out, "fall_distances");
    EXPECT_EQ(static_cast<int>(std::count(falls.begin(), falls.end(), ',')) + 1,
              Int(r.out, "hunted"))
        << falls;
    EXPECT_NE(JsonField(r.out, "open_panels").find("Canvas/LevelClear\""), std::string::npos);

    auto dump = RunWingshot({"prefs", "--data-dir", data, "dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // Drops the trailing newlines so that the dump matches the summary's prefs exactly. Output
    // made only of newlines gives npos + 1, which is 0, and so an empty string.
    std::string saved = dump.out.substr(0, dump.out.find_last_not_of("\n") + 1);
    EXPECT_EQ(saved, JsonField(r.out, "prefs"));
    // The entry is the level's number, its stars and a comma, with the JSON quotes kept: three
    // stars on level 2 read "23,".
    EXPECT_EQ(JsonField(saved, "Stars"), "\"2" + std::to_string(stars) + ",\"");
    EXPECT_EQ(Int(saved, "levelscleared"), 2);
    // The store starts empty, so the saved total has to equal both the coins and the points of
    // this single run.
    EXPECT_EQ(Int(saved, "TotalCoins"), Int(r.out, "coins"));
    EXPECT_EQ(Int(saved, "TotalCoins"), Int(r.out, "points"));
    EXPECT_EQ(Int(saved, "DogsFetchingUpdated"), Int(r.out, "fetched"));
}

// Both runs share the level, the seed and the length, so the added flag is the one difference that
// can explain the red hits.
TEST_F(Play, OnlyARecklessBotShootsRedBirds) {
    std::vector<std::string> args = {"--headless", "--scene", "Level14", "--seconds", "60",
                                     "--bot",      "--seed",  "5",       "--summary"};
    auto careful = RunWingshot(args);
    args.push_back("--bot-reckless");
    auto reckless = RunWingshot(args);
    ASSERT_EQ(careful.exitCode, 0) << careful.err;
    ASSERT_EQ(reckless.exitCode, 0) << reckless.err;
    EXPECT_EQ(Int(careful.out, "red_hits"), 0) << careful.out;
    // A bot that never fired would have no red hits either; the hunted birds show that its care
    // was a choice of targets.
    EXPECT_GT(Int(careful.out, "hunted"), 0) << careful.out;
    EXPECT_GT(Int(reckless.out, "red_hits"), 0) << reckless.out;
}

// Bad command lines and bad scripts stop before the run with exit 2 and say why.
struct BadScript {
    const char* name;
    const char* json;  // null: the file is missing
    // Part of the expected error text, not the whole; the test searches stderr for it.
    const char* message;
    friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }
};

class PlayBadScript : public Play, public ::testing::WithParamInterface<BadScript> {};

// Although --summary is given, stdout has to stay empty: the script is checked before the run, so
// no result is printed for a bad one.
TEST_P(PlayBadScript, ExitsTwoNamingTheStep) {
    // A null `json` points the run at a path in the temporary folder that nothing has written.
    std::string path = GetParam().json ? Script("bad.json", GetParam().json) : dir_ + "/none.json";
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--frames", "5", "--script", path,
                          "--summary"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// Each case breaks one rule, so its message cannot come from another check. UnknownButton puts a
// good step first, so that the message has to name step 1 and not just the first step.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayBadScript,
    ::testing::Values(
        BadScript{"Missing", nullptr, "cannot be read"},
        BadScript{"NotJson", "{\"steps\": [\n  {\"at\": 1,}\n]}", "malformed JSON at line 2"},
        BadScript{"NoSteps", R"({"step": []})", "a list \"steps\""},
        BadScript{"NoTime", R"({"steps": [{"press": "Reload"}]})", "step 0 needs \"at\""},
        BadScript{"TimeBelowZero", R"({"steps": [{"at": -1, "press": "Reload"}]})",
                  "step 0 \"at\" must be 0 or more"},
        BadScript{"HoldWithoutSpan", R"({"steps": [{"at": 1, "hold": "Fire1"}]})",
                  "step 0 needs \"for\""},
        BadScript{"TwoActions", R"({"steps": [{"at": 1, "press": "Reload", "key": "Escape"}]})",
                  "step 0 has both"},
        BadScript{"UnknownKey", R"({"steps": [{"at": 1, "press": "Reload", "fro": 2}]})",
                  "step 0 has an unknown key \"fro\""},
        BadScript{"UnknownButton", R"({"steps": [{"at": 1, "press": "Reload"},
                                                 {"at": 2, "hold": "Fire9", "for": 1}]})",
                  "step 1 names \"Fire9\", which is not a button"},
        BadScript{"UnknownAxis", R"({"steps": [{"at": 1, "axis": "Mouse Z", "value": 1, "for": 1}]})",
                  "step 0 names \"Mouse Z\", which is not an axis"},
        BadScript{"AxisWithoutValue", R"({"steps": [{"at": 1, "axis": "Mouse X", "for": 1}]})",
                  "step 0 needs \"value\""},
        BadScript{"UnknownKeyName", R"({"steps": [{"at": 1, "key": "Space"}]})",
                  "\"key\" must be \"Escape\" or \"Q\""},
        BadScript{"AimTagAndName", R"({"steps": [{"at": 1, "aim": {"tag": "Bird", "name": "Dog"}}]})",
                  "either \"tag\" or \"name\""},
        BadScript{"BotNotBool", R"({"steps": [{"at": 1, "bot": "yes"}]})",
                  "\"bot\" must be true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadPlayArgs {
    const char* name;
    // The whole command line, since each case fails on its own option.
    std::vector<std::string> args;
    const char* message;
    friend void PrintTo(const BadPlayArgs& c, std::ostream* os) { *os << c.name; }
};

// Needs no temporary folder, as these command lines are refused before a run and no case writes a
// file.
class PlayBadArgs : public ::testing::TestWithParam<BadPlayArgs> {};

TEST_P(PlayBadArgs, ExitTwoWithAReason) {
    auto r = RunWingshot(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayBadArgs,
    ::testing::Values(
        BadPlayArgs{"SkillAboveOne", {"--headless", "--frames", "1", "--bot-skill", "1.5"},
                    "--bot-skill needs a number from 0 to 1"},
        // The value is missing at the very end, so the data folder comes first.
        BadPlayArgs{"ScriptWithoutFile",
                    {"--headless", "--data-dir", "/nonexistent/wingshot", "--frames", "1",
                     "--script"},
                    "--script needs a value"},
        BadPlayArgs{"BadSize", {"--headless", "--frames", "1", "--size", "800by600"},
                    "--size needs WIDTHxHEIGHT"}),
    [](const auto& info) { return std::string(info.param.name); });

// The test network's overlays are interface objects a script clicks and the screen dump
// lists; without a network nothing covers the game.
namespace {
// A file that cannot be opened gives an empty string, not an error. A check that a line is absent
// would then pass, so check first for a line that must be there.
std::string Contents(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
}

// Level 3 cleared two seconds in: a target of 0 is met by a count of 0.
std::vector<std::string> QuickClear(const std::string& seconds, const std::string& log) {
    // The list ends with a complete option pair, so callers can append their own options.
    // --dump-ui supplies the `ui` and `open_panels` fields they read.
    return {"--headless", "--scene", "Level3", "--seconds", seconds,
            "--set", "SimpleTimer.targetTime=3", "--set", "GamePlayController.huntedBirds=0",
            "--dump-ui", "--log", log};
}
}  // namespace

// Two runs of the same level: the first ends at 4 s with the overlay still up, the second goes on
// to 6 s so that a click at 5 s can close it.
TEST_F(Play, TheLevelClearInterstitialIsListedAndAScriptClosesIt) {
    std::string log = DataDir("run.log");
    auto shown = RunWingshot(QuickClear("4", log));
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    std::string ui = JsonField(shown.out, "ui");
    ShownText title = TextAt(ui, "AdOverlay/Interstitial/Card/Title");
    EXPECT_EQ(title.text, "Wingshot Test Network") << ui;
    EXPECT_TRUE(title.visible);
    EXPECT_NE(JsonField(shown.out, "open_panels").find("LevelUI/Canvas/LevelClear\""),
              std::string::npos);

    std::vector<std::string> args = QuickClear("6", log);
    args.insert(args.end(), {"--script", Script("close.json", R"({"steps": [
                    {"at": 5.0, "click": "AdOverlay/Interstitial/Close"}]})")});
    auto closed = RunWingshot(args);
    ASSERT_EQ(closed.exitCode, 0) << closed.err;
    // After the click the entry must be gone from the dump, not just hidden. An overlay that never
    // came up would look the same, so the log line below proves that it was closed by the player.
    EXPECT_FALSE(TextAt(JsonField(closed.out, "ui"), "AdOverlay/Interstitial/Card/Title").found);
    std::string lines = Contents(log);
    EXPECT_NE(lines.find("ads: interstitial closed by the player"), std::string::npos) << lines;
    EXPECT_NE(lines.find("ads: interstitial load requested (unit wingshot-test-interstitial)"),
              std::string::npos);
}

TEST_F(Play, WithoutANetworkNothingIsShownAndTheLevelPlaysOn) {
    std::string log = DataDir("run.log");
    std::vector<std::string> args = QuickClear("4", log);
    // --no-network is what differs from the run above; --summary is added for the `result` field.
    args.insert(args.end(), {"--no-network", "--summary"});
    auto r = RunWingshot(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonField(r.out, "result"), "\"cleared\"");
    EXPECT_EQ(JsonField(r.out, "ui").find("AdOverlay"), std::string::npos);
    std::string lines = Contents(log);
    EXPECT_NE(lines.find("ads: interstitial failed to load: no network"), std::string::npos)
        << lines;
    // The failed load found above shows that the log was written, so the absence of a shown line
    // means something here.
    EXPECT_EQ(lines.find(" shown ("), std::string::npos) << lines;
}

// The bot plays the first level of each ground beside the meadow to its end, and the level
// rates the run: cleared with stars, the dog having fetched on that ground.
class PlayEachGround : public wstest::TempDirTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayEachGround, TheBotsRunIsRated) {
    const std::string level = "Level" + std::to_string(GetParam());
    // --until-end stops the run when the level ends; the 140 s are only a ceiling, and a bot still
    // playing then fails the cleared check.
    auto r = RunWingshot({"--headless", "--scene", level, "--seconds", "140", "--until-end",
                          "--bot", "--seed", "3", "--summary", "--data-dir", DataDir("store")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonField(r.out, "scene"), "\"" + level + "\"");
    EXPECT_EQ(JsonField(r.out, "result"), "\"cleared\"") << r.out;
    EXPECT_GE(Int(r.out, "stars"), 1) << r.out;
    EXPECT_GE(Int(r.out, "fetched"), 1) << r.out;
    EXPECT_NE(JsonField(r.out, "open_panels").find("Canvas/LevelClear\""), std::string::npos)
        << r.out;
}

// The generator names each case after its level, such as Level11, so a failure tells the ground
// instead of a parameter index.
INSTANTIATE_TEST_SUITE_P(Grounds, PlayEachGround, ::testing::Values(11, 21, 31, 36),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
