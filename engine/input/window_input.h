// The window's events as the game's input. The frame loop polls the window just before each
// engine step; in phase 1 this source hands that poll's keyboard, mouse, controller and
// finger events to a DeviceInput, reports the drawable size as the screen, and applies the
// cursor settings the game asks for: locked is relative mouse motion with the cursor hidden,
// confined keeps it in the window.
#pragma once

#include "engine/input/device_input.h"

namespace ws {

class WindowInput final : public InputSource {
public:
    WindowInput(Window& window, InputSystem& input, InputBindings bindings);
    void Poll(InputFrame& frame, double now) override;
    DeviceInput& devices() { return devices_; }

private:
    void ApplyCursor();

    Window& window_;
    InputSystem& input_;
    DeviceInput devices_;
    bool applied_ = false;
    CursorLockMode lock_ = CursorLockMode::None;
    bool visible_ = true;
};

// Adds the window's input to the engine's InputSystem (made if missing), with `bindings`
// (normally content/input.json), and hands the touch settings to the touch controls.
WindowInput* InstallWindowInput(Engine& engine, Window& window, const InputBindings& bindings);

}  // namespace ws
