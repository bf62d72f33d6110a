/*
 * Joins one window to the engine's input: its events come in as device state, and the game's
 * cursor settings go back out. InstallWindowInput registers the source; each Poll then feeds the
 * events, lets the devices fill the frame and applies the cursor last. The window and input system
 * are held by reference, so both must outlive the source.
 */
#include "engine/input/window_input.h"

#include "engine/input/touch_input.h"

namespace ws {

WindowInput::WindowInput(Window& window, InputSystem& input, InputBindings bindings)
    : window_(window), input_(input), devices_(std::move(bindings)) {}

void WindowInput::ApplyCursor() {
    CursorLockMode lock = input_.appliedLockState();
    bool visible = input_.appliedCursorVisible();
    // applied_ lets the first call through even when the wanted state equals the members'
    // defaults.
    if (applied_ && lock_ == lock && visible_ == visible) return;
    applied_ = true;
    lock_ = lock;
    visible_ = visible;
    const bool locked = lock_ == CursorLockMode::Locked;
    window_.SetRelativeMouse(locked);
    window_.SetMouseGrab(locked || lock_ == CursorLockMode::Confined);
    window_.SetCursorVisible(visible_ && !locked);
}

void WindowInput::Poll(InputFrame& frame, double now) {
    for (const WindowEvent& e : window_.events()) devices_.Feed(e);
    if (devices_.touchSeen())
        if (Engine* engine = Engine::current()) TouchInput::Of(*engine).touchSeen = true;
    if (auto device = devices_.lastDevice()) input_.deviceUsed = *device;
    frame.SetScreenSize(window_.drawableWidth(), window_.drawableHeight());
    // Set before devices_.Poll, so that poll sees the current lock state and not last frame's.
    devices_.mouseLook = input_.appliedLockState() == CursorLockMode::Locked;
    devices_.Poll(frame, now);
    ApplyCursor();
}

WindowInput* InstallWindowInput(Engine& engine, Window& window, const InputBindings& bindings) {
    InputSystem* input = engine.Get<InputSystem>();
    if (!input) input = engine.Add(std::make_unique<InputSystem>(engine));
    TouchInput::Of(engine).Configure(bindings);
    return input->AddSource(std::make_unique<WindowInput>(window, *input, bindings));
}

}  // namespace ws
