/*
 * Copies one slider's value into the vertical and horizontal look components, at start and on each
 * change.
 */
#include "game/player/SensitivityControl.h"

#include "game/player/camerarotate.h"
#include "game/player/playerrotate.h"

void SensitivityControl::Reflect(ws::TypeBuilder<SensitivityControl>& t) {
    t.field("sliderSens", &SensitivityControl::sliderSens)
        .operation("ChangeOfValue", &SensitivityControl::ChangeOfValue);
}

// Applies the slider's initial value, so that both components agree with it before it is first
// moved.
void SensitivityControl::Start() { ChangeOfValue(); }

void SensitivityControl::ChangeOfValue() {
    ws::Slider* slider = sliderSens.get();
    if (!slider) return;
    // Only the normal sensitivity is written; `aimSens` keeps its value.
    if (camerarotate* look = camerarotate::instance.get()) look->normalSens = slider->value;
    if (playerrotate* turn = playerrotate::instance.get()) turn->normalSens = slider->value;
}
