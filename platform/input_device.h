// The kind of device the player is using, so the interface can show the control to press:
// keyboard and mouse, a game controller, or the touch screen. The last one used wins; a
// game that starts with on-screen controls asked for counts as touch from the start.
#pragma once

namespace ws {

enum class InputDevice { MouseKeys, Gamepad, Touch };

namespace Input {
InputDevice deviceInUse();
}  // namespace Input

}  // namespace ws
