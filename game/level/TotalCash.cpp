#include "game/level/TotalCash.h"

#include <string>

#include "game/common/SavedKeys.h"
#include "platform/prefs.h"
#include "platform/ui.h"

void TotalCash::Update() {
    if (auto* text = GetComponent<ws::Text>())
        text->text = std::to_string(ws::Prefs::GetInt(SavedKeys::Key::TotalCoins));
}
