// The mission texts of the main menu and the mission it selects.
#include <gtest/gtest.h>

#include "game/menus/MissionObjectiveText.h"
#include "game/menus/MissionSelection.h"
#include "game/menus/ObjectivesPanel.h"
#include "platform/levels.h"
#include "platform/prefs.h"
#include "tests/game/level/level_fixture.h"

namespace wstest {
namespace {

ws::GameObject* Line(ws::Engine& e, ws::GameObject* parent, const char* name) {
    ws::GameObject* go = e.CreateObject(name, parent->transform());
    go->AddComponent<ws::Text>()->text = "unset";
    return go;
}

// The panel's object is made inactive first, so that fields are set before it wakes.
ObjectivesPanel* MakePanel(ws::Engine& e, std::vector<myConditions> table) {
    ws::GameObject* go = e.CreateObject("Objectives");
    go->SetActive(false);
    auto* p = go->AddComponent<ObjectivesPanel>();
    p->condition = std::move(table);
    p->first = Line(e, go, "First");
    p->second = Line(e, go, "Second");
    p->third = Line(e, go, "Third");
    p->fourth = Line(e, go, "Fourth");
    p->equipped1 = Line(e, go, "Gun");
    p->equipped2 = Line(e, go, "Bird");
    p->equipped3 = Line(e, go, "Dog");
    p->gunName = {"Rifle", "Shotgun"};
    p->birdName = {"Duck", "Goose"};
    p->dogName = {"Rex"};
    go->SetActive(true);
    return p;
}

std::string Shown(const ws::Ref<ws::GameObject>& line) {
    return line->GetComponent<ws::Text>()->text;
}

// The menu's mission table is the level table, so the two cannot disagree.
TEST_F(LevelTest, MissionTableComesFromTheLevelTable) {
    Load("MainMenu");
    ObjectivesPanel* p = MakePanel(engine_, {});
    ASSERT_EQ(static_cast<int>(p->condition.size()), ws::Levels::count());
    ASSERT_GE(ws::Levels::count(), 10);
    for (int m = 0; m < ws::Levels::count(); ++m) {
        ws::LevelRow row = ws::Levels::Row(m + 1);
        const myConditions& c = p->condition[static_cast<size_t>(m)];
        EXPECT_EQ(c.hunt, row.hunt) << m;
        EXPECT_EQ(c.points, row.points) << m;
        EXPECT_EQ(c.fetched, row.fetched) << m;
        EXPECT_EQ(c.time, static_cast<int>(row.timer)) << m;
        EXPECT_EQ(c.bonusLevel, row.bonus) << m;
    }
    // A table set by the scene is kept.
    ObjectivesPanel* own = MakePanel(engine_, {{1, 2, 3, 4, false}});
    EXPECT_EQ(own->condition.size(), 1u);
}

TEST_F(LevelTest, MissionObjectiveWritesTheFourLines) {
    struct Case {
        myConditions mission;
        const char* lines[4];
    };
    const Case cases[] = {
        {{10, 60, 250, 3, false}, {"Hunt: 10", "Score: 250", "Fetched: 3", "Time: 60"}},
        {{0, 45, 0, 0, false}, {"Hunt: 0", "Score: 0", "Fetched: 0", "Time: 45"}},
        // A bonus mission shows its fixed lines whatever its numbers.
        {{12, 200, 300, 0, true}, {"Bonus Level:", "Kill as many ", " Birds", " in 200 Seconds"}},
    };
    Load("MainMenu");
    std::vector<myConditions> table;
    for (const Case& c : cases) table.push_back(c.mission);
    ObjectivesPanel* p = MakePanel(engine_, table);
    for (size_t m = 0; m < std::size(cases); ++m) {
        p->MissionObjective(static_cast<int>(m));
        EXPECT_EQ(Shown(p->first), cases[m].lines[0]) << m;
        EXPECT_EQ(Shown(p->second), cases[m].lines[1]) << m;
        EXPECT_EQ(Shown(p->third), cases[m].lines[2]) << m;
        EXPECT_EQ(Shown(p->fourth), cases[m].lines[3]) << m;
    }
    // A mission the table lacks changes no objective line.
    p->MissionObjective(7);
    EXPECT_EQ(Shown(p->first), "Bonus Level:");
}

TEST_F(LevelTest, EquippedLinesFollowTheSavedChoice) {
    Load("MainMenu");
    ws::Prefs::SetString("GunName", "Shotgun");
    ObjectivesPanel* p = MakePanel(engine_, {{1, 60, 10, 1, false}});
    // The saved names, written by the operation; an absent name leaves only the prefix.
    p->MissionObjective(0);
    EXPECT_EQ(Shown(p->equipped1), "Gun: Shotgun");
    EXPECT_EQ(Shown(p->equipped2), "Bird: ");
    EXPECT_EQ(Shown(p->equipped3), "Dog: ");
    // Every frame the name tables and the saved selections win; an empty store is entry 0.
    Frames(1);
    EXPECT_EQ(Shown(p->equipped1), "Gun: Rifle");
    EXPECT_EQ(Shown(p->equipped2), "Bird: Duck");
    EXPECT_EQ(Shown(p->equipped3), "Dog: Rex");
    ws::Prefs::SetInt("GunSelected2", 1);
    ws::Prefs::SetInt("BirdSelected", 1);
    Frames(1);
    EXPECT_EQ(Shown(p->equipped1), "Gun: Shotgun");
    EXPECT_EQ(Shown(p->equipped2), "Bird: Goose");
}

TEST_F(LevelTest, PanelStartWritesEquippedLinesOnlyWhenTheMenuAsksForIt) {
    Load("MainMenu");
    ws::Prefs::SetString("DogName", "Rex");
    ws::Prefs::SetInt("MainMenu", 1);
    ObjectivesPanel* asked = MakePanel(engine_, {});
    asked->dogName.clear();  // so the per-frame step leaves the line to the start step
    Frames(1);
    EXPECT_EQ(Shown(asked->equipped3), "Dog: Rex");
    ws::Prefs::SetInt("MainMenu", 0);
    ObjectivesPanel* notAsked = MakePanel(engine_, {});
    notAsked->dogName.clear();
    Frames(1);
    EXPECT_EQ(Shown(notAsked->equipped3), "unset");
}

TEST_F(LevelTest, MissionCaptionNamesTheSelectedMission) {
    const std::pair<int, const char*> cases[] = {
        {0, "Mission zero Objective"},
        {3, "Mission three Objective"},
        {11, "Mission eleven Objective"},
        {12, "Mission twelve Objective"},
        {29, "Mission twelve Objective"},
        // Outside 0..29 the caption is left as it was.
        {30, "Mission twelve Objective"},
        {-1, "Mission twelve Objective"},
    };
    Load("MainMenu");
    ws::GameObject* go = engine_.CreateObject("Caption");
    go->AddComponent<ws::Text>()->text = "Mission";
    go->AddComponent<MissionObjectiveText>();
    for (auto [mission, caption] : cases) {
        ws::Prefs::SetInt("MissionSelected", mission);
        Frames(1);
        EXPECT_EQ(go->GetComponent<ws::Text>()->text, caption) << mission;
    }
}

// After the last level is cleared the selection names one past the table; the menu stays
// on the last mission.
TEST(MissionSelectionTest, StaysWithinTheTable) {
    const struct {
        int selected, count, playable;
    } cases[] = {{0, 40, 0}, {39, 40, 39}, {40, 40, 39}, {41, 40, 39}, {-1, 40, 0}, {3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MissionSelection::Playable(c.selected, c.count), c.playable)
            << c.selected << " of " << c.count;
}

}  // namespace
}  // namespace wstest
