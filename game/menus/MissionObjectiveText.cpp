/*
 * Rebuilds the caption from the saved mission every frame, so a new choice shows without any
 * notification.
 */
#include "game/menus/MissionObjectiveText.h"

#include <array>

#include "game/common/SavedKeys.h"
#include "platform/prefs.h"
#include "platform/ui.h"

std::string MissionObjectiveText::Caption(int mission) {
    static constexpr std::array<const char*, 13> kNames = {
        "zero",  "one",   "two",  "three", "four",   "five",  "six",
        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    // Outside 0 to 29 the result is empty, which makes Update keep the text already shown.
    if (mission < 0 || mission > 29) return {};
    // Every mission from twelve on shares the last caption.
    size_t i = mission < 12 ? static_cast<size_t>(mission) : 12;
    return std::string("Mission ") + kNames[i] + " Objective";
}

void MissionObjectiveText::Update() {
    std::string caption = Caption(ws::Prefs::GetInt(SavedKeys::Key::MissionSelected));
    if (caption.empty()) return;
    if (auto* text = GetComponent<ws::Text>()) text->text = caption;
}
