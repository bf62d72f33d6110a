/*
 * Holds the vocabulary of the bindings table, the checks on its entries and settings, and the
 * maths that shapes stick and touch readings. Validate first tests an entry's input against the
 * names for its device, then its target, with analog() deciding which of value and threshold
 * matters. Both validators stop at the first problem and return it as text, or an empty string if
 * they find none. ShapeStick and TouchLook keep no state and rely on settings within the ranges
 * that ValidateSettings accepts.
 */
#include "engine/input/input_bindings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace ws {
namespace {

// Compares without regard to case. The casts matter because std::tolower is undefined for negative
// char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view n) { return SameName(n, name); });
}

// The names SDL gives the keys a game binds (letters and digits are checked apart).
constexpr std::array<std::string_view, 46> kKeys = {
    "Space",    "Tab",        "Escape",       "Return",    "Backspace",  "Delete",   "Insert",
    "Home",     "End",        "PageUp",       "PageDown",  "Up",         "Down",     "Left",
    "Right",    "Left Shift", "Right Shift",  "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "CapsLock", "F1",         "F2",           "F3",        "F4",         "F5",       "F6",
    "F7",       "F8",         "F9",           "F10",       "F11",        "F12",      "Keypad 0",
    "Keypad 1", "Keypad 2",   "Keypad 3",     "Keypad 4",  "Keypad 5",   "Keypad 6", "Keypad 7",
    "Keypad 8", "Keypad 9",   "Keypad Enter", "`"};
constexpr std::array<std::string_view, 21> kPadButtons = {"a",
                                                          "b",
                                                          "x",
                                                          "y",
                                                          "back",
                                                          "guide",
                                                          "start",
                                                          "leftstick",
                                                          "rightstick",
                                                          "leftshoulder",
                                                          "rightshoulder",
                                                          "dpup",
                                                          "dpdown",
                                                          "dpleft",
                                                          "dpright",
                                                          "misc1",
                                                          "paddle1",
                                                          "paddle2",
                                                          "paddle3",
                                                          "paddle4",
                                                          "touchpad"};
constexpr std::array<std::string_view, 6> kPadAxes = {"leftx",  "lefty",       "rightx",
                                                      "righty", "lefttrigger", "righttrigger"};
// The last three are the ones Binding::analog() treats as readings; the others are buttons.
constexpr std::array<std::string_view, 6> kMouse = {"left", "right", "middle", "x", "y", "wheel"};
// InputSystem's constructor defines these same axis names, and the same buttons as the list below.
// A name added only here would pass Validate but be logged as not set up when the game reads it.
constexpr std::array<std::string_view, 6> kAxes = {"Horizontal", "Vertical", "Mouse X",
                                                   "Mouse Y",    "Fire1",    "Aim"};
// Submit and Cancel press the focused control and leave a panel (the interface's keys).
constexpr std::array<std::string_view, 14> kButtons = {
    "Fire1", "Fire2",  "Aim",    "Jump",   "Crouch", "Reload", "ThrowGrenade",
    "Melee", "Inventory", "Action", "Quit", "Submit", "Cancel", "SendDog"};

// Joins the names for an error message, each in quotes: "left", "right", "middle".
template <size_t N>
std::string List(const std::array<std::string_view, N>& names) {
    std::string s;
    for (std::string_view n : names) s += (s.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    return s;
}

}  // namespace

// Decides how DeviceInput::Poll reads the binding: as a number, or as held or not. Mouse inputs
// are matched in lower case only, while pad axes match in either case.
bool Binding::analog() const {
    if (device == Device::Pad) return IsPadAxisName(input);
    if (device == Device::Mouse) return input == "x" || input == "y" || input == "wheel";
    return false;
}

// Accepts a single letter or digit, or a listed key, in either case. One "Ctrl+" prefix is taken
// off first, so "Ctrl+Q" is judged as "Q". A bare "Ctrl+" is too short to be stripped and fails,
// and so does "Ctrl+Ctrl+Q", since only one prefix goes.
bool IsKnownKeyName(std::string_view name) {
    // A chord with a control key: "Ctrl+Q".
    if (name.size() > 5 && SameName(name.substr(0, 5), "Ctrl+")) name.remove_prefix(5);
    if (name.size() == 1)
        return std::isalnum(static_cast<unsigned char>(name[0])) || OneOf(name, kKeys);
    return OneOf(name, kKeys);
}
bool IsPadButtonName(std::string_view name) { return OneOf(name, kPadButtons); }
bool IsPadAxisName(std::string_view name) { return OneOf(name, kPadAxes); }
bool IsMouseInputName(std::string_view name) { return OneOf(name, kMouse); }

// Matches exact case, unlike the key names above: "escape" gives nothing.
std::optional<KeyCode> KeyCodeNamed(std::string_view name) {
    if (name == "Escape") return KeyCode::Escape;
    if (name == "Q") return KeyCode::Q;
    return std::nullopt;
}

bool IsVirtualAxis(std::string_view name) {
    return std::find(kAxes.begin(), kAxes.end(), name) != kAxes.end();
}
bool IsVirtualButton(std::string_view name) {
    return std::find(kButtons.begin(), kButtons.end(), name) != kButtons.end();
}

// Tests the input before the target, so an entry wrong in both reports only its input.
std::string Validate(const Binding& b) {
    const std::string in = "\"" + b.input + "\"";
    switch (b.device) {
        case Binding::Device::Key:
            if (!IsKnownKeyName(b.input)) return "unknown key " + in;
            break;
        case Binding::Device::Mouse:
            if (!IsMouseInputName(b.input))
                return "unknown mouse input " + in + "; expected one of " + List(kMouse);
            break;
        case Binding::Device::Pad:
            if (!IsPadButtonName(b.input) && !IsPadAxisName(b.input))
                return "unknown controller input " + in + "; expected a button (" +
                       List(kPadButtons) + ") or an axis (" + List(kPadAxes) + ")";
            break;
    }
    const bool analog = b.analog();
    switch (b.target) {
        case Binding::Target::Axis:
            if (!IsVirtualAxis(b.name))
                return "unknown axis \"" + b.name + "\"; expected one of " + List(kAxes);
            // Only held inputs use `value`; an analogue one gives its reading times `scale`, so
            // its value isn't checked.
            if (!analog && (b.value < -1 || b.value > 1)) return "value must lie in -1..1";
            if (b.look && b.device != Binding::Device::Pad)
                return "\"look\" is for controller sticks";
            break;
        case Binding::Target::Button:
            if (!IsVirtualButton(b.name))
                return "unknown button \"" + b.name + "\"; expected one of " + List(kButtons);
            if (analog && b.device == Binding::Device::Mouse)
                return "mouse motion cannot hold a button";
            // A threshold's sign tells Poll which side of it holds the button, and 0 has no side.
            // At 1 or beyond, an unscaled reading in -1..1 could never pass it.
            if (analog && (b.threshold == 0 || std::fabs(b.threshold) >= 1))
                return "threshold must lie in -1..1 and not be 0";
            break;
        case Binding::Target::KeyQuery:
            // The check is on `name`, while DeviceInput::Poll reports `key`, so the two have to
            // agree in the entry.
            if (!KeyCodeNamed(b.name))
                return "unknown key query \"" + b.name + "\"; expected \"Escape\" or \"Q\"";
            if (analog) return "a key query needs a key or a button, not " + in;
            break;
    }
    return {};
}

std::string ValidateSettings(const InputBindings& t) {
    // 1 is excluded because the dead zones are used as a divisor, 1 - deadZone, in ShapeStick and
    // PadAxis.
    auto inUnit = [](float v) { return v >= 0 && v < 1; };
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected too.
    if (!(t.mouseSensitivity > 0)) return "mouse.sensitivity must be above 0";
    if (!inUnit(t.lookDeadZone)) return "gamepad.lookDeadZone must lie in 0..1";
    if (!inUnit(t.moveDeadZone)) return "gamepad.moveDeadZone must lie in 0..1";
    if (!inUnit(t.triggerDeadZone)) return "gamepad.triggerDeadZone must lie in 0..1";
    if (!(t.lookCurve >= 1 && t.lookCurve <= 5)) return "gamepad.lookCurve must lie in 1..5";
    if (!(t.lookSpeed > 0)) return "gamepad.lookSpeed must be above 0";
    if (!inUnit(t.touchLookFrom)) return "touch.lookFrom must lie in 0..1";
    if (!(t.touchLookScale > 0)) return "touch.lookScale must be above 0";
    return {};
}

// Remaps the length of the tilt and scales both halves by the same factor, which keeps the
// direction. With a dead zone of 0.15 and a curve of 2, raw (0.575, 0) gives (0.425 / 0.85)^2 =
// 0.25, so the result is (0.25, 0).
Stick ShapeStick(Stick raw, float deadZone, float curve) {
    // The corners of a stick's range can be longer than 1: (1, 1) has length 1.41 and is capped to
    // a full tilt.
    const float tilt = std::min(1.0f, std::hypot(raw.x, raw.y));
    // The second test matters when the dead zone is 0: a centred stick must leave here, before the
    // division by its length.
    if (tilt <= deadZone || tilt <= 0) return {};
    const float shaped = std::pow((tilt - deadZone) / (1 - deadZone), curve);
    // Divides by the uncapped length, so raw (1, 1) comes out as about (0.71, 0.71), a vector of
    // length 1.
    const float k = shaped / std::hypot(raw.x, raw.y);
    return {raw.x * k, raw.y * k};
}

// Scales the drag to a 1080-high screen first: at a scale of 0.03, 50 pixels on a 540-high screen
// and 100 on a 1080-high one both give 3. An unknown height gives no look.
Vector2 TouchLook(Vector2 deltaPixels, int screenHeight, float scale) {
    if (screenHeight <= 0) return {};
    return deltaPixels * (1080.0f / static_cast<float>(screenHeight) * scale);
}

}  // namespace ws
