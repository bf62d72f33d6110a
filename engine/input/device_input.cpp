/*
 * Records window events as the state of keys, mouse, pads and fingers, and turns that state into
 * an InputFrame at each poll. Feed updates held names, sums mouse motion and wheel, and tracks
 * fingers. Poll runs the bindings table over the result, writes axes, buttons, key queries and
 * touches to the frame, then marks what it reported as seen and zeroes the sums. Names are
 * compared as exact text, so the table's inputs and the incoming key names both pass through Lower
 * first.
 */
#include "engine/input/device_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ws {
namespace {

// A stick or trigger this far out is the player's hand, not drift.
constexpr float kDeliberateAxis = 0.5f;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A key, or a chord such as "ctrl+q": every part held, "ctrl" being either control key.
template <typename Held>
bool ChordHeld(const Held& keys, const std::string& name) {
    size_t start = 0;
    for (;;) {
        // The search starts one past the part's first character, so a plus sign can itself be a
        // key: "ctrl++" splits into "ctrl" and "+".
        const size_t plus = name.find('+', start + 1);
        const std::string part =
            name.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const bool down =
            part == "ctrl" ? keys.Has("left ctrl") || keys.Has("right ctrl") : keys.Has(part);
        if (!down) return false;
        if (plus == std::string::npos) return true;
        start = plus + 1;
    }
}

const char* kMouseNames[3] = {"left", "right", "middle"};

// The other half of a stick: "leftx" pairs with "lefty".
std::string StickPartner(const std::string& axis) {
    // A trigger such as "lefttrigger" ends in neither x nor y, and the pad button "x" is too
    // short; both get an empty partner, which PadAxis takes to mean no stick.
    if (axis.size() < 2 || (axis.back() != 'x' && axis.back() != 'y')) return {};
    if (axis.rfind("left", 0) != 0 && axis.rfind("right", 0) != 0) return {};
    std::string p = axis;
    p.back() = axis.back() == 'x' ? 'y' : 'x';
    return p;
}

}  // namespace

// A new press before the next poll cancels a pending late release, so the name simply stays held.
void DeviceInput::Held::Down(const std::string& n) {
    held_.insert(n);
    late_.erase(n);
}

// A name that a poll has seen is let go at once. An unseen one goes to late_ and stays held until
// AfterPoll, so a press and release between two polls reads as held in the next poll and as up in
// the one after. A release of a name that isn't held, as after ReleaseAll, does nothing.
void DeviceInput::Held::Up(const std::string& n) {
    if (!held_.contains(n)) return;
    if (seen_.contains(n)) {
        held_.erase(n);
        seen_.erase(n);
    } else {
        late_.insert(n);
    }
}

// Must run after the poll has read the names, since dropping the late ones earlier would lose the
// tap they stand for.
void DeviceInput::Held::AfterPoll() {
    seen_.insert(held_.begin(), held_.end());
    for (const std::string& n : late_) {
        held_.erase(n);
        seen_.erase(n);
    }
    late_.clear();
}

DeviceInput::DeviceInput(InputBindings bindings) : table_(std::move(bindings)) {
    for (Binding& b : table_.bindings) b.input = Lower(b.input);
}

void DeviceInput::ReleaseAll() {
    keys_.Clear();
    mouse_.Clear();
    // The pads stay connected; their axes read 0 until the next axis event arrives.
    for (auto& [id, pad] : pads_) {
        pad.buttons.Clear();
        pad.axes.clear();
    }
}

void DeviceInput::Feed(const WindowEvent& e) {
    switch (e.type) {
        case WindowEvent::KeyDown:
            lastDevice_ = InputDevice::MouseKeys;
            // Repeats are skipped, so a key cleared by ReleaseAll stays up until it is pressed
            // afresh.
            if (!e.repeat) keys_.Down(Lower(e.key));
            break;
        case WindowEvent::KeyUp:
            keys_.Up(Lower(e.key));
            break;
        case WindowEvent::FocusLost:
            ReleaseAll();  // keys let go elsewhere never come back up here
            break;
        case WindowEvent::Resized:
            screenWidth_ = e.width;
            screenHeight_ = e.height;
            break;
        // Motion alone doesn't change lastDevice_; a click does.
        case WindowEvent::MouseMotion:
            pointer_ = e.position;
            pointerSet_ = true;
            mouseMotion_ += e.delta;
            break;
        case WindowEvent::MouseButtonDown:
        case WindowEvent::MouseButtonUp:
            pointer_ = e.position;
            pointerSet_ = true;
            lastDevice_ = InputDevice::MouseKeys;
            // Buttons beyond the three named ones still move the pointer and count as use, but are
            // not recorded; the check also keeps the index within kMouseNames.
            if (e.button < 0 || e.button > 2) break;
            if (e.type == WindowEvent::MouseButtonDown)
                mouse_.Down(kMouseNames[e.button]);
            else
                mouse_.Up(kMouseNames[e.button]);
            break;
        case WindowEvent::MouseWheel:
            wheel_ += e.delta.y;
            break;
        case WindowEvent::FingerDown:
            touchSeen_ = true;
            lastDevice_ = InputDevice::Touch;
            fingers_[e.id] = Finger{e.position};
            break;
        case WindowEvent::FingerMotion:
            if (auto it = fingers_.find(e.id); it != fingers_.end()) it->second.at = e.position;
            break;
        case WindowEvent::FingerUp:
            if (auto it = fingers_.find(e.id); it != fingers_.end()) {
                it->second.at = e.position;
                // A finger already reported can be lifted in the next poll. One that no poll has
                // seen must first be reported as down, so it stays in fingers_ with `up` set and
                // Poll moves it to lifted_ afterwards.
                if (it->second.seen) {
                    lifted_.emplace_back(e.id, e.position);
                    fingers_.erase(it);
                } else {
                    it->second.up = true;
                }
            }
            break;
        case WindowEvent::ControllerAdded:
            // try_emplace leaves the state of a pad that is already known untouched.
            pads_.try_emplace(e.id);
            break;
        case WindowEvent::ControllerRemoved:
            pads_.erase(e.id);
            break;
        case WindowEvent::ControllerButtonDown:
            lastDevice_ = InputDevice::Gamepad;
            // Indexing creates the pad if no added event came first; a button release, below,
            // never creates one.
            pads_[e.id].buttons.Down(Lower(e.key));
            break;
        case WindowEvent::ControllerButtonUp:
            if (auto it = pads_.find(e.id); it != pads_.end()) it->second.buttons.Up(Lower(e.key));
            break;
        case WindowEvent::ControllerAxis:
            if (std::fabs(e.value) > kDeliberateAxis) lastDevice_ = InputDevice::Gamepad;
            pads_[e.id].axes[Lower(e.key)] = e.value;
            break;
        default:
            break;
    }
}

// Reads one axis on every connected pad and keeps the reading furthest from zero, so two pads
// don't add up. Without any pad the result is 0.
float DeviceInput::PadAxis(const Binding& b, double dt) const {
    float best = 0;
    const bool trigger = b.input.find("trigger") != std::string::npos;
    const std::string partner = StickPartner(b.input);
    for (const auto& [id, pad] : pads_) {
        auto read = [&axes = pad.axes](const std::string& axis) {
            auto it = axes.find(axis);
            return it == axes.end() ? 0.0f : it->second;
        };
        float v = read(b.input);
        if (trigger) {
            // Rescaled so that the reading starts from 0 at the edge of the dead zone: with a zone
            // of 0.05, a raw 0.525 gives 0.475 / 0.95 = 0.5.
            v = v <= table_.triggerDeadZone
                    ? 0.0f
                    : (v - table_.triggerDeadZone) / (1 - table_.triggerDeadZone);
        } else if (!partner.empty()) {
            const bool isX = b.input.back() == 'x';
            // The dead zone applies to the tilt of the whole stick, so both halves are shaped
            // together and only the bound half is kept. Shaping one half alone would make
            // diagonals snap to an axis.
            Stick raw = isX ? Stick{v, read(partner)} : Stick{read(partner), v};
            Stick s = b.look ? ShapeStick(raw, table_.lookDeadZone, table_.lookCurve)
                             : ShapeStick(raw, table_.moveDeadZone, 1.0f);
            v = isX ? s.x : s.y;
        }
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    best *= b.scale;
    // A stick's look is a speed; the game wants this frame's displacement.
    if (b.look) best *= table_.lookSpeed * static_cast<float>(dt);
    return best;
}

bool DeviceInput::PadButton(const std::string& name) const {
    return std::any_of(pads_.begin(), pads_.end(),
                       [&](const auto& p) { return p.second.buttons.Has(name); });
}

void DeviceInput::Poll(InputFrame& frame, double now) {
    // The first poll has no earlier time and gets 0, so a look stick adds nothing then. A long gap
    // counts as at most 0.1 s, which keeps a stall from swinging the view: at a lookSpeed of 35,
    // full tilt gives at most 3.5 units before scale.
    const double dt = lastPoll_ < 0 ? 0.0 : std::clamp(now - lastPoll_, 0.0, 0.1);
    lastPoll_ = now;

    for (const Binding& b : table_.bindings) {
        bool held = false;
        float reading = 0;
        const bool analog = b.analog();
        switch (b.device) {
            case Binding::Device::Key:
                held = ChordHeld(keys_, b.input);
                break;
            case Binding::Device::Mouse:
                if (b.input == "x" || b.input == "y") {
                    float d = b.input == "x" ? mouseMotion_.x : mouseMotion_.y;
                    // Mouse motion is already a displacement since the last poll, so unlike a look
                    // stick it is not multiplied by dt.
                    reading = mouseLook ? d * b.scale * table_.mouseSensitivity : 0.0f;
                } else if (b.input == "wheel") {
                    reading = wheel_ * b.scale;
                } else {
                    held = mouse_.Has(b.input);
                }
                break;
            case Binding::Device::Pad:
                if (analog)
                    reading = PadAxis(b, dt);
                else
                    held = PadButton(b.input);
                break;
        }
        if (analog) {
            if (b.target == Binding::Target::Axis && reading != 0) frame.SetAxis(b.name, reading);
            // The sign of the threshold picks the side: 0.5 holds the button above 0.5, -0.5 holds
            // it below -0.5. The reading compared here already includes the binding's scale.
            if (b.target == Binding::Target::Button &&
                (b.threshold > 0 ? reading > b.threshold : reading < b.threshold))
                frame.HoldButton(b.name);
            continue;
        }
        if (!held) continue;
        switch (b.target) {
            case Binding::Target::Axis:
                frame.SetAxis(b.name, b.value);
                break;
            case Binding::Target::Button:
                frame.HoldButton(b.name);
                break;
            case Binding::Target::KeyQuery:
                frame.HoldKey(b.key);
                break;
        }
    }
    // Raw mouse buttons are reported whether or not a binding uses them.
    for (int i = 0; i < 3; ++i)
        if (mouse_.Has(kMouseNames[i])) frame.HoldMouseButton(i);
    if (pointerSet_) frame.SetPointer(pointer_);
    for (auto& [id, f] : fingers_) frame.SetTouch(id, f.at);
    for (const auto& [id, at] : lifted_) frame.LiftTouch(id, at);
    if (screenWidth_ > 0) frame.SetScreenSize(screenWidth_, screenHeight_);

    // What this poll reported is now seen; quick taps let go.
    lifted_.clear();
    // Runs after lifted_ was reported and cleared, so the lifts added here wait for the next poll,
    // one poll after their finger was shown as down.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        it->second.seen = true;
        if (it->second.up) {
            lifted_.emplace_back(it->first, it->second.at);
            it = fingers_.erase(it);
        } else {
            ++it;
        }
    }
    keys_.AfterPoll();
    mouse_.AfterPoll();
    for (auto& [id, pad] : pads_) pad.buttons.AfterPoll();
    // Cleared even when mouseLook is off, so motion made with a free cursor doesn't jump the view
    // once it is locked.
    mouseMotion_ = {};
    wheel_ = 0;
}

}  // namespace ws
