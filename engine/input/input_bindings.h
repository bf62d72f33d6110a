// The bindings table: which key, mouse input or game-controller input drives which virtual
// axis, virtual button or key query, and the settings that shape them (mouse sensitivity,
// the sticks' dead zones and response curve, the touch look). The defaults are
// content/input.json, read by the scene module (engine/scene/input_files.h, which also
// describes the file); Validate() is the one judge of what an entry may say.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace ws {

struct Binding {
    enum class Device { Key, Mouse, Pad };
    enum class Target { Axis, Button, KeyQuery };

    Device device = Device::Key;
    // Key: the key's name as the window reports it ("W", "Space", "Left Shift").
    // Mouse: "left", "right", "middle", "x", "y" or "wheel".
    // Pad: a controller button ("a", "start", "dpup") or axis ("rightx", "lefttrigger").
    std::string input;

    Target target = Target::Axis;
    std::string name;               // the virtual axis or button
    KeyCode key = KeyCode::Escape;  // for a key query

    // A held key or button gives its axis `value`; an analogue input gives its reading
    // times `scale`. A controller axis bound to a button holds it beyond `threshold` (a
    // negative threshold holds it below).
    float value = 1;
    float scale = 1;
    float threshold = 0.5f;
    // A stick's look axis: dead zone, response curve and speed apply, per second.
    bool look = false;

    bool analog() const;  // mouse x/y/wheel and controller axes
};

struct InputBindings {
    std::vector<Binding> bindings;

    float mouseSensitivity = 1;  // the player's setting, times every mouse look binding

    // Sticks: no reading inside the dead zone (of the stick's whole tilt); beyond it the
    // reading rises from 0 as (tilt past the zone)^curve, so fine aim is easy near the centre.
    float lookDeadZone = 0.15f;
    float lookCurve = 2.0f;
    float lookSpeed = 35.0f;  // look units per second at full tilt
    float moveDeadZone = 0.25f;
    float triggerDeadZone = 0.05f;

    // Touch: a drag that starts right of `touchLookFrom` (a fraction of the screen width)
    // and off every control turns the view; its motion in reference pixels (a 1080-high
    // screen) times `touchLookScale` is the look of the frame.
    float touchLookFrom = 0.4f;
    float touchLookScale = 0.03f;
};

// Names the window gives keys and controller inputs, as the table may use them.
bool IsKnownKeyName(std::string_view name);
bool IsPadButtonName(std::string_view name);
bool IsPadAxisName(std::string_view name);
bool IsMouseInputName(std::string_view name);
std::optional<KeyCode> KeyCodeNamed(std::string_view name);
// The virtual axes and buttons the game reads.
bool IsVirtualAxis(std::string_view name);
bool IsVirtualButton(std::string_view name);

// What is wrong with an entry (empty when nothing is), in words for the file's author.
std::string Validate(const Binding& b);
// Settings out of range, or empty.
std::string ValidateSettings(const InputBindings& t);

// A stick's two readings after the dead zone and the curve: the tilt's direction is kept,
// its length is remapped from deadZone..1 to 0..1 and raised to `curve`.
struct Stick {
    float x = 0, y = 0;
};
Stick ShapeStick(Stick raw, float deadZone, float curve);

// A touch drag's look for a frame: screen pixels to look units, the same for a given share
// of the screen's height whatever its resolution.
Vector2 TouchLook(Vector2 deltaPixels, int screenHeight, float scale);

}  // namespace ws
