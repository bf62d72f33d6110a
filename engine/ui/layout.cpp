/*
 * Works out an object's rectangle and its map to the screen by composing placements down the
 * parent chain. Resolve picks the starting space, either the topmost canvas's or the bare screen,
 * and Below recurses up to it, then applies Child for each rectangle on the way back. Child takes
 * the rectangle from LayOut and multiplies the parent's map by its own. Nothing is remembered
 * between calls, so every query walks the chain again and sees the current anchors, transforms and
 * screen size.
 */
#include "engine/ui/layout.h"

#include <cmath>

#include "platform/input.h"
#include "platform/transform.h"

namespace ws::ui {

Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine2::Invert(Affine2& out) const {
    float det = determinant();
    // `out` stays unwritten on failure, so callers must test the result before using it.
    if (std::fabs(det) < 1e-12f) return false;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    return true;
}

Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Scale applies first, then the turn, then the move, so `t` is neither scaled nor turned.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Canvas* RootCanvasOf(const GameObject* go) {
    Canvas* found = nullptr;
    // Keeps climbing after a match, so an outer canvas replaces a nested one.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* c = Find<Canvas>(t->gameObject())) found = c;
    return found;
}

// With a parent from -400 to 400, both anchors at 0.5, `sizeDelta` 100, pivot 0.5 and
// `anchoredPosition` 20, the local rectangle runs from -50 to 50 and its pivot sits at 20. Anchors
// 0 and 1 with `sizeDelta` -20 give a width of 780.
void LayOut(const RectTransform& rt, const Rect& parent, Rect& local, Vector2& pivotInParent) {
    Vector2 lo{parent.x + parent.width * rt.anchorMin.x, parent.y + parent.height * rt.anchorMin.y};
    Vector2 hi{parent.x + parent.width * rt.anchorMax.x, parent.y + parent.height * rt.anchorMax.y};
    Vector2 size = hi - lo + rt.sizeDelta;
    local = Rect(-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y);
    Vector2 ref{lo.x + (hi.x - lo.x) * rt.pivot.x, lo.y + (hi.y - lo.y) * rt.pivot.y};
    pivotInParent = ref + rt.anchoredPosition;
}

Placement CanvasSpace(const Canvas& canvas) {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float s = canvas.scaleFactor();
    Placement p;
    // A 1920-wide screen at scale 2 gives x from -480 to 480, and -480 * 2 + 960 lands on screen x
    // 0.
    p.rect = Rect(-w / s * 0.5f, -h / s * 0.5f, w / s, h / s);
    p.toScreen = {s, 0, 0, s, w * 0.5f, h * 0.5f};
    return p;
}

Placement Child(const Placement& parent, const RectTransform& rt) {
    Placement p;
    Vector2 pivot;
    LayOut(rt, parent.rect, p.rect, pivot);
    const Transform* t = rt.transform();
    Vector3 scale = t->localScale();
    // Most rectangles are not turned; skip the angle extraction for them.
    float angle = t->localRotation() == Quaternion::identity() ? 0.0f : t->localEulerAngles().z;
    p.toScreen = parent.toScreen * Affine2::TRS(pivot, angle, {scale.x, scale.y});
    return p;
}

namespace {
const GameObject* ParentOf(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// From `top` (whose space is `topSpace`) down to `go`.
Placement Below(const GameObject* go, const GameObject* top, const Placement& topSpace,
                bool parentOnly) {
    // `top` must be `go`, an ancestor of it, or null. With null, the recursion ends once ParentOf
    // runs out of parents.
    if (go == top) return topSpace;
    Placement parent = Below(ParentOf(go), top, topSpace, false);
    if (parentOnly) return parent;
    const RectTransform* rt = Find<RectTransform>(go);
    // An object without a RectTransform passes its parent's placement on, and its own transform is
    // ignored.
    return rt ? Child(parent, *rt) : parent;
}
}  // namespace

Placement Resolve(const GameObject* go, bool parentOnly) {
    const Canvas* canvas = RootCanvasOf(go);
    if (canvas) {
        const GameObject* top = canvas->gameObject();
        Placement space = CanvasSpace(*canvas);
        // The canvas object gets the canvas space even with `parentOnly`, and its own
        // RectTransform plays no part.
        return go == top ? space : Below(go, top, space, parentOnly);
    }
    // Outside any canvas a rectangle is laid out on the screen itself.
    Placement screen;
    screen.rect =
        Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return Below(go, nullptr, screen, parentOnly);
}

}  // namespace ws::ui
