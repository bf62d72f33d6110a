// Where a rectangle lies on the screen: its local rectangle and the affine map from its
// local space to screen points, resolved from the root canvas down in one pass.
#pragma once

#include <type_traits>
#include "engine/core/engine_access.h"

#include "platform/ui.h"

namespace ws::ui {

// GetComponent for the toolkit's final classes, by type identity: the layout and hit-test
// walks look these up on every object, where a dynamic_cast per component adds up.
template <typename T>
T* Find(const GameObject* go) {
    static_assert(std::is_final_v<T>);
    const TypeInfo* want = TypeOf<T>();
    for (const auto& c : go->components())
        if (c->type() == want && !c->engineState(ws::EngineOnly()).destroying) return static_cast<T*>(c.get());
    return nullptr;
}

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    float determinant() const { return a * d - b * c; }
    // False when the map squashes everything to a line or a point.
    bool Invert(Affine2& out) const;
    static Affine2 TRS(Vector2 t, float degrees, Vector2 s);
};

struct Placement {
    Rect rect;         // local rectangle (the pivot at the origin)
    Affine2 toScreen;  // local -> screen points
};

// The topmost object at or above `go` with a Canvas: the canvas it draws on.
Canvas* RootCanvasOf(const GameObject* go);
// The space a root canvas lays its children out in: its whole rectangle, centred on the
// screen, scaled to it.
Placement CanvasSpace(const Canvas& canvas);
// The placement of a rectangle laid out in its parent's placement.
Placement Child(const Placement& parent, const RectTransform& rt);
// The placement of an object's rectangle. With `parentOnly`, the space its rectangle is
// laid out in (the parent rectangle), which is what moving it needs.
Placement Resolve(const GameObject* go, bool parentOnly = false);
// The local rectangle and pivot position of `rt` inside a parent rectangle.
void LayOut(const RectTransform& rt, const Rect& parent, Rect& local, Vector2& pivotInParent);

}  // namespace ws::ui
