/*
 * Turns the saved level number into a page index once, in Awake, and leaves only that page active;
 * later changes to the number are not followed.
 */
#include "game/menus/PageSelection.h"

#include "game/common/SavedKeys.h"
#include "platform/prefs.h"

void PageSelection::Reflect(ws::TypeBuilder<PageSelection>& t) {
    t.field("pageSelection", &PageSelection::pageSelection).field("pageNumber", &PageSelection::pageNumber);
}

int PageSelection::PageFor(int levelNumber) {
    if (levelNumber >= 1 && levelNumber <= 9) return 0;
    if (levelNumber >= 10 && levelNumber <= 19) return 1;
    if (levelNumber >= 20 && levelNumber <= 30) return 2;
    return 0;
}

void PageSelection::Awake() {
    pageNumber = PageFor(ws::Prefs::GetInt(SavedKeys::Key::LevelNumber));
    // Every assigned page is set either way, so the pages' initial states do not matter.
    for (size_t i = 0; i < pageSelection.size(); ++i)
        if (pageSelection[i]) pageSelection[i]->SetActive(static_cast<int>(i) == pageNumber);
}
