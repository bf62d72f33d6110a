// Rectangles and canvases: layout queries and screen <-> local conversions.
#include <algorithm>
#include <cmath>

#include "engine/ui/layout.h"
#include "platform/input.h"
#include "platform/transform.h"

namespace ws {
namespace {
// A canvas nested in another is not a root and is laid out like any other rectangle.
bool IsCanvasRoot(const GameObject* go) {
    const Canvas* c = go->GetComponent<Canvas>();
    return c && ui::RootCanvasOf(go) == c;
}
}  // namespace

Vector2 Rect::PointToNormalized(const Rect& r, Vector2 p) {
    return {Mathf::InverseLerp(r.x, r.x + r.width, p.x),
            Mathf::InverseLerp(r.y, r.y + r.height, p.y)};
}

// Maps fractions back to points: x 10, width 200 and a fraction of 0.25 give 60.
Vector2 Rect::NormalizedToPoint(const Rect& r, Vector2 n) {
    return {Mathf::Lerp(r.x, r.x + r.width, n.x), Mathf::Lerp(r.y, r.y + r.height, n.y)};
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::rect() const {
    if (!gameObject()) return {};
    return ui::Resolve(gameObject()).rect;
}

// Undoes the sum in LayOut, where the size is the anchor span plus `sizeDelta`. For a width of 780
// in an 800-wide parent with anchors 0 and 1, it stores -20. With such stretched anchors the size
// still follows later changes of the parent.
void RectTransform::SetSize(Vector2 size) {
    if (!gameObject()) return;
    Rect parent = ui::Resolve(gameObject(), true).rect;
    sizeDelta = {size.x - parent.width * (anchorMax.x - anchorMin.x),
                 size.y - parent.height * (anchorMax.y - anchorMin.y)};
}

// The local origin is the pivot, so this is the pivot's screen point.
Vector2 RectTransform::position() const { return LocalToScreen({}); }

void RectTransform::SetPosition(Vector2 screenPoint) {
    if (!gameObject() || IsCanvasRoot(gameObject())) return;  // a canvas covers the screen
    ui::Placement parent = ui::Resolve(gameObject(), true);
    ui::Affine2 inv;
    // A parent squashed flat has no inverse, so the rectangle stays where it is.
    if (!parent.toScreen.Invert(inv)) return;
    Rect local;
    Vector2 pivotNow;
    ui::LayOut(*this, parent.rect, local, pivotNow);
    // LayOut adds `anchoredPosition` to the pivot one to one, so the gap in parent units is the
    // correction. Under a map of scale 2 and offset 960, screen x 1160 is 100 in the parent; a
    // pivot now at 30 moves by 70.
    anchoredPosition += inv.Apply(screenPoint) - pivotNow;
}

// `local` is measured from the pivot and is left unwritten when the result is false.
bool RectTransform::ScreenToLocal(Vector2 screenPoint, Vector2& local) const {
    if (!gameObject()) return false;
    ui::Affine2 inv;
    if (!ui::Resolve(gameObject()).toScreen.Invert(inv)) return false;
    local = inv.Apply(screenPoint);
    return true;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    if (!gameObject()) return local;
    return ui::Resolve(gameObject()).toScreen.Apply(local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    if (!gameObject()) return false;
    ui::Placement p = ui::Resolve(gameObject());
    ui::Affine2 inv;
    // Testing in local space keeps the check right for turned rectangles. One squashed flat
    // contains no point.
    return p.toScreen.Invert(inv) && p.rect.Contains(inv.Apply(screenPoint));
}

// Corners 0 and 2 must stay opposite each other: the focus code averages them to find a control's
// centre.
void RectTransform::GetScreenCorners(Vector2 corners[4]) const {
    ui::Placement p = gameObject() ? ui::Resolve(gameObject()) : ui::Placement{};
    const Rect& r = p.rect;
    corners[0] = p.toScreen.Apply({r.x, r.y});
    corners[1] = p.toScreen.Apply({r.x, r.y + r.height});
    corners[2] = p.toScreen.Apply({r.x + r.width, r.y + r.height});
    corners[3] = p.toScreen.Apply({r.x + r.width, r.y});
}

// Skips parents without a RectTransform, just as layout passes through them, and gives null for a
// root canvas.
RectTransform* RectTransform::parentRect() const {
    if (!gameObject() || IsCanvasRoot(gameObject())) return nullptr;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::canvas() const { return ui::RootCanvasOf(gameObject()); }

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("expand", &Canvas::expand)
        .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The fallback of 1 keeps the result above zero, which matters because `size` and CanvasSpace
    // divide by it.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // The smaller ratio keeps the whole reference on screen: 1920x1080 against 800x600 gives 2.4
    // and 1.8, so 1.8.
    if (expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blend the width and height ratios in log space, so that a screen twice as wide and half
    // as high as the reference keeps a scale of 1 at an even match.
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    // A match of 0 follows the width alone and 1 the height alone. Ratios of 2.4 and 1.8 at 0.5
    // give their geometric mean, about 2.08.
    return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

// The screen's size in canvas units, equal to the rectangle CanvasSpace lays children out in.
Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

}  // namespace ws
