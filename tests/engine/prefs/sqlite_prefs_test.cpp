// The SQLite store: what reaches the file, when, in which layout, and what happens when the
// file is broken or locked.
#include "engine/prefs/sqlite_prefs.h"

#include <climits>

#include "prefs_fixture.h"

namespace {

using namespace prefstest;

// Tests the store against real files: values across runs, the exact table layout, how few writes a
// frame causes, foreign or damaged content, locks held by others, and who may open a folder. Most
// tests set values, call Flush as the end of a frame, and then look at the file through a separate
// SQLite connection or a reopened store. A writing store holds its folder until it is destroyed,
// so tests drop one before opening the next. Messages are checked in the log of an engine made
// before the store.
std::unique_ptr<ws::SqlitePrefs> OpenStore(const TempDir& dir, ws::SqlitePrefsOptions o = {}) {
    std::string error;
    auto store = ws::SqlitePrefs::Open(dir.path(), &error, o);
    EXPECT_TRUE(store) << error;
    return store;
}

// Written in one process, read back in another.
TEST(SqlitePrefs, ValuesWrittenInOneRunAreReadInTheNext) {
    TempDir dir;
    // Quotes, a line break, a backslash, a two-byte UTF-8 letter and a NUL in the middle: the text
    // must be stored by length, not up to the first zero byte.
    const std::string odd = std::string("Fasan \"Gold\"\n\\ \xc3\xbc") + '\0' + "tail";
    ChildResult child = RunChild([&] {
        // The store is local to this body, so it is destroyed when the body returns, before the
        // child leaves with _exit.
        std::string error;
        auto store = ws::SqlitePrefs::Open(dir.path(), &error);
        if (!store) return 3;
        store->SetInt("TotalCoins", -250);
        store->SetInt("max", INT_MAX);
        store->SetInt("min", INT_MIN);
        store->SetInt("zero", 0);
        store->SetString("Stars", "13,21,122,");
        store->SetString("empty", "");
        store->SetString("BirdName", odd);
        return 0;  // no Flush: closing the store saves
    });
    ASSERT_EQ(child.exitCode, 0) << child.err;

    auto store = OpenStore(dir);
    EXPECT_EQ(store->GetInt("TotalCoins"), -250);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetString("Stars"), "13,21,122,");
    EXPECT_EQ(store->GetString("BirdName"), odd);
    EXPECT_EQ(store->GetInt("never written"), 0);
    EXPECT_EQ(store->GetString("never written"), "");
    // A missing key also reads as 0 or "", so only the table lookup shows that the empty string
    // and the zero were really stored.
    ASSERT_NE(store->table().Find("empty"), nullptr);
    ASSERT_NE(store->table().Find("zero"), nullptr);
}

// A run that dies keeps every frame it finished; only writes not yet flushed are lost.
TEST(SqlitePrefs, AKilledRunKeepsTheFramesItFlushed) {
    TempDir dir;
    ChildResult child = RunChild([&] {
        std::string error;
        // Giving up ownership means no destructor runs, and _exit then ends the process with the
        // store still open, much as a kill would.
        auto store = ws::SqlitePrefs::Open(dir.path(), &error).release();  // never closed
        if (!store) return 3;
        store->SetInt("TotalCoins", 40);
        store->Flush();
        store->SetInt("TotalCoins", 90);
        store->SetInt("levelscleared", 2);
        return 0;
    });
    ASSERT_EQ(child.exitCode, 0) << child.err;
    auto store = OpenStore(dir);
    // The 40 was flushed; the 90 and "levelscleared" were set after that and must be gone.
    EXPECT_EQ(store->GetInt("TotalCoins"), 40);
    EXPECT_EQ(store->table().Find("levelscleared"), nullptr);
}

TEST(SqlitePrefs, FileLayoutAndTypesAreKept) {
    TempDir dir;
    {
        auto store = OpenStore(dir);
        store->SetInt("TotalCoins", 12);
        store->SetString("Stars", "12");
        store->SetString("GunName", "");
        store->Flush();
        // The journal mode is asked while the store is open; the layout below is read after it has
        // closed.
        RawDb raw(dir.file());
        EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
    }
    RawDb raw(dir.file());
    EXPECT_EQ(raw.One("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
              "WITHOUT ROWID");
    // The same 12 comes back as text under one key and as an integer under another, and the empty
    // string is kept as text, not dropped.
    EXPECT_EQ(
        raw.Rows("SELECT key, typeof(value), value FROM prefs ORDER BY key"),
        (std::vector<std::string>{"GunName|text|", "Stars|text|12", "TotalCoins|integer|12"}));
}

TEST(SqlitePrefs, AFrameWritesOnlyTheKeysThatChanged) {
    TempDir dir;
    auto store = OpenStore(dir);
    // data_version only tells of commits made by other connections, and its values can be compared
    // only on one connection. So this one stays open for the whole test.
    RawDb other(dir.file());
    auto version = [&] { return other.One("PRAGMA data_version"); };

    store->SetInt("vol", 1);
    store->SetString("BirdName", "Duck");
    store->Flush();
    EXPECT_EQ(store->stats().transactions, 1u);
    EXPECT_EQ(store->stats().rowsWritten, 2u);

    // The main menu writes "vol" every frame; an unchanged value must not touch the file.
    std::string before = version();
    for (int frame = 0; frame < 5; ++frame) {
        store->SetInt("vol", 1);
        store->SetString("BirdName", "Duck");
        store->Flush();
    }
    EXPECT_EQ(store->stats().transactions, 1u);
    EXPECT_EQ(version(), before);

    // Two rows are added here, "vol" and "TotalCoins". "BirdName" has its old value and is not
    // written, so the total goes from 2 to 4.
    store->SetInt("vol", 0);
    store->SetString("BirdName", "Duck");
    store->SetInt("TotalCoins", 5);
    store->SetInt("TotalCoins", 7);  // twice in one frame: one row
    store->Flush();
    EXPECT_EQ(store->stats().transactions, 2u);
    EXPECT_EQ(store->stats().rowsWritten, 4u);
    EXPECT_NE(version(), before);

    store->SetString("vol", "0");  // same digits, other type: a change
    store->Flush();
    EXPECT_EQ(store->stats().rowsWritten, 5u);
    EXPECT_EQ(other.One("SELECT typeof(value) FROM prefs WHERE key = 'vol'"), "text");
}

// Values some other program put under a key. Whole numbers in text read as numbers, big
// integers saturate, the rest reads empty; whatever the game could not read in full is in
// a copy of the file before the game's own value replaces it.
TEST(SqlitePrefs, AValueOfAnotherTypeIsReadSoundlyAndKeptInACopyBeforeItIsReplaced) {
    struct Case {
        const char* key;
        const char* sqlValue;
        bool readAsInt;
        int readsInt;  // readAsInt
        bool copied;   // must live on in the copy
    };
    // A fraction is not rounded: 1.5 reads as 0. "Stars" holds the integer 13, which GetString
    // reads as empty, so that value too has to survive in the copy.
    const Case cases[] = {
        {"TotalCoins", "'500'", true, 500, false},
        {"negative", "'-250'", true, -250, false},
        {"huge", "1099511627776", true, INT_MAX, true},  // 2^40
        {"hugeText", "'-99999999999999999999'", true, INT_MIN, true},
        {"ratio", "1.5", true, 0, true},
        {"levelscleared", "'seven'", true, 0, true},
        {"Stars", "13", false, 0, true},
        {"blob", "x'00ff'", false, 0, true},
    };
    const char* kLayout =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
        "WITHOUT ROWID";
    TempDir dir;
    {
        // The connection closes with its block, so the store later opens a finished file that
        // nobody else holds.
        RawDb raw(dir.file());
        raw.Exec(kLayout);
        for (const Case& c : cases)
            raw.Exec(std::string("INSERT INTO prefs VALUES('") + c.key + "', " + c.sqlValue + ")");
        // No call below reads or sets this key, so it must come through every save unchanged.
        raw.Exec("INSERT INTO prefs VALUES('untouched', 2.5)");
    }
    // Type and quoted value together tell apart what would look alike: 13 gives "integer:13",
    // while the text gives "text:'13'".
    auto originalOf = [&](RawDb& db, const Case& c) {
        return db.One(std::string("SELECT typeof(value) || ':' || quote(value) FROM prefs WHERE "
                                  "key = '") +
                      c.key + "'");
    };
    // Taken before the store opens the file, in the same order as the cases, so the index links
    // the two later.
    std::vector<std::string> originals;
    {
        RawDb raw(dir.file());
        for (const Case& c : cases) originals.push_back(originalOf(raw, c));
    }
    ws::Engine engine;
    auto store = OpenStore(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Three reads of the same odd value may log only one line, since a game can read a key
        // every frame.
        for (int read = 0; read < 3; ++read) {
            if (c.readAsInt)
                EXPECT_EQ(store->GetInt(c.key), c.readsInt);
            else
                EXPECT_EQ(store->GetString(c.key), "");
        }
        EXPECT_EQ(LogLines(engine, std::string("\"") + c.key + "\" holds"), 1);
    }
    // Text digits turned into the number they read as need no copy.
    store->SetInt("TotalCoins", 908);
    store->Flush();
    EXPECT_TRUE(store->keptCopy().empty());

    // This replaces every odd value in one frame, so a single copy has to hold all the originals
    // the game could not read in full.
    for (const Case& c : cases) {
        if (c.readAsInt)
            store->SetInt(c.key, 1);
        else
            store->SetString(c.key, "13,");
    }
    store->Flush();
    ASSERT_FALSE(store->keptCopy().empty());
    std::string copy = store->keptCopy();
    EXPECT_TRUE(copy.starts_with(dir.file() + ".kept-")) << copy;
    std::string logged;
    for (const std::string& line : engine.log().tail())
        if (line.find(copy) != std::string::npos) logged = line;
    // The line that names the copy must list exactly the keys marked as copied; "negative", whose
    // digits read in full as -250, must not be among them.
    for (const Case& c : cases)
        EXPECT_EQ(logged.find(std::string("\"") + c.key + "\"") != std::string::npos, c.copied)
            << c.key << ": " << logged;
    store->SetInt("huge", 2);  // a later save needs no second copy
    ASSERT_TRUE(store->Close());

    size_t copies = 0;
    // The comparison is a bool, so each matching name adds one to the count.
    for (const auto& e : fs::directory_iterator(dir.path()))
        copies += e.path().filename().string().starts_with("prefs.sqlite3.kept-");
    EXPECT_EQ(copies, 1u);
    RawDb kept(copy), now(dir.file());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        if (c.copied) {
            EXPECT_EQ(originalOf(kept, c), originals[i]) << c.key;
        }
        // quote() puts SQL quotes around text, hence '13,' for the strings. "huge" was set once
        // more after the copy, so it holds 2 and the other numbers 1.
        EXPECT_EQ(
            now.One(std::string("SELECT quote(value) FROM prefs WHERE key = '") + c.key + "'"),
            c.readAsInt ? (std::string(c.key) == "huge" ? "2" : "1") : "'13,'")
            << c.key;
    }
    EXPECT_EQ(now.One("SELECT value FROM prefs WHERE key = 'untouched'"), "2.5");
}

// Rows no game wrote: an empty key, a key that is not text. They stay out of the game's
// sight and in the file.
TEST(SqlitePrefs, RowsWithAnEmptyOrNonTextKeyAreLeftOut) {
    TempDir dir;
    {
        RawDb raw(dir.file());
        // The key column is ANY here because a strict TEXT column would turn the 7 into the text
        // '7', and no non-text key would be left to test.
        raw.Exec(
            "CREATE TABLE prefs(key ANY PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
            "WITHOUT ROWID");
        raw.Exec("INSERT INTO prefs VALUES('', 408), (7, 'seven'), ('TotalCoins', 1234)");
    }
    ws::Engine engine;
    {
        auto store = OpenStore(dir);
        EXPECT_EQ(store->table().size(), 1u);
        EXPECT_EQ(store->GetInt("TotalCoins"), 1234);
        EXPECT_EQ(store->GetInt(""), 0);
        EXPECT_EQ(LogLines(engine, "Left out 2 row(s)"), 1);
        // Saving a good key updates its row in place. The count of 3 after closing shows that the
        // two rows left out were not deleted.
        store->SetInt("TotalCoins", 1300);
    }
    EXPECT_EQ(RawDb(dir.file()).One("SELECT count(*) FROM prefs"), "3");
}

// Each maker writes a file into the folder; the store must move it aside untouched.
TEST(SqlitePrefs, AFileThatIsNoReadableDatabaseIsMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"text", [](const std::string& f) { WriteFile(f, "TotalCoins=500\nStars=13,\n"); }},
        {"damaged pages",
         [](const std::string& f) {
             {
                 // The block closes the connection, so the whole database is in the file before
                 // its bytes are read and changed.
                 RawDb raw(f);
                 raw.Exec(
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                     "STRICT, WITHOUT ROWID");
                 raw.Exec("INSERT INTO prefs VALUES('TotalCoins', 500)");
             }
             std::string bytes = ReadFile(f);
             // The first 100 bytes are the SQLite file header. With it intact the file still looks
             // like a database, and the damage shows only when its pages are read.
             for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = '\xa5';  // keep the header
             WriteFile(f, bytes);
         }},
        {"other table shape",
         [](const std::string& f) {
             RawDb raw(f);
             // This is a sound database, but its prefs table has other columns than the store
             // needs.
             raw.Exec("CREATE TABLE prefs(name, amount, note)");
             raw.Exec("INSERT INTO prefs VALUES('TotalCoins', 500, 'x')");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.file());
        // Kept to prove that the moved file is the same byte for byte.
        std::string original = ReadFile(dir.file());
        ws::Engine engine;

        // Only the opening is captured, so the message found later comes from moving the file
        // aside.
        testing::internal::CaptureStderr();
        std::unique_ptr<ws::SqlitePrefs> store = OpenStore(dir);
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->table().size(), 0u);

        std::vector<std::string> moved;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("prefs.sqlite3.broken-"))
                moved.push_back(e.path().string());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadFile(moved[0]), original);
        std::string logged;
        for (const std::string& line : engine.log().tail())
            if (line.find(moved[0]) != std::string::npos) logged = line;
        for (const std::string& text : {err, logged}) {
            // The space after the path matters: the new name begins with the old one, so without
            // it the new name alone would satisfy this check.
            EXPECT_NE(text.find(dir.file() + " "), std::string::npos) << text;
            EXPECT_NE(text.find(moved[0]), std::string::npos) << text;
        }

        store->SetInt("TotalCoins", 3);
        // The folder has to be released before a second store can open it. Reading the 3 back
        // shows that the fresh file works normally.
        store.reset();
        EXPECT_EQ(OpenStore(dir)->GetInt("TotalCoins"), 3);
    }
}

TEST(SqlitePrefs, AnEmptyFileIsAnEmptyDatabaseAndStays) {
    TempDir dir;
    // SQLite takes a file of zero length as a database without tables, so there is nothing to
    // rescue.
    WriteFile(dir.file(), "");
    auto store = OpenStore(dir);
    store->SetInt("vol", 1);
    store.reset();
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.sqlite3.broken")) << e.path();
    EXPECT_EQ(OpenStore(dir)->GetInt("vol"), 1);
}

// A store that gives up quickly on a locked file, and retries after `retryMs`.
std::unique_ptr<ws::SqlitePrefs> QuickStore(const TempDir& dir, int retryMs = 2000) {
    ws::SqlitePrefsOptions fast;
    // The short timeouts keep the tests quick while a lock is held. With the default retryMs a
    // repeated Flush normally falls inside the waiting time, and with 0 it tries again at once.
    fast.busyTimeoutMs = 20;
    fast.closeTimeoutMs = 20;
    fast.retryMs = retryMs;
    return OpenStore(dir, fast);
}

// Another program holds the write lock: saves fail, the game runs on, nothing is lost.
TEST(SqlitePrefs, ASaveThatFailsKeepsTheValuesAndTriesAgainOnTheNextChange) {
    TempDir dir;
    ws::Engine engine;
    auto store = QuickStore(dir);
    store->SetInt("TotalCoins", 10);
    store->Flush();

    RawDb locker(dir.file());
    // BEGIN IMMEDIATE takes the write lock straight away, without changing anything, and holds it
    // until the ROLLBACK.
    locker.Exec("BEGIN IMMEDIATE");
    store->SetInt("TotalCoins", 20);
    store->Flush();
    EXPECT_EQ(store->stats().failedSaves, 1u);
    // The game goes on reading the new value from memory although the file still holds 10.
    EXPECT_EQ(store->GetInt("TotalCoins"), 20);
    store->Flush();  // nothing new: no second wait on the lock
    EXPECT_EQ(store->stats().failedSaves, 1u);
    // A new change is tried at once, without waiting for retryMs, so the second failure is counted
    // here.
    store->SetString("Stars", "13,");
    store->Flush();
    EXPECT_EQ(store->stats().failedSaves, 2u);
    // Two saves failed but one line was logged: a failure that lasts must not fill the log.
    EXPECT_EQ(LogLines(engine, "Could not save the preferences to " + dir.file()), 1);
    locker.Exec("ROLLBACK");

    // This one change carries the held-back values along: the file must now have 20 and "13," as
    // well as "vol".
    store->SetInt("vol", 1);
    store->Flush();
    EXPECT_TRUE(store->saved());
    EXPECT_EQ(LogLines(engine, "saved to " + dir.file() + " again"), 1);
    RawDb raw(dir.file());
    EXPECT_EQ(raw.Rows("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Stars|13,", "TotalCoins|20", "vol|1"}));

    // Still locked when the game closes: the log keeps what could not be saved.
    locker.Exec("BEGIN IMMEDIATE");
    store->SetInt("TotalCoins", 55);
    std::string error;
    testing::internal::CaptureStderr();
    // Closing cannot wait for a later try, so it returns false and puts the unsaved key and value
    // both on standard error and in the error text.
    EXPECT_FALSE(store->Close(&error));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"TotalCoins\"=55"), std::string::npos);
    EXPECT_NE(error.find("\"TotalCoins\"=55"), std::string::npos) << error;
    locker.Exec("ROLLBACK");
}

// A disk that was full may have room again: the store tries again on its own.
TEST(SqlitePrefs, AFailedSaveIsTriedAgainWhileNothingChanges) {
    TempDir dir;
    ws::Engine engine;
    auto store = QuickStore(dir, 0);
    RawDb locker(dir.file());
    locker.Exec("BEGIN IMMEDIATE");
    store->SetInt("TotalCoins", 20);
    store->Flush();
    EXPECT_TRUE(store->failing());
    locker.Exec("ROLLBACK");
    // No value is set between the two calls, so the retry comes from Flush alone once the lock is
    // gone.
    store->Flush();
    EXPECT_FALSE(store->failing());
    EXPECT_TRUE(store->saved());
    EXPECT_EQ(RawDb(dir.file()).One("SELECT value FROM prefs WHERE key = 'TotalCoins'"), "20");
}

// One game writes a folder at a time; the reading tool opens it alongside.
TEST(SqlitePrefs, OneWritingStorePerFolderWithReadersAlongside) {
    TempDir dir;
    auto first = OpenStore(dir);
    first->SetInt("TotalCoins", 40);
    first->Flush();

    std::string error;
    // The folder is refused even to the same process, which is why the message is expected to name
    // this test's own process id.
    EXPECT_FALSE(ws::SqlitePrefs::Open(dir.path(), &error));
    EXPECT_NE(error.find("the data folder " + dir.path() + " is in use by another copy"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("(process " + std::to_string(getpid()) + ")"), std::string::npos) << error;

    // A reader neither creates the file nor claims the folder, so it can open while the first
    // store still holds it.
    ws::SqlitePrefsOptions reader;
    reader.create = false;
    reader.lockFolder = false;
    EXPECT_EQ(OpenStore(dir, reader)->GetInt("TotalCoins"), 40);

    // Destroying the writer gives the folder back, and the next writing store opens without
    // complaint.
    first.reset();
    EXPECT_EQ(OpenStore(dir)->GetInt("TotalCoins"), 40);
}

TEST(SqlitePrefs, OpeningNamesTheFolderOrFileThatIsMissing) {
    TempDir dir;
    std::string error;
    // Even with default options the store does not create the folder itself; that has to exist
    // beforehand.
    EXPECT_FALSE(ws::SqlitePrefs::Open(dir.path() + "/absent", &error));
    EXPECT_NE(error.find(dir.path() + "/absent"), std::string::npos) << error;

    ws::SqlitePrefsOptions existing;
    // With the folder present but no file, the error names the file instead, and the failed
    // opening must not leave an empty one behind.
    existing.create = false;
    EXPECT_FALSE(ws::SqlitePrefs::Open(dir.path(), &error, existing));
    EXPECT_NE(error.find(dir.file()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir.file()));
}

}  // namespace
