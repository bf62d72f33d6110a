// What the on-screen touch controls hold, kept per engine and reported to the input state at
// the next poll: held buttons, axes, and the look of the drag. Also the switch that shows
// the controls: once a finger touches the screen, or from the start (the --touch option).
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/input/input_bindings.h"
#include "engine/input/input_system.h"

namespace ws {

class TouchInput final : public Subsystem {
public:
    // The engine's, made on first use; it reports through the engine's InputSystem.
    static TouchInput& Of(Engine& engine);

    // Shown from the start, or since a touch was seen.
    bool forceShow = false;
    bool touchSeen = false;
    bool shown() const { return forceShow || touchSeen; }

    // The look drag: where on the screen it may start and how it scales (input.json).
    float lookFrom = 0.4f;
    float lookScale = 0.03f;
    void Configure(const InputBindings& table) {
        lookFrom = table.touchLookFrom;
        lookScale = table.touchLookScale;
    }

    // This frame's controls: replaced as a whole each frame by the controls' owner.
    void Set(std::set<std::string> buttons, std::map<std::string, float> axes, Vector2 look);
    void Clear() { Set({}, {}, {}); }

private:
    class Reporter;
    friend class Reporter;
    std::set<std::string> buttons_;
    std::map<std::string, float> axes_;
    Vector2 look_;
};

}  // namespace ws
