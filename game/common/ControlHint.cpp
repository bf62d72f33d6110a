/*
 * Matches the device in use against each variant on enabling and every frame, switching the three
 * objects to suit.
 */
#include "game/common/ControlHint.h"

#include "platform/input.h"
#include "platform/input_device.h"

void ControlHint::Reflect(ws::TypeBuilder<ControlHint>& t) {
    t.field("mouseKeys", &ControlHint::mouseKeys)
        .field("gamepad", &ControlHint::gamepad)
        .field("touch", &ControlHint::touch);
}

void ControlHint::Show() {
    const ws::InputDevice device = ws::Input::deviceInUse();
    auto set = [](ws::GameObject* variant, bool on) {
        // An unset variant is skipped, and SetActive runs only on a change because Show repeats
        // every frame.
        if (variant && variant->activeSelf() != on) variant->SetActive(on);
    };
    set(mouseKeys.get(), device == ws::InputDevice::MouseKeys);
    set(gamepad.get(), device == ws::InputDevice::Gamepad);
    set(touch.get(), device == ws::InputDevice::Touch);
}
