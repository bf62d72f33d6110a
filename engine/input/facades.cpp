// ws::Input, ws::Cursor and ws::Screen: forward to the current engine's InputSystem. An
// engine without one (a test of another module), or one whose input is captured, reads as
// no input; without one the screen is 1920x1080.
#include "engine/input/input_system.h"
#include "engine/input/touch_input.h"

namespace ws {
namespace {
InputSystem* System() {
    Engine* e = Engine::current();
    return e ? e->Get<InputSystem>() : nullptr;
}
// What the game reads: nothing while something covers the screen and takes the input.
InputSystem* GameInput() {
    InputSystem* s = System();
    return s && !s->captured() ? s : nullptr;
}
}  // namespace

namespace Input {
float GetAxis(std::string_view name) {
    InputSystem* s = GameInput();
    return s ? s->Axis(name) : 0.0f;
}
bool GetButton(std::string_view name) {
    InputSystem* s = GameInput();
    return s && s->Button(name);
}
bool GetButtonDown(std::string_view name) {
    InputSystem* s = GameInput();
    return s && s->ButtonDown(name);
}
bool GetButtonUp(std::string_view name) {
    InputSystem* s = GameInput();
    return s && s->ButtonUp(name);
}
bool GetKey(KeyCode key) {
    InputSystem* s = GameInput();
    return s && s->Key(key);
}
bool GetKeyDown(KeyCode key) {
    InputSystem* s = GameInput();
    return s && s->KeyDown(key);
}
bool GetKeyUp(KeyCode key) {
    InputSystem* s = GameInput();
    return s && s->KeyUp(key);
}
Vector2 mousePosition() {
    InputSystem* s = System();
    return s ? s->pointer() : Vector2{};
}
bool GetMouseButton(int button) {
    InputSystem* s = GameInput();
    return s && s->MouseButton(button);
}
bool GetMouseButtonDown(int button) {
    InputSystem* s = GameInput();
    return s && s->MouseButtonDown(button);
}
bool GetMouseButtonUp(int button) {
    InputSystem* s = GameInput();
    return s && s->MouseButtonUp(button);
}
int touchCount() {
    InputSystem* s = GameInput();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch GetTouch(int index) {
    InputSystem* s = GameInput();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[static_cast<size_t>(index)];
}
InputDevice deviceInUse() {
    InputSystem* s = System();
    if (s && s->deviceUsed) return *s->deviceUsed;
    // On-screen controls asked for from the start (--touch): touch until another device is used.
    Engine* e = Engine::current();
    const TouchInput* touch = e ? e->Get<TouchInput>() : nullptr;
    return touch && touch->forceShow ? InputDevice::Touch : InputDevice::MouseKeys;
}
}  // namespace Input

namespace Cursor {
CursorLockMode lockState() {
    InputSystem* s = System();
    return s ? s->lockState : CursorLockMode::None;
}
void SetLockState(CursorLockMode mode) {
    if (InputSystem* s = System()) s->lockState = mode;
}
bool visible() {
    InputSystem* s = System();
    return !s || s->cursorVisible;
}
void SetVisible(bool visible) {
    if (InputSystem* s = System()) s->cursorVisible = visible;
}
}  // namespace Cursor

namespace Screen {
int width() {
    InputSystem* s = System();
    return s ? s->screenWidth() : 1920;
}
int height() {
    InputSystem* s = System();
    return s ? s->screenHeight() : 1080;
}
}  // namespace Screen

}  // namespace ws
