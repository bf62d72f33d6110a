// The interface's share of the frame: in phase (2) it turns the mouse pointer and each touch
// of this frame's input into pointer events on the interface (down, up, click, begin-drag,
// drag, end-drag), sent to the topmost target under the pointer.
//
// It also gives keyboards and controllers a focus: the "Horizontal" and "Vertical" axes
// (arrows, WASD, the d-pad, the left stick) move it to the nearest control in that direction
// that takes presses and is not covered, held directions repeat, "Submit" presses it, and a
// slider in focus moves with left and right. The first direction only shows the focus; the
// pointer hides it again. While the cursor is locked to the game's look there is no focus.
#pragma once

#include <map>

#include "engine/core/engine.h"
#include "platform/ui.h"

namespace ws {

class InputSystem;

class EventSystem final : public Subsystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void UiEvents() override;

    // The topmost raycast target under a screen point (what a press there would hit).
    GameObject* Raycast(Vector2 screenPoint) const;
    bool IsPointerOverUi(int pointerId) const;

    float dragThreshold = 10.0f;   // screen pixels a pressed pointer moves before dragging
    double doubleClickTime = 0.3;  // seconds between clicks that count as one double click
    double navRepeatDelay = 0.4;   // a held direction moves again after this
    double navRepeatRate = 0.15;   // and then this often

    // The control in keyboard or controller focus; null while the pointer is in use.
    Selectable* focused() const;
    void SetFocus(Selectable* s);

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        bool eligibleForClick = false;
        bool overUi = false;
        Ref<GameObject> lastClicked;
        double lastClickTime = -1e9;
    };
    void Press(Pointer& p, Vector2 position, double now);
    void Move(Pointer& p, Vector2 position, double now);
    void Release(Pointer& p, Vector2 position, double now);
    void Navigate(const InputSystem& in, double now);
    void MoveFocus(Vector2 direction);

    Ref<Selectable> focus_;
    Vector2 focusAt_;  // where the focus last was, to pick up from when its control goes
    bool focusKnown_ = false;
    bool navigating_ = false;
    Vector2 heldDirection_;
    double nextRepeat_ = 0;

    Engine& engine_;
    Pointer mouse_;
    std::map<int, Pointer> touches_;
};

}  // namespace ws
