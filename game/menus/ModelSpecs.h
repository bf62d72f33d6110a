// The price in coins of one shop item (on the item's model).
#pragma once

#include "platform/component.h"

class ModelSpecs : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<ModelSpecs>& t) { t.field("Worth", &ModelSpecs::Worth); }
    int Worth = 0;
};
