/*
 * Clamps the saved mission to the level table, so callers can use the result as an index whenever
 * there are levels.
 */
#include "game/menus/MissionSelection.h"

#include "game/common/SavedKeys.h"
#include "platform/levels.h"
#include "platform/prefs.h"

namespace MissionSelection {

int Playable(int selected, int missionCount) {
    if (missionCount <= 0 || selected < 0) return 0;
    // With 30 missions, a saved 30 becomes 29.
    return selected < missionCount ? selected : missionCount - 1;
}

int Selected() {
    return Playable(ws::Prefs::GetInt(SavedKeys::Key::MissionSelected), ws::Levels::count());
}

}  // namespace MissionSelection
