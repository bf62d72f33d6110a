/*
 * Collects what the input sources report into a frame and answers the game's reads from it.
 * PollEvents saves the last held state, lets the sources fill next_, swaps it into cur_, then
 * spreads its names into arrays indexed by name number and updates the touch list. Reads turn a
 * name into its number through a small memo and compare held_ with wasHeld_ for presses and
 * releases. Those answers stay the same until the next PollEvents.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.h"

namespace ws {

// Several bindings may drive one axis, and the value furthest from zero wins: 0.4 then -0.7 leaves
// -0.7. On a tie the first one stays.
void InputFrame::SetAxis(std::string_view name, float value) {
    for (size_t i = 0; i < axisCount_; ++i)
        if (axes_[i].first == name) {
            if (std::fabs(value) > std::fabs(axes_[i].second)) axes_[i].second = value;
            return;
        }
    // Slots past the count are left over from earlier frames; assigning into them reuses their
    // text storage.
    if (axisCount_ < axes_.size()) {
        axes_[axisCount_].first.assign(name);
        axes_[axisCount_].second = value;
    } else {
        axes_.emplace_back(std::string(name), value);
    }
    ++axisCount_;
}

void InputFrame::HoldButton(std::string_view name) {
    for (size_t i = 0; i < buttonCount_; ++i)
        if (buttons_[i] == name) return;
    if (buttonCount_ < buttons_.size()) buttons_[buttonCount_].assign(name);
    else buttons_.emplace_back(name);
    ++buttonCount_;
}

// Resets only the counts of axes and buttons and keeps their strings. The addresses of those
// strings are what NameId's memo looks up, so freeing them would cost a full search again.
void InputFrame::Clear() {
    axisCount_ = buttonCount_ = 0;
    keys_.fill(false);
    mouse_.fill(false);
    touches_.clear();
    lifted_.clear();
    pointerSet_ = false;
    pointer_ = {};
    screenWidth_ = screenHeight_ = 0;
}

// A key code outside the table is ignored.
void InputFrame::HoldKey(KeyCode key) {
    size_t i = static_cast<size_t>(key);
    if (i < keys_.size()) keys_[i] = true;
}

void InputFrame::SetPointer(Vector2 position) {
    pointer_ = position;
    pointerSet_ = true;
}

void InputFrame::HoldMouseButton(int button) {
    if (button >= 0 && button < 3) mouse_[static_cast<size_t>(button)] = true;
}

void InputFrame::SetTouch(int fingerId, Vector2 position) {
    for (auto& [id, p] : touches_)
        if (id == fingerId) {
            p = position;
            return;
        }
    touches_.emplace_back(fingerId, position);
}

void InputFrame::LiftTouch(int fingerId, Vector2 position) {
    lifted_.emplace_back(fingerId, position);
}

// A size with either side at zero or below is dropped whole, so PollEvents carries the previous
// size over.
void InputFrame::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
}

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Fire1", "Aim"})
        DefineAxis(a);
    for (const char* b : {"Fire1", "Fire2", "Aim", "Jump", "Crouch", "Reload", "ThrowGrenade",
                          "Melee", "Inventory", "Action", "Quit", "Submit", "Cancel", "SendDog"})
        DefineButton(b);
    // The size reported until a source gives another one.
    cur_.screenWidth_ = 1920;
    cur_.screenHeight_ = 1080;
}

void InputSystem::RemoveSource(InputSource* source) {
    std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
}

void InputSystem::PollEvents() {
    sampleTime_ = engine_.clock().unscaledTime;
    // While the sources report, the last frame reads as both this one and the one before.
    prevKeys_ = cur_.keys_;
    prevMouse_ = cur_.mouse_;
    // Has to come before ReadNamesOfFrame, which clears held_; otherwise presses and releases
    // could not be told.
    wasHeld_ = held_;
    next_.Clear();
    for (auto& s : sources_) s->Poll(next_, sampleTime_);
    // The pointer rests where it was and the screen keeps its size unless told otherwise.
    if (!next_.pointerSet_) next_.pointer_ = cur_.pointer_;
    if (next_.screenWidth_ <= 0) {
        next_.screenWidth_ = cur_.screenWidth_;
        next_.screenHeight_ = cur_.screenHeight_;
    }
    // Swapping rather than copying lets the two frames take turns and keep their storage.
    std::swap(cur_, next_);
    ReadNamesOfFrame();
    UpdateTouches();
}

void InputSystem::ReadNamesOfFrame() {
    std::fill(axis_.begin(), axis_.end(), 0.0f);
    std::fill(held_.begin(), held_.end(), uint8_t{0});
    // The frames keep their names' text in place from frame to frame, so these find their
    // numbers through the memo as the game's reads do.
    for (size_t i = 0; i < cur_.axisCount_; ++i)
        axis_[NameId(cur_.axes_[i].first)] = cur_.axes_[i].second;
    for (size_t i = 0; i < cur_.buttonCount_; ++i) held_[NameId(cur_.buttons_[i])] = 1;
}

// A name's number is its index in names_, and the four arrays below must grow with it so that the
// number is valid in each. Names are never removed here, so a number stays good.
size_t InputSystem::FindOrAddName(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return i;
    names_.emplace_back(name);
    flags_.push_back(0);
    held_.push_back(0);
    wasHeld_.push_back(0);
    axis_.push_back(0.0f);
    return names_.size() - 1;
}

// Finds a name's number by the address of its text, without searching the names. The address picks
// a set of the memo, and the entry used last sits in front. A miss searches by text, moves the
// front entry back and drops the one behind it.
size_t InputSystem::NameId(std::string_view name) const {
    const auto at = reinterpret_cast<uintptr_t>(name.data());
    auto& set = memo_[static_cast<size_t>((static_cast<uint64_t>(at) * 0x9E3779B97F4A7C15ull) >>
                                          (64 - kNameMemoBits))];
    for (size_t way = 0; way < set.size(); ++way) {
        const NameMemo& m = set[way];
        // The same address and length can later hold other text, so the text itself is compared as
        // well.
        if (m.data != name.data() || m.size != name.size() || names_[m.id] != name) continue;
        if (way > 0) std::swap(set[0], set[way]);
        return set[0].id;
    }
    const size_t id = FindOrAddName(name);
    set[1] = set[0];
    set[0] = {name.data(), name.size(), id};
    return id;
}

// Builds this frame's touches from the last ones: known fingers first, in their old order, then
// new ones as Began. An ended touch is shown for one frame and then dropped.
void InputSystem::UpdateTouches() {
    std::vector<Touch> out;
    // Fingers already down keep their order; a finger no longer reported ends here.
    for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        auto it = std::find_if(cur_.touches_.begin(), cur_.touches_.end(),
                               [&](const auto& c) { return c.first == t.fingerId; });
        Touch n = t;
        if (it == cur_.touches_.end()) {
            // The lift position still counts as motion: a finger last at (100, 200) and lifted at
            // (110, 200) ends with a delta of (10, 0). Without a reported lift it ends where it
            // was.
            auto lift = std::find_if(cur_.lifted_.begin(), cur_.lifted_.end(),
                                     [&](const auto& c) { return c.first == t.fingerId; });
            Vector2 last = lift == cur_.lifted_.end() ? t.position : lift->second;
            n.deltaPosition = last - t.position;
            n.position = last;
            n.phase = TouchPhase::Ended;
        } else {
            n.deltaPosition = it->second - t.position;
            n.position = it->second;
            n.phase = n.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        out.push_back(n);
    }
    for (const auto& [id, p] : cur_.touches_) {
        bool known = std::any_of(out.begin(), out.end(), [&, finger = id](const Touch& t) {
            return t.fingerId == finger && t.phase != TouchPhase::Ended;
        });
        if (!known) out.push_back({id, p, {}, TouchPhase::Began});
    }
    touches_ = std::move(out);
}

// Logs a name read as a kind it wasn't defined for, once per name and kind, so that a read made
// every frame doesn't flood the log.
void InputSystem::CheckName(size_t id, uint8_t kind) const {
    if (flags_[id] & kind) return;
    const uint8_t reported = kind == kAxis ? kAxisReported : kButtonReported;
    if (flags_[id] & reported) return;
    flags_[id] |= reported;
    Log::Error(std::string("Input ") + (kind == kAxis ? "axis" : "button") + " '" + names_[id] +
               "' is not set up");
}

float InputSystem::Axis(std::string_view name) const {
    // The number must be taken before any array is indexed, since a name not met before makes the
    // arrays grow.
    const size_t id = NameId(name);
    CheckName(id, kAxis);
    float v = axis_[id];
    // A held button drives the axis of the same name (a trigger held down reads as 1).
    if (held_[id] && std::fabs(v) < 1.0f) v = 1.0f;
    return v;
}

bool InputSystem::Button(std::string_view name) const {
    const size_t id = NameId(name);
    CheckName(id, kButton);
    return held_[id];
}

bool InputSystem::ButtonDown(std::string_view name) const {
    const size_t id = NameId(name);
    CheckName(id, kButton);
    // True only in the frame where the button went from up to held; ButtonUp is the reverse.
    return held_[id] && !wasHeld_[id];
}

bool InputSystem::ButtonUp(std::string_view name) const {
    const size_t id = NameId(name);
    CheckName(id, kButton);
    return !held_[id] && wasHeld_[id];
}

}  // namespace ws
