// A line of help that names the control for the device in hand: of its three variants (for
// keyboard and mouse, a game controller, the touch screen) it shows the one for the device
// the player used last, and changes over as soon as another device is used.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"

class ControlHint : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<ControlHint>& t);

    ws::Ref<ws::GameObject> mouseKeys;
    ws::Ref<ws::GameObject> gamepad;
    ws::Ref<ws::GameObject> touch;

    void OnEnable() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
};
