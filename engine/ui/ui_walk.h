// The canvases and their graphics in drawing order: what the renderer draws and, from the
// top down, what the pointer hits.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/layout.h"
#include "platform/ui.h"

namespace ws::ui {

// Root canvases of the live scenes that are active and enabled, bottom first: by sorting
// order, then in scene order.
std::vector<Canvas*> RootCanvases();

// A mask's rectangle with the map from screen points into it.
struct Clip {
    Rect rect;
    Affine2 fromScreen;
    bool Contains(Vector2 screenPoint) const {
        return rect.Contains(fromScreen.Apply(screenPoint));
    }
};

struct GraphicVisit {
    Graphic* graphic;
    RectTransform* rect;
    const Placement* placement;  // where its rectangle lies on the screen
    CanvasGroup::State group;    // the canvas groups above, combined
    // The masks that clip it, outermost first: as rectangles, and as ready screen tests.
    const std::vector<const RectTransform*>* masks;
    const std::vector<Clip>* clips;
};

// The enabled graphics of a canvas's active subtree that have a rectangle, in drawing
// order: parents before children, earlier siblings before later ones.
void VisitGraphics(const Canvas& canvas, const std::function<void(const GraphicVisit&)>& fn);

// The topmost raycast target under a screen point that blocks raycasts, or null.
Graphic* RaycastTarget(Vector2 screenPoint);

}  // namespace ws::ui
