// The scroll view: content dragged inside a window, gliding on after a flick.
#include <algorithm>
#include <cmath>

#include "engine/ui/layout.h"
#include "platform/time.h"

namespace ws {
namespace {
// How far back the release speed looks: the content's way over this last span of the drag.
constexpr double kFlickWindow = 0.1;

float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& Slot(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The axis-aligned box of a rectangle's corners in another rectangle's parent space.
bool BoundsIn(const RectTransform& rt, const ui::Affine2& screenToSpace, Vector2& lo, Vector2& hi) {
    Vector2 c[4];
    rt.GetScreenCorners(c);
    lo = hi = screenToSpace.Apply(c[0]);
    for (int i = 1; i < 4; ++i) {
        Vector2 p = screenToSpace.Apply(c[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return true;
}

float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}
}  // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("minFlickSpeed", &ScrollRect::minFlickSpeed)
        .field("scrollToFocus", &ScrollRect::scrollToFocus)
        .operation("StopMovement", &ScrollRect::StopMovement);
}

// Pointer positions in the content's parent space, where its anchored position lives.
bool ScrollRect::PointerToContentSpace(Vector2 screen, Vector2& local) const {
    if (!content || !content->gameObject()) return false;
    ui::Affine2 inv;
    if (!ui::Resolve(content->gameObject(), true).toScreen.Invert(inv)) return false;
    local = inv.Apply(screen);
    return true;
}

// How far the content, moved by `delta`, must move back to cover the window (zero when free).
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == Unrestricted || !content || !content->gameObject()) return offset;
    const RectTransform* view = viewport ? viewport.get() : GetComponent<RectTransform>();
    if (!view) return offset;
    ui::Affine2 inv;
    if (!ui::Resolve(content->gameObject(), true).toScreen.Invert(inv)) return offset;
    Vector2 vLo, vHi, cLo, cHi;
    BoundsIn(*view, inv, vLo, vHi);
    BoundsIn(*content, inv, cLo, cHi);
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = At(cLo, axis), hi = At(cHi, axis);
        float viewLo = At(vLo, axis), viewHi = At(vHi, axis);
        // Content smaller than the window is held at its pivot's side of it.
        float excess = (viewHi - viewLo) - (hi - lo);
        if (excess > 0) {
            float pivot = At(content->pivot, axis);
            lo -= excess * pivot;
            hi += excess * (1 - pivot);
        }
        lo += At(delta, axis);
        hi += At(delta, axis);
        float minOffset = viewLo - lo, maxOffset = viewHi - hi;
        if (minOffset < -0.001f)
            Slot(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            Slot(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    if (!content) return;
    Vector2 cur = content->anchoredPosition;
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    content->anchoredPosition = p;
}

void ScrollRect::ScrollIntoView(const RectTransform& child) {
    if (!content || !content->gameObject()) return;
    const RectTransform* view = viewport ? viewport.get() : GetComponent<RectTransform>();
    if (!view) return;
    ui::Affine2 inv;
    if (!ui::Resolve(content->gameObject(), true).toScreen.Invert(inv)) return;
    Vector2 vLo, vHi, lo, hi;
    BoundsIn(*view, inv, vLo, vHi);
    BoundsIn(child, inv, lo, hi);
    Vector2 shift;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float s = 0;
        if (At(lo, axis) < At(vLo, axis))
            s = At(vLo, axis) - At(lo, axis);
        else if (At(hi, axis) > At(vHi, axis))
            s = std::max(At(vHi, axis) - At(hi, axis), At(vLo, axis) - At(lo, axis));
        Slot(shift, axis) = s;
    }
    if (shift == Vector2{}) return;
    StopMovement();
    SetContentPosition(content->anchoredPosition + shift + Offset(shift));
}

void ScrollRect::AddSample(double time) {
    if (!content) return;
    samples_.push_back({time, content->anchoredPosition});
    // Keep one sample at or before the window's start and everything after it.
    while (samples_.size() >= 2 && samples_[1].time <= time - kFlickWindow)
        samples_.erase(samples_.begin());
}

Vector2 ScrollRect::ReleaseVelocity(double time) const {
    if (samples_.size() < 2 || !content) return {};
    const Sample& from = samples_.front();
    double dt = time - from.time;
    if (dt <= 1e-6) return {};
    return (content->anchoredPosition - from.position) / static_cast<float>(dt);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& e) {
    if (e.button == 0) StopMovement();  // a finger on gliding content holds it
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !content) return;
    // From the press point, so that the content stays under the finger from the start.
    if (!PointerToContentSpace(e.pressPosition, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    velocity = {};
    dragging_ = true;
    samples_.clear();
    AddSample(e.time);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || e.button != 0 || !content) return;
    Vector2 local;
    if (!PointerToContentSpace(e.position, local)) return;
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 offset = Offset(pos - content->anchoredPosition);
    pos += offset;
    if (movementType == Elastic) {
        const RectTransform* view = viewport ? viewport.get() : GetComponent<RectTransform>();
        Vector2 viewSize = view ? view->size() : Vector2{};
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(pos);
    AddSample(e.time);
    velocity = ReleaseVelocity(e.time);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (!dragging_ || e.button != 0) return;
    dragging_ = false;
    AddSample(e.time);
    Vector2 v = inertia ? ReleaseVelocity(e.time) : Vector2{};
    if (!horizontal) v.x = 0;
    if (!vertical) v.y = 0;
    // A slow drag puts the content where the finger left it; only a flick glides on.
    velocity = v.magnitude() >= minFlickSpeed ? v : Vector2{};
    samples_.clear();
}

void ScrollRect::LateUpdate() {
    if (!content || dragging_) return;
    // Unscaled: a menu over a paused level still scrolls.
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vector2 offset = Offset({});
    if (offset == Vector2{} && velocity == Vector2{}) return;
    Vector2 pos = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float& v = Slot(velocity, axis);
        if (!(axis == 0 ? horizontal : vertical)) {
            v = 0;
            continue;
        }
        float off = At(offset, axis);
        float& p = Slot(pos, axis);
        if (movementType == Elastic && off != 0) {
            p = Mathf::SmoothDamp(p, p + off, v, elasticity, dt);
            if (std::fabs(v) < 1) v = 0;
        } else if (inertia) {
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1) v = 0;
            p += v * dt;
        } else {
            v = 0;
        }
    }
    if (movementType == Clamped) pos += Offset(pos - content->anchoredPosition);
    SetContentPosition(pos);
}

}  // namespace ws
