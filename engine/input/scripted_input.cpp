/*
 * Turns calls such as HoldButton or DragTouch into timed actions and plays them back frame by
 * frame. The calls only queue work through Add; nothing is held until Poll finds an action due and
 * hands it to Apply, which changes the held state. Poll then advances running drags and reports
 * the whole held state again, because a frame treats whatever is not reported as released. A
 * release that meets its own press within one poll goes to deferred_ and is played at the start of
 * the next.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cmath>

namespace ws {
namespace {
bool IsNext(double at) { return std::isinf(at) && at < 0; }
}  // namespace

// Callers put 0 or a span in `a.at`, so a start and its end share one `at` and stay the same
// distance apart even when that time is not known yet.
void ScriptedInput::Add(Action a, double at) {
    // `a.at` holds an offset from `at` (a span's end) on the way in.
    double offset = a.at;
    // Only the start of an endless hold is queued, so finished() can be true while the button or
    // key is still held.
    if (std::isinf(offset) && offset > 0) return;  // "forever" never ends
    // The number settles ties in the heap: a press and release both timed 1.0 play in the order
    // they were added, press first.
    a.seq = ++seq_;
    // The offset cannot be added to minus infinity without being lost, so it is kept until Poll
    // supplies the frame's time.
    if (IsNext(at)) {
        a.fromNext = true;
        a.at = offset;
        fromNext_.push_back(std::move(a));
        return;
    }
    a.at = at + offset;
    actions_.push_back(std::move(a));
    std::push_heap(actions_.begin(), actions_.end(), Later);
}

// The end is a set to 0, which Apply takes as a release; it clears the axis by name, whatever
// value it has by then.
void ScriptedInput::SetAxis(std::string axis, float value, double at, double span) {
    Action a{.kind = Kind::Axis, .name = axis, .value = value};
    Add(a, at);
    Action end{.at = span, .kind = Kind::Axis, .name = std::move(axis), .value = 0};
    Add(std::move(end), at);
}

void ScriptedInput::HoldButton(std::string button, double at, double span) {
    Add({.kind = Kind::ButtonDown, .name = button}, at);
    Add({.at = span, .kind = Kind::ButtonUp, .name = std::move(button)}, at);
}

void ScriptedInput::ReleaseButton(std::string button, double at) {
    Add({.kind = Kind::ButtonUp, .name = std::move(button)}, at);
}

// With a span of 0 both actions fall due in the same poll, and Apply holds the release back, which
// gives the one held frame.
void ScriptedInput::PressButton(std::string button, double at) {
    HoldButton(std::move(button), at, 0);
}

void ScriptedInput::HoldKey(KeyCode key, double at, double span) {
    Add({.kind = Kind::KeyDown, .index = static_cast<int>(key)}, at);
    Add({.at = span, .kind = Kind::KeyUp, .index = static_cast<int>(key)}, at);
}

void ScriptedInput::ReleaseKey(KeyCode key, double at) {
    Add({.kind = Kind::KeyUp, .index = static_cast<int>(key)}, at);
}

void ScriptedInput::PressKey(KeyCode key, double at) { HoldKey(key, at, 0); }

void ScriptedInput::MovePointer(Vector2 to, double at) {
    Add({.kind = Kind::PointerMove, .point = to}, at);
}

void ScriptedInput::PointerDown(Vector2 point, double at, int button) {
    Add({.kind = Kind::MouseDown, .index = button, .point = point}, at);
}

void ScriptedInput::PointerUp(Vector2 point, double at, int button) {
    Add({.kind = Kind::MouseUp, .index = button, .point = point}, at);
}

void ScriptedInput::Click(Vector2 point, double at, int button) {
    PointerDown(point, at, button);
    PointerUp(point, at, button);
}

// The motion carries finger -1 to steer the pointer; the release names `to` itself, so the drag
// ends there even if no frame falls exactly on its end.
void ScriptedInput::DragPointer(Vector2 from, Vector2 to, double at, double span, int button) {
    PointerDown(from, at, button);
    Add({.kind = Kind::Motion, .index = -1, .point = from, .to = to, .span = span}, at);
    Add({.at = span, .kind = Kind::MouseUp, .index = button, .point = to}, at);
}

void ScriptedInput::TouchDown(int finger, Vector2 point, double at) {
    Add({.kind = Kind::TouchDown, .index = finger, .point = point}, at);
}

void ScriptedInput::TouchMove(int finger, Vector2 point, double at) {
    Add({.kind = Kind::TouchMove, .index = finger, .point = point}, at);
}

void ScriptedInput::TouchUp(int finger, double at) {
    Add({.kind = Kind::TouchUp, .index = finger}, at);
}

void ScriptedInput::DragTouch(int finger, Vector2 from, Vector2 to, double at, double span) {
    TouchDown(finger, from, at);
    Add({.kind = Kind::Motion, .index = finger, .point = from, .to = to, .span = span}, at);
    // The lift reports the finger's last stored point, and actions run before motions in a poll,
    // so the finger must be put on `to` before TouchUp.
    Add({.at = span, .kind = Kind::TouchMove, .index = finger, .point = to}, at);
    Add({.at = span, .kind = Kind::TouchUp, .index = finger}, at);
}

void ScriptedInput::SetScreenSize(int width, int height, double at) {
    Add({.kind = Kind::Screen, .index = width, .extra = height}, at);
}

void ScriptedInput::Apply(const Action& a) {
    auto key = [&] { return static_cast<size_t>(a.index); };
    // Checked before key() is used as an array index; a key or button out of range changes no held
    // state.
    bool keyOk = a.index >= 0 && a.index < kKeyCodeCount;
    bool mouseOk = a.index >= 0 && a.index < 3;
    switch (a.kind) {
        case Kind::Axis:
            if (a.value != 0) {
                axes_[a.name] = a.value;
                axisSetNow_.insert(a.name);
            } else if (axisSetNow_.contains(a.name)) {
                deferred_.push_back(a);
            } else if (auto it = axes_.find(a.name); it != axes_.end()) {
                axes_.erase(it);
            }
            break;
        case Kind::ButtonDown:
            buttons_.insert(a.name);
            downNow_.insert(a.name);
            break;
        case Kind::ButtonUp:
            if (downNow_.contains(a.name))
                deferred_.push_back(a);
            else if (auto it = buttons_.find(a.name); it != buttons_.end())
                buttons_.erase(it);
            break;
        case Kind::KeyDown:
            if (keyOk) keys_[key()] = keyDownNow_[key()] = true;
            break;
        case Kind::KeyUp:
            if (!keyOk) break;
            if (keyDownNow_[key()])
                deferred_.push_back(a);
            else
                keys_[key()] = false;
            break;
        case Kind::PointerMove:
            pointer_ = a.point;
            pointerSet_ = true;
            break;
        case Kind::MouseDown:
            pointer_ = a.point;
            pointerSet_ = true;
            if (mouseOk) mouse_[key()] = mouseDownNow_[key()] = true;
            break;
        case Kind::MouseUp:
            // The pointer moves even when the release is deferred, and moves here again when it is
            // replayed.
            pointer_ = a.point;
            pointerSet_ = true;
            if (!mouseOk) break;
            if (mouseDownNow_[key()])
                deferred_.push_back(a);
            else
                mouse_[key()] = false;
            break;
        case Kind::TouchDown: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const auto& t) { return t.first == a.index; });
            // A finger already down is moved rather than added twice, so each finger has one
            // entry.
            if (it == touches_.end())
                touches_.emplace_back(a.index, a.point);
            else
                it->second = a.point;
            touchDownNow_.insert(a.index);
            break;
        }
        case Kind::TouchMove:
            for (auto& t : touches_)
                if (t.first == a.index) t.second = a.point;
            break;
        case Kind::TouchUp:
            if (touchDownNow_.contains(a.index)) {
                deferred_.push_back(a);
                break;
            }
            // The point is copied before the entry is erased; lifting a finger that is not down
            // reports nothing.
            for (const auto& t : touches_)
                if (t.first == a.index) lifted_.push_back(t);
            std::erase_if(touches_, [&](const auto& t) { return t.first == a.index; });
            break;
        case Kind::Screen:
            screenWidth_ = a.index;
            screenHeight_ = a.extra;
            break;
        case Kind::Motion:
            // By now `a.at` is a real time, so the end can be worked out even for a drag queued
            // with kNext.
            motions_.push_back({a.at, a.at + a.span, a.index, a.point, a.to});
            break;
    }
}

void ScriptedInput::Poll(InputFrame& frame, double now) {
    // A hold queued with kNext and a span of 2, polled at 10, goes down at 10 and up at 12; the
    // press is already due in this same poll.
    for (Action& a : fromNext_) {
        a.at += now;
        a.fromNext = false;
        actions_.push_back(std::move(a));
        std::push_heap(actions_.begin(), actions_.end(), Later);
    }
    fromNext_.clear();
    downNow_.clear();
    axisSetNow_.clear();
    keyDownNow_ = {};
    mouseDownNow_ = {};
    touchDownNow_.clear();
    lifted_.clear();

    // Releases held back from the last frame go first; nothing is down "now" yet, so they
    // apply for good.
    std::vector<Action> late = std::move(deferred_);
    deferred_.clear();
    for (const Action& a : late) Apply(a);

    while (!actions_.empty() && actions_.front().at <= now) {
        // pop_heap moves the earliest action to the back, where it can be moved out.
        std::pop_heap(actions_.begin(), actions_.end(), Later);
        Action a = std::move(actions_.back());
        actions_.pop_back();
        Apply(a);
    }

    for (const Motion& m : motions_) {
        if (m.start > now) continue;
        // A drag from time 1 to 3 seen at 1.5 is a quarter of the way; a span of 0 goes straight
        // to the end instead of dividing by zero.
        float t = m.end > m.start ? static_cast<float>((now - m.start) / (m.end - m.start)) : 1.0f;
        Vector2 p = Vector2::Lerp(m.from, m.to, t);
        if (m.finger < 0) {
            pointer_ = p;
            pointerSet_ = true;
        } else {
            for (auto& tp : touches_)
                if (tp.first == m.finger) tp.second = p;
        }
    }
    // Dropped only after being applied, so even a drag shorter than a frame places its pointer or
    // finger once.
    std::erase_if(motions_, [now](const Motion& m) { return now >= m.end; });

    for (const auto& [name, v] : axes_) frame.SetAxis(name, v);
    for (const auto& b : buttons_) frame.HoldButton(b);
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (keys_[static_cast<size_t>(k)]) frame.HoldKey(static_cast<KeyCode>(k));
    for (int b = 0; b < 3; ++b)
        if (mouse_[static_cast<size_t>(b)]) frame.HoldMouseButton(b);
    // Until the script places the pointer nothing is reported, which leaves another source's
    // position alone; the screen size below works the same way.
    if (pointerSet_) frame.SetPointer(pointer_);
    for (const auto& [id, p] : touches_) frame.SetTouch(id, p);
    for (const auto& [id, p] : lifted_) frame.LiftTouch(id, p);
    if (screenWidth_ > 0) frame.SetScreenSize(screenWidth_, screenHeight_);
}

}  // namespace ws
