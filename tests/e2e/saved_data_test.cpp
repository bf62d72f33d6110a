// Saved progress and bad input from outside, through the binary: damaged and odd stores, a
// second copy on one folder, a disk that fills up, numbers no reader can hold.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/prefs/folder_lock.h"
#include "run_binary.h"

using wstest::JsonField;
using wstest::RunWingshot;

namespace {

namespace fs = std::filesystem;

class SavedData : public ::testing::Test {
protected:
    void SetUp() override { dir_ = wstest::MakeTempDir(); }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    // Runs `sql` on the store file as another program would.
    void Sql(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK)
            << sql << ": " << (msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(db);
    }
    void Prefs(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"prefs", "--data-dir", Data()};
        all.insert(all.end(), args.begin(), args.end());
        auto r = RunWingshot(all);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::string Data() const { return Path("data"); }
    std::string Store() const { return Data() + "/prefs.sqlite3"; }
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Data()))
            if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().string());
        return out;
    }
    // A bot run of Level2 to its end on the folder.
    wstest::RunResult ClearLevel2() const {
        return RunWingshot({"--headless", "--scene", "Level2", "--seconds", "75", "--until-end",
                            "--bot", "--seed", "11", "--summary", "--data-dir", Data()});
    }

    std::string dir_;
};

int Int(const std::string& json, const std::string& key) {
    std::string v = JsonField(json, key);
    return v.empty() ? -999999 : std::stoi(v);
}

// A store cut short is no store to load: it is moved aside and the run starts fresh.
TEST_F(SavedData, AStoreCutShortIsMovedAsideNotLoaded) {
    Prefs({"set", "TotalCoins", "1234"});
    Prefs({"set", "levelscleared", "6"});
    for (int i = 0; i < 60; ++i)
        Sql("INSERT INTO prefs VALUES('padding" + std::to_string(i) + "', '" +
            std::string(60, 'x') + "')");
    fs::resize_file(Store(), fs::file_size(Store()) - 3072);

    auto r = RunWingshot(
        {"--headless", "--scene", "Level3", "--frames", "10", "--summary", "--data-dir", Data()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> moved = FilesStartingWith("prefs.sqlite3.broken-");
    ASSERT_FALSE(moved.empty());
    EXPECT_NE(r.err.find("moved it to " + Data() + "/prefs.sqlite3.broken-"), std::string::npos)
        << r.err;
    std::string prefs = JsonField(r.out, "prefs");
    EXPECT_EQ(JsonField(prefs, "TotalCoins"), "") << prefs;
    EXPECT_EQ(prefs.find("\"\":"), std::string::npos) << prefs;
}

// Whole numbers stored as text count; what the game cannot read survives in a copy.
TEST_F(SavedData, WrongTypedProgressIsReadOrKeptNeverLost) {
    Prefs({"set-string", "TotalCoins", "500"});
    Prefs({"set-string", "levelscleared", "seven"});
    auto r = ClearLevel2();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(JsonField(r.out, "result"), "\"cleared\"") << r.out;
    std::string prefs = JsonField(r.out, "prefs");
    EXPECT_EQ(Int(prefs, "TotalCoins"), 500 + Int(r.out, "points")) << prefs;
    EXPECT_EQ(Int(prefs, "levelscleared"), 2) << prefs;

    std::vector<std::string> kept = FilesStartingWith("prefs.sqlite3.kept-");
    ASSERT_EQ(kept.size(), 1u);
    fs::create_directories(Path("old"));
    fs::copy_file(kept[0], Path("old/prefs.sqlite3"));
    auto old = RunWingshot({"prefs", "--data-dir", Path("old"), "get", "levelscleared"});
    EXPECT_EQ(old.out, "seven\n") << old.err;
    std::ifstream logFile(Data() + "/wingshot.log");
    std::string log((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_NE(log.find("before replacing the value of \"levelscleared\""), std::string::npos)
        << log;
}

// The selected mission is counted up on every clear; at the top of its range it stays there.
TEST_F(SavedData, TheSelectedMissionStopsAtTheTopOfItsRange) {
    Prefs({"set", "MissionSelected", std::to_string(INT_MAX)});
    auto r = ClearLevel2();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(JsonField(r.out, "result"), "\"cleared\"") << r.out;
    EXPECT_EQ(Int(JsonField(r.out, "prefs"), "MissionSelected"), INT_MAX);
}

// A second copy on a folder says it is in use and leaves; reading tools still work.
TEST_F(SavedData, ASecondCopyOnOneFolderStopsAndReadingToolsGoOn) {
    Prefs({"set", "TotalCoins", "40"});
    std::string error;
    auto lock = ws::FolderLock::Take(Data(), &error);
    ASSERT_TRUE(lock) << error;

    auto run =
        RunWingshot({"--headless", "--scene", "Level3", "--frames", "5", "--data-dir", Data()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the data folder " + Data() + " is in use"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("(process " + std::to_string(getpid()) + ")"), std::string::npos)
        << run.err;

    auto get = RunWingshot({"prefs", "--data-dir", Data(), "get", "TotalCoins"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "40\n");
    for (std::vector<std::string> writer :
         {std::vector<std::string>{"set", "TotalCoins", "9"}, {"reset", "--yes"}}) {
        writer.insert(writer.begin(), {"prefs", "--data-dir", Data()});
        auto w = RunWingshot(writer);
        EXPECT_EQ(w.exitCode, 1) << writer[3];
        EXPECT_NE(w.err.find("is in use"), std::string::npos) << w.err;
    }
    lock.reset();
    EXPECT_EQ(RunWingshot({"--headless", "--frames", "1", "--data-dir", Data()}).exitCode, 0);
}

// The store's journal may not grow past a small file size: saves fail as on a full disk.
TEST_F(SavedData, ProgressThatCannotBeSavedFailsTheRun) {
    Prefs({"set", "TotalCoins", "1"});
    // 64 blocks of 512 bytes: room for the shared-memory index, not for a level's saves.
    auto r = RunWingshot({"--headless", "--scene", "Level2", "--seconds", "40", "--bot", "--seed",
                          "11", "--log", "-", "--data-dir", Data()},
                         "trap '' XFSZ; ulimit -f 64; ");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Could not save the preferences to " + Store() + " at exit"),
              std::string::npos)
        << r.err;
}

struct BadInput {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* message;
    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }
};

class SavedDataBadInput : public SavedData, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SavedDataBadInput, ExitsWithAReasonAndNothingCrashes) {
    Write("huge.json", R"({"steps":[{"at":1e999,"press":"Reload"}]})");
    Write("a-file", "not a folder");
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        if (a.starts_with("@")) a = Path(a.substr(1));
        args.push_back(a);
    }
    auto r = RunWingshot(args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedDataBadInput,
    ::testing::Values(
        BadInput{"HugeNumberInAScript",
                 {"--headless", "--frames", "1", "--script", "@huge.json"},
                 2,
                 "huge.json: malformed JSON: number overflow parsing '1e999'"},
        BadInput{"EndlessScript",
                 {"--headless", "--frames", "1", "--script", "/dev/zero"},
                 2,
                 "/dev/zero: longer than 16 MB"},
        BadInput{"SecondsBeyondAnyRun",
                 {"--headless", "--seconds", "1e308"},
                 2,
                 "--seconds is too long a time"},
        BadInput{"NoSeconds", {"--headless", "--seconds", "0"}, 2, "above 0"},
        BadInput{"DumpOfAFile", {"prefs", "--data-dir", "@a-file", "dump"}, 1, "is not a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A click on a button of a closed panel lands on whatever lies beneath it; the run says so.
TEST_F(SavedData, AClickTheButtonDoesNotTakeIsReported) {
    std::string script = Write("closed.json", R"({"steps": [
        {"at": 0.5, "click": "Canvas/Pause/Box/Resume"}]})");
    auto r = RunWingshot({"--headless", "--scene", "Level3", "--seconds", "1", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("step 0: at 0.50 s 'Canvas/Pause/Box/Resume' does not take the press"),
              std::string::npos)
        << r.err;
}

}  // namespace
