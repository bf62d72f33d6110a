/*
 * Moves a touch pad with the finger and leans `cube` towards the finger's side of the screen.
 * OnPointerDown records the grab point, OnDrag uses it as the pivot, and release or disabling both
 * end in Rest, so a press has to come before the drag it belongs to.
 */
#include "game/player/TouchHold.h"

#include <algorithm>
#include <string>

#include "platform/input.h"
#include "platform/log.h"

void TouchHold::Reflect(ws::TypeBuilder<TouchHold>& t) {
    t.field("cube", &TouchHold::cube)
        .field("rectReference", &TouchHold::rectReference)
        .field("normalizedPoint", &TouchHold::normalizedPoint)
        .field("normalizedPointScreen", &TouchHold::normalizedPointScreen)
        .field("relMousePosition", &TouchHold::relMousePosition)
        .field("relX", &TouchHold::relX);
}

void TouchHold::OnPointerDown(const ws::PointerEventData& e) {
    auto* rect = GetComponent<ws::RectTransform>();
    if (!rect) return;
    ws::Vector2 local;
    if (!rect->ScreenToLocal(e.position, local)) return;
    // The press is negated here and mirrored back on the next line. With a centred pad 100 wide, a
    // press at x = 30 becomes -30, which normalizes to 0.2, and 1 - 0.2 gives the true 0.8.
    normalizedPoint = ws::Rect::PointToNormalized(rect->rect(), -local);
    normalizedPointScreen = {1 - normalizedPoint.x, 1 - normalizedPoint.y};
}

void TouchHold::OnDrag(const ws::PointerEventData& e) {
    if (auto* rect = GetComponent<ws::RectTransform>()) {
        // The pivot is set first, so that SetPosition then puts the grabbed point under the
        // finger.
        rect->pivot = normalizedPointScreen;
        rect->SetPosition(e.position);
    }
    const int width = ws::Screen::width();
    const float x = std::clamp(e.position.x, 0.0f, static_cast<float>(width));
    const float half = static_cast<float>(width / 2);
    // Left of the middle counts as negative: on a width of 800, x = 300 gives -300, which the
    // clamp below cuts to -0.12.
    relMousePosition = x == half ? 0 : x < half ? -x : x;
    ws::Log::Info(std::to_string(relMousePosition));
    relX = std::clamp(relMousePosition, -kLean, kLean);
    if (ws::Transform* c = cube.get()) {
        ws::Vector3 p = c->localPosition();
        c->SetLocalPosition({relX, p.y, p.z});
    }
}

void TouchHold::OnPointerUp(const ws::PointerEventData&) { Rest(); }

void TouchHold::OnDisable() { Rest(); }

// Writes fixed resting values, so running it on release and again on disabling changes nothing
// further.
void TouchHold::Rest() {
    auto* rect = GetComponent<ws::RectTransform>();
    const ws::RectTransform* home = rectReference.get();
    if (rect && home) {
        rect->pivot = home->pivot;
        rect->SetPosition(home->position());
    }
    if (ws::Transform* c = cube.get()) c->SetLocalPosition({0, 0, 0});
}
