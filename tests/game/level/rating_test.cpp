// Rating a level when its countdown ends: game over or a clear with one star per target met.
#include <gtest/gtest.h>

#include <new>
#include <ostream>

#include "game/common/SavedKeys.h"
#include "platform/component.h"
#include "platform/prefs.h"
#include "tests/game/level/level_fixture.h"

namespace wstest {
namespace {

struct Outcome {
    const char* name;
    int huntTarget, pointsTarget, fetchTarget;
    int hunted, points, fetched;
    int stars;  // -1: game over
};
void PrintTo(const Outcome& c, std::ostream* os) { *os << c.name; }

class RatingTest : public LevelTest, public ::testing::WithParamInterface<Outcome> {};

// One level-4 scene per case; the dog saved the same count the weapon reports.
TEST_P(RatingTest, DecidesClearOrGameOverAndRecordsTheStars) {
    const Outcome& c = GetParam();
    scenes_->hunt = c.huntTarget;
    scenes_->points = c.pointsTarget;
    scenes_->fetched = c.fetchTarget;
    ws::Prefs::SetString("Stars", "13,");
    Load("Level4");
    Frames(1);
    ws::Prefs::SetInt("DogsFetchingUpdated", c.fetched);
    Rating()->UpdateInfo(c.hunted, c.points, c.fetched);
    Rating()->LevelClear();

    if (c.stars < 0) {
        EXPECT_TRUE(GameManager::GameOver);
        EXPECT_FALSE(GameManager::LevelCleared);
        EXPECT_EQ(ws::Prefs::GetString("Stars"), "13,");
        EXPECT_EQ(TextOf("Canvas/GameOver/Figures/Hunted"), std::to_string(c.hunted));
        EXPECT_EQ(TextOf("Canvas/GameOver/Figures/Fetched"), std::to_string(c.fetched));
        EXPECT_EQ(TextOf("Canvas/GameOver/Figures/Points"), std::to_string(c.points));
        Frames(1);
        EXPECT_TRUE(Panel("GameOver")->isOpen());
        EXPECT_FALSE(Panel("LevelClear")->isOpen());
        return;
    }
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_TRUE(GameManager::LevelCleared);
    EXPECT_EQ(Rating()->totalStars, c.stars);
    EXPECT_EQ(ws::Prefs::GetString("Stars"), "13,4" + std::to_string(c.stars) + ",");
    EXPECT_EQ(TextOf("Canvas/LevelClear/Hunted"), std::to_string(c.hunted));
    EXPECT_EQ(TextOf("Canvas/LevelClear/Score"), std::to_string(c.points));
    EXPECT_EQ(TextOf("Canvas/LevelClear/Fetched"), std::to_string(c.fetched));
    EXPECT_EQ(ActiveStars(), c.stars);
    Frames(1);
    EXPECT_TRUE(Panel("LevelClear")->isOpen());
    EXPECT_FALSE(Panel("GameOver")->isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RatingTest,
    ::testing::Values(
        // hunt, points, fetch: met or missed, with targets 4 birds, 100 points, 1 fetched
        Outcome{"AllMet", 4, 100, 1, 4, 100, 1, 3}, Outcome{"FetchMissed", 4, 100, 1, 6, 150, 0, 2},
        Outcome{"PointsMissed", 4, 100, 1, 4, 99, 2, 2},
        Outcome{"OnlyHunt", 4, 100, 1, 5, -23, 0, 1},
        Outcome{"HuntMissedPointsExact", 4, 100, 1, 3, 100, 1, 2},
        Outcome{"OnlyPoints", 4, 100, 1, 0, 120, 0, 1}, Outcome{"OnlyFetch", 4, 100, 1, 0, 0, 1, 1},
        Outcome{"AllMissed", 4, 100, 1, 3, 99, 0, -1},
        // A fetch target of 0 is always met, so such a level cannot be lost.
        Outcome{"NoFetchTarget", 4, 100, 0, 0, 0, 0, 1},
        // Red birds can push the points below a target of 0.
        Outcome{"NegativePointsMissZero", 4, 0, 1, 0, -23, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct Entry {
    const char* scene;
    const char* before;
    int stars;
    const char* after;
};
void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.scene << " with " << e.stars << " stars after \"" << e.before << "\"";
}

class StarEntryTest : public LevelTest, public ::testing::WithParamInterface<Entry> {};

// The entry is the level's position in the scene list, then its one star digit, then ",".
TEST_P(StarEntryTest, AppendsLevelNumberAndStarDigit) {
    const Entry& e = GetParam();
    scenes_->hunt = 1;
    scenes_->points = 10;
    scenes_->fetched = 1;
    ws::Prefs::SetString("Stars", e.before);
    Load(e.scene);
    Frames(1);
    int hunted = e.stars >= 1 ? 1 : 0, points = e.stars >= 2 ? 10 : 0, fetched = e.stars >= 3;
    ws::Prefs::SetInt("DogsFetchingUpdated", fetched);
    Rating()->UpdateInfo(hunted, points, fetched);
    Rating()->LevelClear();
    EXPECT_EQ(ws::Prefs::GetString("Stars"), e.after);
}

INSTANTIATE_TEST_SUITE_P(Levels, StarEntryTest,
                         ::testing::Values(Entry{"Level1", "", 3, "13,"},
                                           Entry{"Level10", "13,", 3, "13,103,"},
                                           Entry{"Level12", "13,21,", 2, "13,21,122,"},
                                           // A replay earning fewer stars still appends.
                                           Entry{"Level1", "13,21,122,", 2, "13,21,122,12,"}));

// A rating never gives 0 stars, but the encoding has room for it: level 4 appends 40,.
TEST_F(LevelTest, StarEntryWithNoStarsKeepsTheDigit) {
    ws::Prefs::SetString("Stars", "13,");
    SavedKeys::AppendStarEntry(4, 0);
    EXPECT_EQ(ws::Prefs::GetString("Stars"), "13,40,");
}

// A weapon that keeps its own score; made in place, so a second one can take the very
// address of one that has gone.
class ScoringWeapon : public ws::Component {};

struct WeaponStorage {
    alignas(ScoringWeapon) unsigned char bytes[sizeof(ScoringWeapon)];
    ScoringWeapon* Make() { return new (bytes) ScoringWeapon(); }
};

// Each weapon's report replaces its own earlier one; the level sums hunted birds and points
// over the weapons and takes the largest fetch count, and once two weapons have reported
// the play screen shows the level's figures.
TEST_F(LevelTest, WeaponReportsAreKeptPerWeaponAndSummed) {
    Load("Level4");
    Frames(1);
    WeaponStorage gunPlace, bowPlace;
    ScoringWeapon* gun = gunPlace.Make();
    ScoringWeapon* bow = bowPlace.Make();
    Rating()->ReportWeapon(gun, 1, 10, 0);
    Rating()->ReportWeapon(gun, 2, 25, 1);
    EXPECT_EQ(Rating()->birdHunted, 2);
    EXPECT_EQ(Rating()->pointsScored, 25);
    EXPECT_EQ(Rating()->birdsFetched, 1);

    Rating()->ReportWeapon(bow, 3, 40, 2);
    EXPECT_EQ(Rating()->birdHunted, 5);
    EXPECT_EQ(Rating()->pointsScored, 65);
    EXPECT_EQ(Rating()->birdsFetched, 2);
    EXPECT_EQ(TotalBirdHits::instance->totalHitBirds, 5);
    EXPECT_EQ(TotalCoins::instance->coins, 65);
    gun->~ScoringWeapon();
    bow->~ScoringWeapon();
}

TEST_F(LevelTest, AWeaponMadeWhereAGoneOneWasReportsInASlotOfItsOwn) {
    Load("Level4");
    Frames(1);
    WeaponStorage place;
    ScoringWeapon* first = place.Make();
    Rating()->ReportWeapon(first, 2, 20, 1);
    first->~ScoringWeapon();
    ScoringWeapon* second = place.Make();
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    Rating()->ReportWeapon(second, 1, 5, 1);
    EXPECT_EQ(Rating()->birdHunted, 3) << "the gone weapon's birds still count";
    EXPECT_EQ(Rating()->pointsScored, 25);
    EXPECT_EQ(Rating()->birdsFetched, 1);
    second->~ScoringWeapon();
}

}  // namespace
}  // namespace wstest
