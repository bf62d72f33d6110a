// Ties the look-sensitivity slider of the pause panel to the normal sensitivity of both
// look components. The value lasts for the level only.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

class SensitivityControl : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<SensitivityControl>& t);

    ws::Ref<ws::Slider> sliderSens;

    // Bound to the slider's change.
    void ChangeOfValue();

    void Start() override;
};
