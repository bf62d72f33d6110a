/*
 * Writes a small level table and the ground scenes it names, then checks what the engine builds
 * from them. SetUp supplies three rows over two grounds, and some tests replace levels.json before
 * calling LoadLevelTable. That call yields the scene list: MainMenu first, then Level1, Level2 and
 * so on in row order. Loading a level builds the row's ground and writes the row's values into the
 * component fields its columns name. Mistakes in the table itself show when it is read, but a
 * column naming a field its type lacks shows when a level is loaded.
 */
#include <gtest/gtest.h>

#include "engine/core/register.h"
#include "platform/camera.h"
#include "platform/levels.h"
#include "tests/engine/scene/scene_fixture.h"

namespace wstest {
namespace {

// Points and birds follow from hunt, so a test can tell which row a value came from: hunt 4 gives
// points 40 and birdsOnSight 5. Fetched is 1 in each row.
std::string Row(const std::string& ground, int timer, int hunt, bool red, bool bonus) {
    return R"({"ground": ")" + ground + R"(", "timer": )" + std::to_string(timer) +
           R"(, "hunt": )" + std::to_string(hunt) + R"(, "points": )" + std::to_string(hunt * 10) +
           R"(, "fetched": 1, "birdsOnSight": )" + std::to_string(hunt + 1) + R"(, "redBirds": )" +
           (red ? "true" : "false") + R"(, "bonus": )" + (bonus ? "true" : "false") + "}";
}

// Maps a row's column to "Type.field". No scene here holds a NotWrittenYet component, and levels
// are still expected to load with that column present.
const char* kColumns = R"("columns": {
    "timer": "LevelTimer.seconds", "hunt": "LevelGoals.hunt", "points": "LevelGoals.points",
    "fetched": "LevelGoals.fetched", "birdsOnSight": "LevelGoals.birds", "redBirds": "LevelGoals.red",
    "bonus": "NotWrittenYet.bonusLevel"})";

class LevelTableTest : public SceneTest {
protected:
    void SetUp() override {
        // Two objects carry LevelGoals, one of them inactive, to show that a row reaches both.
        // Neither gives a hunt value, so any number found there came from a row.
        Write("scenes/Field.json", R"({"objects": [{"name": "Field", "children": [
            {"name": "Timer", "components": [{"type": "LevelTimer"}]},
            {"name": "Goals", "components": [{"type": "LevelGoals", "note": "field"}]},
            {"name": "Spare", "active": false, "components": [{"type": "LevelGoals"}]}]}]})");
        Write("scenes/Marsh.json", R"({"objects": [{"name": "Marsh",
            "components": [{"type": "LevelGoals"}]}]})");
        // Field serves two rows with different numbers, so Level1 and Level2 must differ although
        // they share a ground.
        Write("levels.json", std::string("{") + kColumns + R"(, "levels": [)" +
                                 Row("Field", 300, 1, false, false) + "," +
                                 Row("Field", 60, 4, true, false) + "," +
                                 Row("Marsh", 200, 9, true, true) + "]}");
    }
};

// Loads the three levels in turn, then the plain ground. Level2 sets hunt to 99 in its own file
// while its row says 4: the row must win, and the note, which no column names, must keep the
// file's text.
TEST_F(LevelTableTest, RowsBecomeTheSceneListAndTheLevelScenes) {
    // Level 2 has a file of its own: it extends its ground and changes what the row does not.
    Write("scenes/Level2.json", R"({"objects": [{"name": "Decor"}], "overrides": {
        "Field/Goals": {"components": [{"type": "LevelGoals", "note": "level two", "hunt": 99}]}}})");
    std::string error;
    ASSERT_TRUE(files_->LoadLevelTable(&error)) << error;
    EXPECT_EQ(files_->SceneList(),
              (std::vector<std::string>{"MainMenu", "Level1", "Level2", "Level3"}));
    engine_.SetSceneList(files_->SceneList());

    ASSERT_TRUE(Load("Level1", &error)) << error;
    // MainMenu holds index 0, so a level's number is also its build index.
    EXPECT_EQ(engine_.activeScene()->buildIndex, 1);
    EXPECT_FLOAT_EQ(Get<LevelTimer>("Field/Timer")->seconds, 300.0f);
    EXPECT_EQ(Get<LevelGoals>("Field/Goals")->hunt, 1);
    EXPECT_EQ(Get<LevelGoals>("Field/Spare")->hunt, 1);  // every component of the type

    ASSERT_TRUE(Load("Level2", &error)) << error;
    const LevelGoals& goals = *Get<LevelGoals>("Field/Goals");
    EXPECT_EQ(goals.hunt, 4);  // the table is the one source of the targets
    EXPECT_EQ(goals.points, 40);
    EXPECT_EQ(goals.fetched, 1);
    EXPECT_EQ(goals.birds, 5);
    EXPECT_TRUE(goals.red);
    EXPECT_EQ(goals.note, "level two");
    EXPECT_FLOAT_EQ(Get<LevelTimer>("Field/Timer")->seconds, 60.0f);
    EXPECT_NE(Find("Decor"), nullptr);

    // Marsh has no LevelTimer, yet the timer column must not make this load fail.
    ASSERT_TRUE(Load("Level3", &error)) << error;
    EXPECT_EQ(Get<LevelGoals>("Marsh")->hunt, 9);
    EXPECT_EQ(Find("Field"), nullptr);

    // The ground itself is untouched by the rows.
    engine_.SetSceneList({});
    ASSERT_TRUE(Load("Field", &error)) << error;
    // A 1 or a 4 here would mean that a row had been written into the shared ground.
    EXPECT_EQ(Get<LevelGoals>("Field/Goals")->hunt, 0);

    // Three rows end at Level3, and no Level4 file was written either.
    EXPECT_FALSE(Load("Level4", &error));
    EXPECT_NE(error.find("no scene \"Level4\""), std::string::npos) << error;
}

// Names in afterLevels go behind the last level, so Level1 and Level2 keep indexes 1 and 2. A
// ground may be listed there as a scene in its own right.
TEST_F(LevelTableTest, ScenesAfterTheLevelsKeepEveryLevelInItsPlace) {
    Write("levels.json", std::string("{") + kColumns + R"(, "levels": [)" +
                             Row("Field", 300, 1, false, false) + "," + Row("Marsh", 60, 4, true, false) +
                             R"(], "afterLevels": ["Field"]})");
    std::string error;
    ASSERT_TRUE(files_->LoadLevelTable(&error)) << error;
    EXPECT_EQ(files_->SceneList(), (std::vector<std::string>{"MainMenu", "Level1", "Level2", "Field"}));
}

// Rows are counted from 1, so 3 is the Marsh row. Numbers on either side of the range, 0 and 4
// here, give a row whose number is 0 instead of failing.
TEST_F(LevelTableTest, LevelsFacadeReadsTheRowsOfTheEngine) {
    ASSERT_TRUE(files_->LoadLevelTable(nullptr));
    EXPECT_EQ(ws::Levels::count(), 3);
    ws::LevelRow r = ws::Levels::Row(3);
    EXPECT_EQ(r.number, 3);
    EXPECT_EQ(r.ground, "Marsh");
    EXPECT_FLOAT_EQ(r.timer, 200.0f);
    EXPECT_EQ(r.hunt, 9);
    EXPECT_EQ(r.points, 90);
    EXPECT_EQ(r.fetched, 1);
    EXPECT_EQ(r.birdsOnSight, 10);
    EXPECT_TRUE(r.redBirds);
    EXPECT_TRUE(r.bonus);
    EXPECT_EQ(ws::Levels::Row(0).number, 0);
    EXPECT_EQ(ws::Levels::Row(4).number, 0);
}

// The table reads without complaint because "LevelTimer.targetTime" has the right form. The absent
// field is reported on loading a level, and the error points at the column in levels.json, not at
// the ground scene.
TEST_F(LevelTableTest, ColumnNamingAFieldTheTypeLacksRejectsTheLevel) {
    Write("levels.json", R"({"columns": {"timer": "LevelTimer.targetTime"},
        "levels": [)" + Row("Field", 60, 1, false, false) +
                             "]}");
    ASSERT_TRUE(files_->LoadLevelTable(nullptr));
    std::string error;
    EXPECT_FALSE(Load("Level1", &error));
    EXPECT_NE(error.find("levels.json: columns.timer: LevelTimer has no field \"targetTime\""),
              std::string::npos)
        << error;
}

TEST_F(LevelTableTest, FaultsInTheTableNameTheirPlace) {
    struct Case {
        std::string text, message;
    };
    // A valid row placed before the faulty one makes the reported index count: the fault must be
    // at levels[1].
    const std::string good = Row("Field", 60, 1, false, false);
    // Numbers fail at different stages. 1e999 does not fit a double, so parsing stops without a
    // row path; 1e300 parses but is too large for the float timer, so its place is named.
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were forced into a signed
    // integer. "Level2" is refused after the levels even with no rows in the table.
    std::vector<Case> cases = {
        {R"({"levels": [)" + good + R"(, {"ground": "Field"}]})",
         "levels.json: levels[1]: expected a \"timer\" value"},
        {R"({"levels": [)" + good + R"(, {"ground": "Field", "timer": "long"}]})",
         "levels.json: levels[1].timer: expected a number"},
        {R"({"levels": [{"ground": "Field", "timer": 60, "hunt": 1, "points": 1, "fetched": 1,
             "birdsOnSight": 1, "redBirds": false, "bonus": false, "wind": 3}]})",
         "levels.json: levels[0].wind: unknown column"},
        {R"({"columns": {"timer": "SimpleTimer"}, "levels": []})",
         "levels.json: columns.timer: expected \"Type.field\""},
        {R"({"columns": {"speed": "A.b"}, "levels": []})",
         "levels.json: columns.speed: not a column that sets a field"},
        {R"({"levels": [)", "levels.json: malformed JSON at line 1"},
        {R"({"levels": [{"ground": "Field", "timer": 1e999}]})",
         "levels.json: malformed JSON: number overflow parsing '1e999'"},
        {R"({"levels": [{"ground": "Field", "timer": 1e300, "hunt": 1, "points": 1, "fetched": 1,
             "birdsOnSight": 1, "redBirds": false, "bonus": false}]})",
         "levels.json: levels[0].timer: the number 1e+300 is too large"},
        {R"({"levels": [{"ground": "Field", "timer": 60, "hunt": 18446744073709551615,
             "points": 1, "fetched": 1, "birdsOnSight": 1, "redBirds": false, "bonus": false}]})",
         "levels.json: levels[0].hunt: expected a whole number 0 or more"},
        {R"({"levels": [], "afterLevels": ["Range", "Level2"]})",
         "levels.json: afterLevels[1]: \"Level2\" is already in the scene list"},
        {R"({"levels": [], "afterLevels": ["Range", "Range"]})",
         "levels.json: afterLevels[1]: \"Range\" is already in the scene list"},
        {R"({"levels": [], "afterLevels": "Range"})",
         "levels.json: afterLevels: expected an array of scene names"},
    };
    for (const Case& c : cases) {
        Write("levels.json", c.text);
        // Declared inside the loop so that a message left by the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(files_->LoadLevelTable(&error));
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected: " << c.message << "\n     got: " << error;
    }
}

TEST_F(LevelTableTest, RowNamingAGroundWithoutASceneFailsWhenTheTableIsRead) {
    // Found when the table is read, before any level is asked for: the row and the name.
    for (const std::string& ground : {std::string("Swamp"), std::string("../scenes/Field")}) {
        // "../scenes/Field" would reach an existing file if it were simply joined into a path, so
        // it shows that a ground must be a scene name. The valid first row puts the fault at index
        // 1.
        Write("levels.json", R"({"levels": [)" + Row("Field", 60, 1, false, false) + "," +
                                 Row(ground, 60, 1, false, false) + "]}");
        std::string error;
        EXPECT_FALSE(files_->LoadLevelTable(&error));
        EXPECT_NE(error.find("levels.json: levels[1].ground: no scene \"" + ground + "\""),
                  std::string::npos)
            << error;
    }
}

// The shipped table and scenes: every level builds, and the table keeps its promises.

}  // namespace
}  // namespace wstest
