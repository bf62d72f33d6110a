// Shows the saved star total (as the main menu last summed it) on its own text widget.
#pragma once

#include "platform/component.h"

class TotalStars : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<TotalStars>&) {}
    void Start() override;
};
