/*
 * Fills the mission description and the equipment lines of the menu. Awake builds the mission
 * table from the level rows, and MissionObjective writes the four target lines from it. The
 * equipment lines are first written from the saved names, then Update overwrites them each frame
 * wherever a saved index has a name in the lists.
 */
#include "game/menus/ObjectivesPanel.h"

#include "game/common/SavedKeys.h"
#include "platform/levels.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace {
// A line that is unassigned or has no Text is skipped.
void Show(const ws::Ref<ws::GameObject>& line, const std::string& text) {
    if (!line) return;
    if (auto* widget = line->GetComponent<ws::Text>()) widget->text = text;
}

// An index the tables do not cover leaves its line as it is.
void ShowNamed(const ws::Ref<ws::GameObject>& line, const char* prefix,
               const std::vector<std::string>& names, int index) {
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    Show(line, prefix + names[static_cast<size_t>(index)]);
}
}  // namespace

void ObjectivesPanel::Reflect(ws::TypeBuilder<ObjectivesPanel>& t) {
    t.field("first", &ObjectivesPanel::first)
        .field("second", &ObjectivesPanel::second)
        .field("third", &ObjectivesPanel::third)
        .field("fourth", &ObjectivesPanel::fourth)
        .field("equipped1", &ObjectivesPanel::equipped1)
        .field("equipped2", &ObjectivesPanel::equipped2)
        .field("equipped3", &ObjectivesPanel::equipped3)
        .field("gunName", &ObjectivesPanel::gunName)
        .field("birdName", &ObjectivesPanel::birdName)
        .field("dogName", &ObjectivesPanel::dogName)
        .field("gun", &ObjectivesPanel::gun)
        .field("bird", &ObjectivesPanel::bird)
        .field("dog", &ObjectivesPanel::dog)
        .operation("MissionObjective", &ObjectivesPanel::MissionObjective)
        .operation("MainMenuPanelLevelClear", &ObjectivesPanel::MainMenuPanelLevelClear);
}

std::vector<myConditions> ObjectivesPanel::MissionTable() {
    std::vector<myConditions> table;
    // Level rows are numbered from 1 and the table from 0, so mission 0 describes row 1.
    for (int n = 1; n <= ws::Levels::count(); ++n) {
        ws::LevelRow row = ws::Levels::Row(n);
        // The values follow the member order of myConditions, so reordering that struct would
        // silently swap the targets. The cast drops any fraction of the timer.
        table.push_back(
            {row.hunt, static_cast<int>(row.timer), row.points, row.fetched, row.bonus});
    }
    return table;
}

void ObjectivesPanel::Awake() {
    // Set in Awake because MenuManger::Start reaches the panel through this pointer.
    instance = this;
    // A table that is already filled is kept.
    if (condition.empty()) condition = MissionTable();
}

void ObjectivesPanel::Start() {
    if (ws::Prefs::GetInt(SavedKeys::Key::MainMenu) == 1) MainMenuPanelLevelClear();
}

void ObjectivesPanel::MissionObjective(int missionNumber) {
    // A mission outside the table leaves the four target lines as they were, but the equipment
    // lines are still refreshed below.
    if (missionNumber >= 0 && missionNumber < static_cast<int>(condition.size())) {
        const myConditions& c = condition[static_cast<size_t>(missionNumber)];
        // Bonus levels replace all four lines, so no target from the previously shown mission
        // remains.
        if (c.bonusLevel) {
            Show(first, "Bonus Level:");
            Show(second, "Kill as many ");
            Show(third, " Birds");
            Show(fourth, " in 200 Seconds");
        } else {
            Show(first, "Hunt: " + std::to_string(c.hunt));
            Show(second, "Score: " + std::to_string(c.points));
            Show(third, "Fetched: " + std::to_string(c.fetched));
            Show(fourth, "Time: " + std::to_string(c.time));
        }
    }
    MainMenuPanelLevelClear();
}

void ObjectivesPanel::MainMenuPanelLevelClear() {
    using namespace SavedKeys::Key;
    Show(equipped1, "Gun: " + ws::Prefs::GetString(GunName));
    Show(equipped2, "Bird: " + ws::Prefs::GetString(BirdName));
    Show(equipped3, "Dog: " + ws::Prefs::GetString(DogName));
}

// Follows the saved selections every frame, over what the two operations wrote.
void ObjectivesPanel::Update() {
    using namespace SavedKeys::Key;
    // The index wins over the saved name; the text from MainMenuPanelLevelClear stays only where
    // the index has no entry.
    ShowNamed(equipped1, "Gun: ", gunName, ws::Prefs::GetInt(GunSelected2));
    ShowNamed(equipped2, "Bird: ", birdName, ws::Prefs::GetInt(BirdSelected));
    ShowNamed(equipped3, "Dog: ", dogName, ws::Prefs::GetInt(DogSelected));
}
