// On-screen controls for touch screens. A TouchControls root holds the layout (a prefab:
// content/prefabs/TouchControls.json): TouchControl elements that hold a virtual button or
// axis while a finger that went down on them stays down, or that open and shut a drawer of
// further controls; and the look drag, a finger that goes down on free screen (or on a part
// of the layout that is no control, the look pad) and turns the view as it moves. The
// layout shows once a finger of a real touch screen is seen (or from the start, --touch),
// never for the touches of a script or the bot, and only while the play screen takes
// touches: any panel over it (pause, results, menus) hides the controls.
//
// Touches are read as the frame's input in Update and reach the virtual input at the next
// poll, one frame later.
#pragma once

#include <map>
#include <string>

#include "platform/component.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ws {

class TouchControl final : public Component {
public:
    static void Reflect(TypeBuilder<TouchControl>& t);

    std::string button;  // virtual button held while pressed ("Fire1"), or
    std::string axis;    // virtual axis set to `value` while pressed ("Vertical")
    float value = 1;
    float pressedAlpha = 0.75f;  // the graphic's alpha while held
    Ref<GameObject> toggles;     // a drawer: each press opens it when shut, shuts it when open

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
    Ref<CanvasGroup> playScreen;  // the controls show only while it takes touches; unset: always

    void Update() override;
    void OnDisable() override;

    // Whether the layout is up this frame.
    bool showing() const;

private:
    void Release();
    TouchControl* ControlAt(Vector2 point) const;

    std::map<int, bool> lookFingers_;  // finger -> turns the view
    bool idle_ = false;                // no finger down and nothing held since the last clear
};

void RegisterTouchControlTypes();

}  // namespace ws
