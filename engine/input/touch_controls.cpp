#include "engine/input/touch_controls.h"

#include <set>

#include "engine/input/touch_input.h"
#include "engine/ui/event_system.h"
#include "platform/gameobject.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace ws {

void TouchControl::Reflect(TypeBuilder<TouchControl>& t) {
    t.field("button", &TouchControl::button)
        .field("axis", &TouchControl::axis)
        .field("value", &TouchControl::value)
        .field("pressedAlpha", &TouchControl::pressedAlpha)
        .field("toggles", &TouchControl::toggles);
}

void TouchControls::Reflect(TypeBuilder<TouchControls>& t) {
    t.field("layout", &TouchControls::layout).field("playScreen", &TouchControls::playScreen);
}

namespace {

std::vector<TouchControl*> Controls(GameObject* layout) {
    return layout ? layout->GetComponentsInChildren<TouchControl>() : std::vector<TouchControl*>{};
}

// Held controls show brighter, so the thumb sees what it holds.
void Show(TouchControl* c, bool pressed, float& restAlpha) {
    auto* g = c->gameObject()->GetComponent<Graphic>();
    if (!g) return;
    if (restAlpha < 0) restAlpha = g->color.a;
    g->color.a = pressed ? c->pressedAlpha : restAlpha;
}

}  // namespace

TouchControl* TouchControls::ControlAt(Vector2 point) const {
    // Later siblings draw on top, so the last hit is the one the finger sees.
    TouchControl* hit = nullptr;
    for (TouchControl* c : Controls(layout.get())) {
        auto* rect = c->gameObject()->GetComponent<RectTransform>();
        if (c->isActiveAndEnabled() && rect && rect->ContainsScreenPoint(point)) hit = c;
    }
    return hit;
}

void TouchControls::Release() {
    idle_ = false;
    for (TouchControl* c : Controls(layout.get())) {
        c->finger_ = -1;
        Show(c, false, c->restAlpha_);
    }
    lookFingers_.clear();
    if (Engine* e = Engine::current())
        if (auto* t = e->Get<TouchInput>()) t->Clear();
}

void TouchControls::OnDisable() { Release(); }

bool TouchControls::showing() const {
    Engine* engine = Engine::current();
    if (!engine || !TouchInput::Of(*engine).shown()) return false;
    const CanvasGroup* play = playScreen.get();
    return !play || (play->interactable && play->isActiveAndEnabled());
}

void TouchControls::Update() {
    Engine& engine = Engine::Require();
    TouchInput& touch = TouchInput::Of(engine);
    GameObject* root = layout.get();
    if (!root) return;
    const bool show = showing();
    if (root->activeSelf() != show) {
        // What the fingers held is let go with the layout (a held FIRE behind the pause panel).
        if (!show) Release();
        root->SetActive(show);
    }
    if (!show) return;
    // No finger down and nothing held: after one clear there is nothing to read or show.
    if (Input::touchCount() == 0 && lookFingers_.empty()) {
        if (idle_) return;
        bool held = false;
        for (TouchControl* c : Controls(root)) held = held || c->finger_ >= 0;
        if (!held) {
            touch.Clear();
            idle_ = true;
            return;
        }
    }
    idle_ = false;

    const auto* events = engine.Get<EventSystem>();
    const float lookFromX = touch.lookFrom * static_cast<float>(Screen::width());
    Vector2 lookPixels;
    std::set<int> live;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (!ending) live.insert(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            // The level's own interface (pause, dog, its panels) draws over the controls and
            // takes its touches through the event system; bare screen and the layout's own
            // surfaces that are no control (the look pad) turn the view.
            GameObject* ui = events ? events->Raycast(t.position) : nullptr;
            const bool ours = ui && ui->transform()->IsChildOf(root->transform());
            TouchControl* c = !ui || ours ? ControlAt(t.position) : nullptr;
            if (c && c->toggles) {
                c->toggles->SetActive(!c->toggles->activeSelf());
                lookFingers_[t.fingerId] = false;
            } else if (c) {
                c->finger_ = t.fingerId;
            } else {
                lookFingers_[t.fingerId] = (!ui || ours) && t.position.x >= lookFromX;
            }
            continue;
        }
        if (auto it = lookFingers_.find(t.fingerId); it != lookFingers_.end() && it->second)
            lookPixels += t.deltaPosition;
    }
    std::erase_if(lookFingers_, [&](const auto& f) { return !live.contains(f.first); });

    std::set<std::string> buttons;
    std::map<std::string, float> axes;
    for (TouchControl* c : Controls(root)) {
        // A control shut away in its drawer lets go.
        if (c->finger_ >= 0 && (!live.contains(c->finger_) || !c->isActiveAndEnabled()))
            c->finger_ = -1;
        Show(c, c->pressed(), c->restAlpha_);
        if (!c->pressed()) continue;
        if (!c->button.empty()) buttons.insert(c->button);
        if (!c->axis.empty()) axes[c->axis] = c->value;
    }
    touch.Set(std::move(buttons), std::move(axes),
              TouchLook(lookPixels, Screen::height(), touch.lookScale));
}

void RegisterTouchControlTypes() {
    RegisterType<TouchControl>("TouchControl");
    RegisterType<TouchControls>("TouchControls");
}

}  // namespace ws
