#include "game/menus/UnlockingSeason.h"

#include "game/common/SavedKeys.h"
#include "platform/prefs.h"

void UnlockingSeason::Reflect(ws::TypeBuilder<UnlockingSeason>& t) {
    t.field("lockedImage", &UnlockingSeason::lockedImage)
        .field("lockedImage2", &UnlockingSeason::lockedImage2)
        .field("starsUnlocked1", &UnlockingSeason::starsUnlocked1)
        .field("starsUnlocked", &UnlockingSeason::starsUnlocked);
}

// At start rather than at creation: the menu stores this visit's "TotalStars" in its own
// start, which runs first (it sits before this component in the scene).
void UnlockingSeason::Start() {
    int total = ws::Prefs::GetInt(SavedKeys::Key::TotalStars);
    if (total >= starsUnlocked1 && lockedImage) lockedImage->SetActive(false);
    if (total >= starsUnlocked && lockedImage2) lockedImage2->SetActive(false);
}
