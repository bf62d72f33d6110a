// The caption naming the selected mission ("Mission three Objective"), refreshed every frame.
#pragma once

#include <string>

#include "platform/component.h"

class MissionObjectiveText : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<MissionObjectiveText>&) {}
    void Update() override;

    // The caption for a mission index; empty where the caption is left as it is.
    static std::string Caption(int mission);
};
