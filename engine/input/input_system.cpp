#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace ws {

void InputFrame::SetAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end())
        axes_.emplace(std::string(name), value);
    else if (std::fabs(value) > std::fabs(it->second))
        it->second = value;
}

void InputFrame::HoldButton(std::string_view name) {
    if (!buttons_.contains(name)) buttons_.emplace(name);
}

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

void InputFrame::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
}

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Fire1", "Aim"})
        axisNames_.insert(a);
    for (const char* b : {"Fire1", "Fire2", "Aim", "Jump", "Crouch", "Reload", "ThrowGrenade",
                          "Melee", "Inventory", "Action", "Quit", "Submit", "Cancel", "SendDog"})
        buttonNames_.insert(b);
    cur_.screenWidth_ = 1920;
    cur_.screenHeight_ = 1080;
    prev_ = cur_;
}

void InputSystem::RemoveSource(InputSource* source) {
    std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
}

void InputSystem::PollEvents() {
    sampleTime_ = engine_.clock().unscaledTime;
    prev_ = cur_;
    InputFrame next;
    for (auto& s : sources_) s->Poll(next, sampleTime_);
    // The pointer rests where it was and the screen keeps its size unless told otherwise.
    if (!next.pointerSet_) next.pointer_ = prev_.pointer_;
    if (next.screenWidth_ <= 0) {
        next.screenWidth_ = prev_.screenWidth_;
        next.screenHeight_ = prev_.screenHeight_;
    }
    cur_ = std::move(next);
    UpdateTouches();
}

void InputSystem::UpdateTouches() {
    std::vector<Touch> out;
    // Fingers already down keep their order; a finger no longer reported ends here.
    for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        auto it = std::find_if(cur_.touches_.begin(), cur_.touches_.end(),
                               [&](const auto& c) { return c.first == t.fingerId; });
        Touch n = t;
        if (it == cur_.touches_.end()) {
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

void InputSystem::CheckName(const std::set<std::string, std::less<>>& names, std::string_view name,
                            const char* what) const {
    if (names.contains(name)) return;
    std::string key = std::string(what) + ":" + std::string(name);
    if (reported_.contains(key)) return;
    reported_.insert(key);
    Log::Error(std::string("Input ") + what + " '" + std::string(name) + "' is not set up");
}

float InputSystem::Axis(std::string_view name) const {
    CheckName(axisNames_, name, "axis");
    float v = 0;
    if (auto it = cur_.axes_.find(name); it != cur_.axes_.end()) v = it->second;
    // A held button drives the axis of the same name (a trigger held down reads as 1).
    if (cur_.buttons_.contains(name) && std::fabs(v) < 1.0f) v = 1.0f;
    return v;
}

bool InputSystem::Button(std::string_view name) const {
    CheckName(buttonNames_, name, "button");
    return cur_.buttons_.contains(name);
}

bool InputSystem::ButtonDown(std::string_view name) const {
    CheckName(buttonNames_, name, "button");
    return cur_.buttons_.contains(name) && !prev_.buttons_.contains(name);
}

bool InputSystem::ButtonUp(std::string_view name) const {
    CheckName(buttonNames_, name, "button");
    return !cur_.buttons_.contains(name) && prev_.buttons_.contains(name);
}

}  // namespace ws
