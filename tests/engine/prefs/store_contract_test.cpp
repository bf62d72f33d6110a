// What every preferences store promises the game, checked on the in-memory and the SQLite
// store alike.
#include "engine/core/memory_prefs.h"
#include "engine/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

namespace {

using namespace prefstest;

// Left undefined on purpose of use: a store type listed in Stores without its own Maker
// specialisation fails to compile. The fixture gets its store through Maker as a PrefsStore, so
// both stores run the same cases through the same interface.
template <typename Store>
struct Maker;
template <>
struct Maker<ws::MemoryPrefs> {
    std::unique_ptr<ws::PrefsStore> Make() { return std::make_unique<ws::MemoryPrefs>(); }
};
template <>
struct Maker<ws::SqlitePrefs> {
    TempDir dir;
    std::unique_ptr<ws::PrefsStore> Make() {
        std::string error;
        auto s = ws::SqlitePrefs::Open(dir.path(), &error);
        EXPECT_TRUE(s) << error;
        return s;
    }
};

template <typename Store>
class StoreContract : public testing::Test {
protected:
    ws::Engine engine;
    Maker<Store> maker;
    // Members are built in the order declared and destroyed in reverse, so the maker exists before
    // it is asked for a store, and the store is gone before the maker's directory and the engine
    // whose log the tests read.
    std::unique_ptr<ws::PrefsStore> store = maker.Make();
};
using Stores = testing::Types<ws::MemoryPrefs, ws::SqlitePrefs>;
TYPED_TEST_SUITE(StoreContract, Stores);

TYPED_TEST(StoreContract, AbsentKeysReadZeroOrEmptyAndWritesReplace) {
    ws::PrefsStore& s = *this->store;
    EXPECT_EQ(s.GetInt("TotalCoins"), 0);
    EXPECT_EQ(s.GetString("Stars"), "");
    s.SetInt("TotalCoins", 8000);
    s.SetInt("TotalCoins", 28000);
    s.SetString("Stars", "13,");
    s.SetString("Stars", "13,21,");
    // The reads below come after the flush, so it must leave the latest values readable.
    s.Flush();
    EXPECT_EQ(s.GetInt("TotalCoins"), 28000);
    EXPECT_EQ(s.GetString("Stars"), "13,21,");
    EXPECT_EQ(s.GetInt("totalcoins"), 0);  // keys are case-sensitive
    // A write of the other type replaces the value and its type.
    s.SetString("TotalCoins", "many");
    EXPECT_EQ(s.GetString("TotalCoins"), "many");
}

TYPED_TEST(StoreContract, AReadOfTheOtherTypeGivesZeroOrEmptyAndWarnsOncePerKey) {
    ws::PrefsStore& s = *this->store;
    s.SetString("Stars", "13,");
    s.SetInt("TotalCoins", 7);
    // Three rounds of mismatched reads must still leave one log line for each key.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.GetInt("Stars"), 0);
        EXPECT_EQ(s.GetString("TotalCoins"), "");
    }
    EXPECT_EQ(LogLines(this->engine, "\"Stars\""), 1);
    EXPECT_EQ(LogLines(this->engine, "\"TotalCoins\""), 1);
    EXPECT_EQ(s.GetString("Stars"), "13,");  // the stored value is kept
    EXPECT_EQ(s.GetInt("TotalCoins"), 7);
}

}  // namespace
