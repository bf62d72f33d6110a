// The interface's share of the frame: in phase (2) it turns the mouse pointer and each touch
// of this frame's input into pointer events on the interface (down, up, click, begin-drag,
// drag, end-drag), sent to the topmost target under the pointer.
#pragma once

#include <map>

#include "engine/core/engine.h"
#include "platform/ui.h"

namespace ws {

class EventSystem final : public Subsystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void UiEvents() override;

    // The topmost raycast target under a screen point (what a press there would hit).
    GameObject* Raycast(Vector2 screenPoint) const;
    bool IsPointerOverUi(int pointerId) const;

    float dragThreshold = 10.0f;   // screen pixels a pressed pointer moves before dragging
    double doubleClickTime = 0.3;  // seconds between clicks that count as one double click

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

    Engine& engine_;
    Pointer mouse_;
    std::map<int, Pointer> touches_;
};

}  // namespace ws
