// Buttons and sliders: interactable state, colour tints and their calls.
#include <cmath>

#include "engine/ui/bindings.h"
#include "platform/ui.h"

namespace ws {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("navigable", &Selectable::navigable)
        .field("firstFocus", &Selectable::firstFocus)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
}

// Three things must hold: the control's own flag, an active object with the component enabled, and
// the canvas groups' combined permission. The groups are asked last, so a control that is off by
// itself never looks them up.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && groupsAbove_.Combined(gameObject()).interactable;
}

// Disabled wins over Pressed. A control made non-interactable while held shows disabledColor with
// pressed_ still set, and is Pressed again if it is allowed back before the release.
Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::Awake() {
    // A graphic assigned to the field wins; only an empty field falls back to one on the same
    // object.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

// A graphic added after the control is found here, once the object is complete.
void Selectable::Start() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    // Without this, a control switched off while held would still count as pressed when it comes
    // back.
    pressed_ = false;
    ApplyTint();
}

// Interactable can change through any canvas group above, so the tint follows every frame.
void Selectable::LateUpdate() { ApplyTint(); }

// Sets the tint outright from state() instead of adjusting the old one, so it can be called at any
// moment and any number of times. Without a target graphic it does nothing.
void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (state()) {
        case State::Normal:
            g->stateTint = normalColor;
            break;
        case State::Pressed:
            g->stateTint = pressedColor;
            break;
        case State::Disabled:
            g->stateTint = disabledColor;
            break;
    }
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    // Only the button is tested, not IsInteractable(): a control that became disabled during the
    // press must still let go of pressed_.
    if (e.button != 0) return;
    pressed_ = false;
    ApplyTint();
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.base<Selectable>().field("onClick", &Button::onClick).operation("Press", &Button::Press);
}

// Clicks and the reflected Press operation both arrive here, so one test guards both. The stored
// bindings run first, in list order, then the listeners.
void Button::Press() {
    if (!IsInteractable()) return;
    // A call may change the list (or load a scene); the clicks of this press are fixed now.
    std::vector<CallBinding> calls = onClick;
    for (const CallBinding& b : calls) ui::InvokeBinding(b, *this, b.argument);
    onClickListeners.Invoke();
}

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .operation("SetValue", &Slider::SetValue);
}

namespace {
float Clamped(const Slider& s, float v) {
    // The two ends may come in either order: with minValue 10 and maxValue 0 the bounds are 0 and
    // 10, and 12 becomes 10. With wholeNumbers a value of 2.5 becomes 3, as std::round takes
    // halves away from zero.
    float lo = std::fmin(s.minValue, s.maxValue), hi = std::fmax(s.minValue, s.maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return s.wholeNumbers ? std::round(v) : v;
}
bool Reversed(int direction) {
    return direction == Slider::RightToLeft || direction == Slider::TopToBottom;
}
int AxisOf(int direction) {
    return direction == Slider::BottomToTop || direction == Slider::TopToBottom ? 1 : 0;
}
}  // namespace

float Slider::normalizedValue() const {
    // Equal ends leave no span to divide by, so such a slider reads as 0.
    if (maxValue == minValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetValue(float v) {
    v = Clamped(*this, v);
    // An unchanged value calls nobody, which also stops a callback that sets the same value again
    // from looping. The visuals are still placed anew, as the range or direction may have changed
    // meanwhile.
    if (v == value) {
        UpdateVisuals();
        return;
    }
    // Stored before the calls go out, so a callback that reads the slider finds the new value.
    value = v;
    UpdateVisuals();
    std::vector<CallBinding> calls = onValueChanged;
    // A binding without an argument receives the slider's value; one with an argument of its own
    // receives that instead.
    for (const CallBinding& b : calls)
        ui::InvokeBinding(b, *this, b.argument.isNone() ? Value(value) : b.argument);
    onValueChangedListeners.Invoke(value);
}

void Slider::Start() {
    Selectable::Start();
    // Assigned directly, not through SetValue, so bringing the starting value into range does not
    // fire the change callbacks.
    value = Clamped(*this, value);
    UpdateVisuals();
}

// Places the fill and handle by anchors, which are fractions of the parent rectangle. For a range
// of 0 to 10 and value 3, n is 0.3: left to right the fill spans 0 to 0.3, right to left it spans
// 0.7 to 1.
void Slider::UpdateVisuals() {
    int axis = AxisOf(direction);
    float n = normalizedValue();
    float at = Reversed(direction) ? 1.0f - n : n;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        Image* img = fill->GetComponent<Image>();
        // A filled image keeps anchors over the whole parent and shows the share through
        // fillAmount, which takes the unreversed n.
        if (img && img->type == Image::Filled) {
            img->fillAmount = n;
        } else if (Reversed(direction)) {
            (axis == 0 ? lo.x : lo.y) = at;
        } else {
            (axis == 0 ? hi.x : hi.y) = at;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        // Both anchors get the same place along the slider's axis, which pins the handle to a
        // point there, while across the axis it stays stretched from 0 to 1.
        Vector2 lo{0, 0}, hi{1, 1};
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

// The reverse of UpdateVisuals: a pointer a quarter of the way across a right-to-left track gives
// t 0.25 and passes on 0.75. A point that cannot be mapped into the track leaves the value alone.
void Slider::SetFromPointer(Vector2 screenPoint) {
    // The track is the rectangle the handle (or the fill) moves in, else the slider's own.
    RectTransform* track = nullptr;
    if (handleRect) track = handleRect->parentRect();
    if (!track && fillRect) track = fillRect->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    Vector2 local;
    if (!track || !track->ScreenToLocal(screenPoint, local)) return;
    Vector2 n = Rect::PointToNormalized(track->rect(), local);
    float t = AxisOf(direction) == 0 ? n.x : n.y;
    SetNormalizedValue(Reversed(direction) ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base class goes first to record the press and tint; the value then jumps to the pointer
    // without waiting for a drag.
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // The value comes from the pointer's present position, not from summed movements, so a skipped
    // event leaves no lasting error.
    if (e.button == 0 && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace ws
