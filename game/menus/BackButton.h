// Marks the button that leaves its panel. Escape and the controller's B press the topmost
// one that takes presses, so they always do what the visible back button does.
#pragma once

#include "platform/component.h"

namespace ws {
class Button;
}

class BackButton : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<BackButton>&) {}

    // The back button of the panel drawn last among those that take presses now; null when
    // no panel offers a way back (the title panel).
    static ws::Button* Topmost();
};
