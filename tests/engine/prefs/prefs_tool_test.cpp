// The support tool, run as `wingshot prefs ...` would run it: in a process of its own.
#include "app/prefs_tool.h"

#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

namespace {

using namespace prefstest;

// Drives the preferences tool through its command line and checks exit codes, output and the files
// it leaves. Each call forks a child that runs the tool on a scratch folder, so nothing but the
// files in that folder carries over from one call to the next. The tests then look at the result
// through a further tool call, a plain SQLite connection or the game's own store. Exit code 0
// stands for success, 1 for a failure or a declined reset, and 2 for bad arguments.
ChildResult Tool(const TempDir& dir, std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--data-dir", dir.path()});
    return RunChild(
        [&] {
            // The pointers lead into the strings of args, which must not grow or move after this.
            // There is no program name in front: the first entry is already "--data-dir".
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            return wsapp::RunPrefsTool(static_cast<int>(argv.size()), argv.data());
        },
        input);
}

std::vector<std::string> MovedAside(const TempDir& dir, const std::string& tag) {
    std::vector<std::string> out;
    // With the tag "reset" this matches names such as "prefs.sqlite3.reset-" plus a suffix, but
    // not the live file. The order of the results is unspecified.
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("prefs.sqlite3." + tag + "-"))
            out.push_back(e.path().string());
    return out;
}

TEST(PrefsTool, SetAndGetStoreWhatTheGameReads) {
    TempDir dir;
    struct Case {
        std::vector<std::string> set;
        std::string key, shown, type;
    };
    // The two numbers are the ends of the 32-bit int range. Digits given to set-string must stay
    // text, and "-h" must be taken as a value, not as an option.
    const Case cases[] = {
        {{"set", "TotalCoins", "28000"}, "TotalCoins", "28000", "integer"},
        {{"set", "max", "2147483647"}, "max", "2147483647", "integer"},
        {{"set", "min", "-2147483648"}, "min", "-2147483648", "integer"},
        {{"set-string", "Stars", "13,21,"}, "Stars", "13,21,", "text"},
        {{"set-string", "digits", "42"}, "digits", "42", "text"},
        {{"set-string", "BirdName", "-h"}, "BirdName", "-h", "text"},
        {{"set-string", "empty", ""}, "empty", "", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ChildResult set = Tool(dir, c.set);
        ASSERT_EQ(set.exitCode, 0) << set.err;
        ChildResult get = Tool(dir, {"get", c.key});
        EXPECT_EQ(get.exitCode, 0) << get.err;
        EXPECT_EQ(get.out, c.shown + "\n");
        // get prints 42 the same way for a number and for text, so the stored type is read from
        // the file itself.
        EXPECT_EQ(
            RawDb(dir.file()).One("SELECT typeof(value) FROM prefs WHERE key = '" + c.key + "'"),
            c.type);
    }
    std::string error;
    // The tool and the game must agree on the folder, file name and layout; opening the real store
    // proves it for one number and one string.
    auto store = ws::SqlitePrefs::Open(dir.path(), &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("TotalCoins"), 28000);
    EXPECT_EQ(store->GetString("Stars"), "13,21,");
}

TEST(PrefsTool, DumpPrintsOneJsonObject) {
    TempDir dir;
    // A folder without a database dumps as an empty object and counts as success.
    ChildResult none = Tool(dir, {"dump"});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "{}\n");
    {
        // The block ends before the dump, so the store is closed and its values are in the file
        // when the child reads it.
        std::string error;
        auto store = ws::SqlitePrefs::Open(dir.path(), &error);
        ASSERT_TRUE(store) << error;
        store->SetInt("TotalCoins", -5);
        store->SetString("GunName", "AK \"47\"\n\\\t");
        store->SetString("Stars", "13,");
        // The NUL is added as a single char, because a string literal converted through a C string
        // would end at it.
        store->SetString("ctl", std::string("a\x01") + '\0');
    }
    ChildResult dump = Tool(dir, {"dump"});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out,
              "{\"GunName\":\"AK \\\"47\\\"\\n\\\\\\t\",\"Stars\":\"13,\",\"TotalCoins\":-5,"
              "\"ctl\":\"a\\u0001\\u0000\"}\n");
}

TEST(PrefsTool, BadArgumentsExitTwoWithAUsageLine) {
    // 2147483648 and -2147483649 lie one step outside the int range. --yes is refused with dump,
    // and --force even with reset.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"get"},
        {"get", "a", "b"},
        {"set", "TotalCoins"},
        {"set", "TotalCoins", "12x"},
        {"set", "TotalCoins", "1.5"},
        {"set", "TotalCoins", ""},
        {"set", "TotalCoins", "2147483648"},
        {"set", "TotalCoins", "-2147483649"},
        {"dump", "extra"},
        {"reset", "--force"},
        {"dump", "--yes"},
        {"--verbose", "dump"},
    };
    TempDir dir;
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        ChildResult r = Tool(dir, args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("usage: wingshot prefs"), std::string::npos) << r.err;
    }
    // The argument check must come before the store is created, so not one of these calls may
    // leave a database behind.
    EXPECT_FALSE(fs::exists(dir.file()));
    // --data-dir without its folder
    ChildResult r = RunChild([] {
        // Tool would add the folder, so this argument list is built by hand.
        std::string a = "--data-dir";
        char* argv[] = {a.data()};
        return wsapp::RunPrefsTool(1, argv);
    });
    EXPECT_EQ(r.exitCode, 2);
}

TEST(PrefsTool, FailuresExitOneWithAMessageAndChangeNothing) {
    TempDir dir;
    ChildResult absent = Tool(dir, {"get", "TotalCoins"});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_NE(absent.err.find("TotalCoins"), std::string::npos) << absent.err;

    WriteFile(dir.file(), "not a database at all, but someone's progress");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"dump"}, {"get", "x"}}) {
        ChildResult r = Tool(dir, args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_NE(r.err.find(dir.file()), std::string::npos) << r.err;
    }
    // The reading commands report a broken file but leave it in place byte for byte, unlike the
    // game's store, which moves it aside.
    EXPECT_EQ(ReadFile(dir.file()), "not a database at all, but someone's progress");

    TempDir blocked;
    WriteFile(blocked.path() + "/file", "x");
    // A folder below a regular file cannot be created, so set has to fail and name the path it was
    // given.
    ChildResult set = RunChild([&] {
        std::string a = "--data-dir", d = blocked.path() + "/file/data", c = "set", k = "k",
                    v = "1";
        char* argv[] = {a.data(), d.data(), c.data(), k.data(), v.data()};
        return wsapp::RunPrefsTool(5, argv);
    });
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_NE(set.err.find(blocked.path() + "/file/data"), std::string::npos) << set.err;
}

TEST(PrefsTool, ResetAsksThenMovesTheFileAside) {
    TempDir dir;
    ASSERT_EQ(Tool(dir, {"set", "TotalCoins", "900"}).exitCode, 0);

    // The empty input is an end of file at the prompt, and "yes please" shows that starting with a
    // y is not enough.
    for (const char* answer : {"n\n", "", "yes please\n"}) {
        ChildResult no = Tool(dir, {"reset"}, answer);
        EXPECT_EQ(no.exitCode, 1) << answer;
        EXPECT_TRUE(fs::exists(dir.file()));
        EXPECT_TRUE(MovedAside(dir, "reset").empty());
    }

    ChildResult yes = Tool(dir, {"reset"}, "y\n");
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_FALSE(fs::exists(dir.file()));
    auto moved = MovedAside(dir, "reset");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(yes.out.find(moved[0]), std::string::npos) << yes.out;
    // The moved file is still a whole database with the old value in it, so a reset can be undone
    // by hand.
    EXPECT_EQ(RawDb(moved[0]).One("SELECT value FROM prefs WHERE key = 'TotalCoins'"), "900");
    EXPECT_EQ(Tool(dir, {"dump"}).out, "{}\n");

    // --yes asks nothing; a second reset in the same second gets a name of its own.
    ASSERT_EQ(Tool(dir, {"set", "TotalCoins", "1"}).exitCode, 0);
    EXPECT_EQ(Tool(dir, {"reset", "--yes"}).exitCode, 0);
    ASSERT_EQ(Tool(dir, {"set", "TotalCoins", "2"}).exitCode, 0);
    EXPECT_EQ(Tool(dir, {"reset", "--yes"}).exitCode, 0);
    // One file from the confirmed reset and two from the resets with --yes: no move may replace an
    // earlier one.
    EXPECT_EQ(MovedAside(dir, "reset").size(), 3u);
    EXPECT_EQ(Tool(dir, {"reset", "--yes"}).exitCode, 0);  // nothing left to move
}

}  // namespace
