#include "game/level/TotalStars.h"

#include <string>

#include "game/common/SavedKeys.h"
#include "platform/prefs.h"
#include "platform/ui.h"

void TotalStars::Start() {
    if (auto* text = GetComponent<ws::Text>())
        text->text = std::to_string(ws::Prefs::GetInt(SavedKeys::Key::TotalStars));
}
