/*
 * Copies the pending load's progress into the fill value and the text each frame; with no load,
 * both keep their last values.
 */
#include "game/common/LoadingLabel.h"

#include <cmath>

#include "platform/log.h"
#include "platform/ui.h"

std::string LoadingPercentageBase::Label(float progress) {
    // Rounds down, so 0.999 reads 99%, not 100%.
    return std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%";
}

void LoadingPercentageBase::Awake() {
    Fill_Amount = 0;
    if (_MyText) _MyText->text = "0%";
    // An Image here sets the starting fill, though the text still starts at 0%.
    if (auto* image = GetComponent<ws::Image>()) Fill_Amount = image->fillAmount;
}

void LoadingPercentageBase::Update() {
    std::shared_ptr<ws::AsyncLoad> op = Operation();
    if (!op) return;
    Fill_Amount = op->progress;
    if (logsFill()) ws::Log::Info("Fill: " + std::to_string(op->progress));
    if (_MyText) _MyText->text = Label(op->progress);
}
