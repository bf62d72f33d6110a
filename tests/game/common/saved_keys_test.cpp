// The saved-progress helpers on an in-memory store: the star list, the owned-item lists
// and the coin balance, with the worked examples of their encodings.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/memory_prefs.h"
#include "game/common/SavedKeys.h"
#include "platform/prefs.h"

namespace {

namespace Key = SavedKeys::Key;

// Checks helpers that turn progress into strings and integers in the preference store and back.
// Each test gets a new engine with an in-memory store, so it starts with no keys. The tests either
// write through the helpers and compare the raw stored text, or store raw text and compare what
// the helpers read from it. Bad entries are dropped one at a time, and the log is the evidence of
// how many.
class SavedKeysTest : public testing::Test {
protected:
    SavedKeysTest() { engine.SetPrefs(std::make_unique<ws::MemoryPrefs>()); }
    // Counts the skipped entries by their log lines. The tail gathers lines from earlier cases
    // too, so a test that loops over cases has to clear it before each one.
    size_t Warnings() {
        size_t n = 0;
        for (const std::string& line : engine.log().tail())
            if (line.starts_with("Skipping")) ++n;
        return n;
    }
    ws::Engine engine;
};

TEST_F(SavedKeysTest, AnEmptyStoreReadsZeroAndEmpty) {
    for (const char* key :
         {Key::TotalCoins, Key::TotalStars, Key::levelscleared, Key::MissionSelected, Key::MainMenu,
          Key::DogsFetchingUpdated, Key::BirdSelected, Key::DogSelected, Key::GunSelected2,
          Key::GunSelected, Key::Cash, Key::LevelNumber, Key::vol})
        EXPECT_EQ(ws::Prefs::GetInt(key), 0) << key;
    for (const char* key : {Key::Stars, Key::BirdName, Key::DogName, Key::GunName, Key::LockedBirds,
                            Key::LockedDogs, Key::LockedGuns})
        EXPECT_EQ(ws::Prefs::GetString(key), "") << key;
    SavedKeys::StarRecord none = SavedKeys::ReadStarList();
    EXPECT_EQ(none.total, 0);
    // Compares with a default record, so every level slot is covered and not just the total.
    EXPECT_EQ(none.stars, SavedKeys::StarRecord{}.stars);
}

TEST_F(SavedKeysTest, StarEntriesAppendLevelThenStarDigitThenComma) {
    struct Step {
        int level, stars;
        const char* after;
    };
    // The steps build on one another, as the store is not reset between them. The last digit of an
    // entry is the stars and all digits before it are the level, so "122" is level 12 with 2
    // stars.
    const Step steps[] = {
        {1, 3, "13,"},
        {2, 1, "13,21,"},
        {12, 2, "13,21,122,"},
        {1, 2, "13,21,122,12,"},  // a replay adds an entry
        {4, 0, "13,21,122,12,40,"},
        {100, 3, "13,21,122,12,40,1003,"},
    };
    for (const Step& s : steps) {
        SavedKeys::AppendStarEntry(s.level, s.stars);
        EXPECT_EQ(ws::Prefs::GetString(Key::Stars), s.after);
    }
}

TEST_F(SavedKeysTest, AStarEntryThatCannotBeEncodedIsRefused) {
    ws::Prefs::SetString(Key::Stars, "13,");
    // 1 with 10 stars would read back as level 11; level 0 would read as no level at all.
    for (auto [level, stars] : {std::pair{1, 10}, {1, 4}, {1, -1}, {0, 2}, {-3, 1}})
        SavedKeys::AppendStarEntry(level, stars);
    EXPECT_EQ(ws::Prefs::GetString(Key::Stars), "13,");
    // One error for each refused pair. Only 0 to 3 stars fit, so 4 is refused although it is a
    // single digit.
    EXPECT_EQ(engine.log().errors(), 5u);
}

TEST_F(SavedKeysTest, TheLastEntryOfALevelDecidesItsStars) {
    struct Case {
        const char* list;
        std::map<int, int> stars;  // level -> stars; every other level 0
        int total;
        size_t skipped;
    };
    // Later entries replace earlier ones before the total is summed: "13,21,12," sets level 1 to
    // 3, level 2 to 1, then level 1 to 2, so the total is 3 and not 6. A bad entry costs only
    // itself, and the entries after it still count. Spaces make an entry bad, as does a number too
    // large for an int.
    const Case cases[] = {
        {"", {}, 0, 0},
        {"13,", {{1, 3}}, 3, 0},
        {"13,21,12,", {{1, 2}, {2, 1}}, 3, 0},
        {"13,21,122,12,", {{1, 2}, {2, 1}, {12, 2}}, 5, 0},
        {"40,", {}, 0, 0},
        {"103,", {{10, 3}}, 3, 0},
        {"1003,993,", {{100, 3}, {99, 3}}, 6, 0},
        {"13,10,", {}, 0, 0},                 // a replay with fewer stars wins
        {"13,,21,", {{1, 3}, {2, 1}}, 4, 0},  // empty parts are no entries
        {"21", {{2, 1}}, 1, 0},
        {"13,x,21,", {{1, 3}, {2, 1}}, 4, 1},
        {"13, 21,2 1,", {{1, 3}}, 3, 2},
        {"13,1013,", {{1, 3}}, 3, 1},  // level 101: beyond the table
        {"3,-13,", {}, 0, 2},          // level 0, and a negative level
        {"17,22,", {{2, 2}}, 2, 1},    // 7 stars is no result
        {"99999999999,13,", {{1, 3}}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        engine.log().ClearTail();
        ws::Prefs::SetString(Key::Stars, c.list);
        SavedKeys::StarRecord r = SavedKeys::ReadStarList();
        // Walks every slot, so a level that the case does not list must read 0. Levels count from
        // 1 and slots from 0, which puts level 100 in slot 99.
        for (int level = 1; level <= SavedKeys::kLevelSlots; ++level) {
            auto it = c.stars.find(level);
            EXPECT_EQ(r.stars[static_cast<size_t>(level - 1)], it == c.stars.end() ? 0 : it->second)
                << "level " << level;
        }
        EXPECT_EQ(r.total, c.total);
        EXPECT_EQ(Warnings(), c.skipped);
    }
}

TEST_F(SavedKeysTest, OwnedItemsAreAppendedInOrderOfPurchase) {
    struct Step {
        int buy;  // -1: the shop panel starts
        const char* after;
    };
    // Starting a list writes "0" only if it is empty; the second start leaves "0,3,1" alone.
    // Buying the same item twice stores it twice.
    const Step steps[] = {
        {-1, "0"}, {3, "0,3"}, {1, "0,3,1"}, {-1, "0,3,1"}, {1, "0,3,1,1"},
    };
    for (const Step& s : steps) {
        if (s.buy < 0)
            SavedKeys::StartOwnedList(Key::LockedGuns);
        else
            SavedKeys::AddOwnedItem(Key::LockedGuns, s.buy);
        EXPECT_EQ(ws::Prefs::GetString(Key::LockedGuns), s.after);
    }
    // The three kinds keep lists of their own; a list that was never started takes the item
    // without a leading comma.
    SavedKeys::StartOwnedList(Key::LockedBirds);
    SavedKeys::AddOwnedItem(Key::LockedBirds, 2);
    SavedKeys::AddOwnedItem(Key::LockedBirds, 2);
    // This list was never started, so it lacks the leading item 0 that the other two have.
    SavedKeys::AddOwnedItem(Key::LockedDogs, 4);
    EXPECT_EQ(ws::Prefs::GetString(Key::LockedBirds), "0,2,2");
    EXPECT_EQ(ws::Prefs::GetString(Key::LockedDogs), "4");
}

TEST_F(SavedKeysTest, OwnedListsReadBackTheIndicesThatNameShopEntries) {
    struct Case {
        const char* list;
        int itemCount;
        std::vector<int> owned;
        size_t skipped;
    };
    // An index counts if it lies from 0 to itemCount - 1, so 5 is dropped from a shop of 5. Unlike
    // in the star list, an empty part counts as skipped, even the one after a trailing comma; only
    // a wholly empty list gives no warning. Duplicates are kept.
    const Case cases[] = {
        {"0", 3, {0}, 0},       {"0,3,1", 5, {0, 3, 1}, 0}, {"0,2,2", 3, {0, 2, 2}, 0},
        {"", 3, {}, 0},         {"0,x,2", 3, {0, 2}, 1},    {"0,,2", 3, {0, 2}, 1},
        {"0,2,", 3, {0, 2}, 1}, {"0,5", 5, {0}, 1},  // one past the last entry
        {"0,-1", 5, {0}, 1},    {"0, 1", 5, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        engine.log().ClearTail();
        ws::Prefs::SetString(Key::LockedDogs, c.list);
        EXPECT_EQ(SavedKeys::ReadOwnedItems(Key::LockedDogs, c.itemCount), c.owned);
        EXPECT_EQ(Warnings(), c.skipped);
        // The tail may be empty when nothing was skipped, and back() needs at least one line. The
        // warning has to name the key whose list was bad.
        if (c.skipped) {
            EXPECT_NE(engine.log().tail().back().find("LockedDogs"), std::string::npos);
        }
    }
}

TEST_F(SavedKeysTest, CoinChangesAddSignedAmountsWithoutAFloorAtZero) {
    struct Case {
        int start;
        std::vector<int> changes;
        int balance;
    };
    // The third case passes through several sums: 150 + 35000 = 35150, less 1200 is 33950, plus 44
    // is 33994. A balance may go below zero and come back, as -37 + 200 - 500 = -337 does.
    const Case cases[] = {
        {0, {8000, 20000}, 28000},       {0, {-37}, -37},  // the red bird on an empty balance
        {-37, {200, -500}, -337},        {150, {35000, -1200, 44}, 33994},
        {INT_MAX - 10, {100}, INT_MAX},  // the end of the range holds rather than wraps
        {INT_MIN + 10, {-100}, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ws::Prefs::SetInt(Key::TotalCoins, c.start);
        int last = c.start;
        for (int amount : c.changes) last = SavedKeys::ChangeCoins(amount);
        // The returned balance and the stored one are checked apart, since a clamped result has to
        // reach both.
        EXPECT_EQ(last, c.balance);
        EXPECT_EQ(ws::Prefs::GetInt(Key::TotalCoins), c.balance);
    }
}

}  // namespace
