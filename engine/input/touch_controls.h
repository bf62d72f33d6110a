// On-screen controls for touch screens. A TouchControls root holds the layout (a prefab:
// content/prefabs/TouchControls.json): TouchControl elements that hold a virtual button or
// axis while a finger that went down on them stays down, and the look drag, a finger that
// goes down on the right part of the screen off every control and interface target and
// turns the view as it moves. The layout shows once a touch device is known.
//
// Touches are read as the frame's input in Update and reach the virtual input at the next
// poll, one frame later.
#pragma once

#include <map>
#include <string>

#include "platform/component.h"
#include "platform/reflect.h"

namespace ws {

class TouchControl final : public Component {
public:
    static void Reflect(TypeBuilder<TouchControl>& t);

    std::string button;  // virtual button held while pressed ("Fire1"), or
    std::string axis;    // virtual axis set to `value` while pressed ("Vertical")
    float value = 1;
    float pressedAlpha = 0.75f;  // the graphic's alpha while held

    bool pressed() const { return finger_ >= 0; }

private:
    friend class TouchControls;
    int finger_ = -1;
    float restAlpha_ = -1;
};

class TouchControls final : public Component {
public:
    static void Reflect(TypeBuilder<TouchControls>& t);

    Ref<GameObject> layout;  // shown and hidden; its TouchControl elements are the controls

    void Update() override;
    void OnDisable() override;

private:
    void Release();
    TouchControl* ControlAt(Vector2 point) const;

    std::map<int, bool> lookFingers_;  // finger -> turns the view
    bool idle_ = false;                // no finger down and nothing held since the last clear
};

void RegisterTouchControlTypes();

}  // namespace ws
