// Shows the saved coin balance on its own text widget, refreshed every frame.
#pragma once

#include "platform/component.h"

class TotalCash : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<TotalCash>&) {}
    void Update() override;
};
