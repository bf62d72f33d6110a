// Says which graphics quality is in force ("Now: High"), beside the three quality buttons.
#pragma once

#include "platform/component.h"

class QualityLabel : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<QualityLabel>&) {}
    void Update() override;
};
