// ws::Input, ws::Cursor and ws::Screen: forward to the current engine's InputSystem. An
// engine without one (a test of another module) reads as no input on a 1920x1080 screen.
#include "engine/input/input_system.h"

namespace ws {
namespace {
InputSystem* System() {
    Engine* e = Engine::current();
    return e ? e->Get<InputSystem>() : nullptr;
}
}  // namespace

namespace Input {
float GetAxis(std::string_view name) {
    InputSystem* s = System();
    return s ? s->Axis(name) : 0.0f;
}
bool GetButton(std::string_view name) {
    InputSystem* s = System();
    return s && s->Button(name);
}
bool GetButtonDown(std::string_view name) {
    InputSystem* s = System();
    return s && s->ButtonDown(name);
}
bool GetButtonUp(std::string_view name) {
    InputSystem* s = System();
    return s && s->ButtonUp(name);
}
bool GetKey(KeyCode key) {
    InputSystem* s = System();
    return s && s->Key(key);
}
bool GetKeyDown(KeyCode key) {
    InputSystem* s = System();
    return s && s->KeyDown(key);
}
bool GetKeyUp(KeyCode key) {
    InputSystem* s = System();
    return s && s->KeyUp(key);
}
Vector2 mousePosition() {
    InputSystem* s = System();
    return s ? s->pointer() : Vector2{};
}
bool GetMouseButton(int button) {
    InputSystem* s = System();
    return s && s->MouseButton(button);
}
bool GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return s && s->MouseButtonDown(button);
}
bool GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return s && s->MouseButtonUp(button);
}
int touchCount() {
    InputSystem* s = System();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch GetTouch(int index) {
    InputSystem* s = System();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[static_cast<size_t>(index)];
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
