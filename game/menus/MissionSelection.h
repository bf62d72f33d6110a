// The mission the main menu highlights and loads. Every level clear adds one to
// "MissionSelected", so after the last level it names a mission past the table; the menu
// then stays on the last mission instead of offering a level that does not exist.
#pragma once

namespace MissionSelection {

// `selected` within 0..missionCount-1 (0 when there are no missions).
int Playable(int selected, int missionCount);
// "MissionSelected", kept within the level table.
int Selected();

}  // namespace MissionSelection
