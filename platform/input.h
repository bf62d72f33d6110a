// The input the game reads: named virtual axes and buttons, the Escape and Q keys, the
// pointer and touches, the cursor settings and the screen size. Whatever produces it
// (keyboard and mouse, a game controller, on-screen controls, a script, the bot) is the
// engine's business; the game sees one state per frame.
//
// Screen points are pixels from the bottom-left corner of the screen, y up.
#pragma once

#include <string_view>

#include "platform/math.h"

namespace ws {

enum class KeyCode { Escape, Q };
inline constexpr int kKeyCodeCount = 2;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode { None, Locked, Confined };

namespace Input {
// Axes: "Horizontal" and "Vertical" in -1..1, "Mouse X" and "Mouse Y" this frame's look
// displacement, the triggers "Fire1" and "Aim" in 0..1. A held button of the same name
// reads as 1 on its axis.
float GetAxis(std::string_view name);
// Held: every frame while down. Down / Up: only the frame in which the press begins / ends.
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);

Vector2 mousePosition();
// 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

int touchCount();
// The touches of this frame, in the order they began; a touch that ended is reported once
// more with phase Ended. Out of range: a default Touch.
Touch GetTouch(int index);
}  // namespace Input

namespace Cursor {
// Locked: held in the centre and hidden; Confined: kept inside the window.
CursorLockMode lockState();
void SetLockState(CursorLockMode mode);
bool visible();
void SetVisible(bool visible);
}  // namespace Cursor

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace ws
