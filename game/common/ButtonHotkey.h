// A keyboard or controller shortcut for an on-screen button: pressing the virtual button
// `button` clicks the Button on this object, as a finger or the pointer would.
#pragma once

#include <string>

#include "platform/component.h"

class ButtonHotkey : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<ButtonHotkey>& t);

    std::string button;

    void Update() override;
};
