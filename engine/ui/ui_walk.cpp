/*
 * Lists the canvases that draw and walks their objects in drawing order, both to report graphics
 * and to find the one under a point. VisitGraphics and RaycastTarget share Walk, which starts a
 * Walker at the canvas's object. Visit then goes down parent first, handing placement and combined
 * groups on by argument, while the masks in force sit on two parallel stacks. The pointer search
 * takes the canvases from the top down and keeps the last hit in each, since later graphics lie
 * over earlier ones.
 */
#include "engine/ui/ui_walk.h"
#include "engine/core/engine_access.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "platform/transform.h"

namespace ws::ui {

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> out;
    // Active objects only: a switched-off subtree holds no canvas that draws.
    Engine* e = Engine::current();
    if (!e) return out;
    // The search serves as a plain loop: the callback returns false each time, so it never stops
    // at a match.
    e->FindActiveObject([&](GameObject* go) {
        Canvas* c = Find<Canvas>(go);
        // A canvas nested under another is left out here, because the walk of its root reaches its
        // objects.
        if (c && c->enabled() && RootCanvasOf(go) == c) out.push_back(c);
        return false;
    });
    // The sort must be stable, so that canvases with equal sortingOrder keep the order they were
    // found in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

namespace {
// Images and texts by identity; any other kind of graphic by its class.
bool IsGraphic(Component* c) {
    const TypeInfo* t = c->type();
    if (t == TypeOf<Image>() || t == TypeOf<Text>()) return true;
    // These common classes are answered by identity, which spares them the dynamic_cast below.
    if (t == TypeOf<Transform>() || t == TypeOf<Button>() || t == TypeOf<ScrollRect>())
        return false;
    return dynamic_cast<Graphic*>(c) != nullptr;
}

// One pass down a canvas, placing each rectangle from its parent's placement.
struct Walker {
    const std::function<void(const GraphicVisit&)>& fn;
    const Vector2* cullPoint;  // hit tests skip subtrees whose mask misses the point
    std::vector<const RectTransform*> masks;
    std::vector<Clip> clips;

    // The group comes by value, so what one object multiplies in reaches its children but not its
    // siblings.
    void Visit(GameObject* go, CanvasGroup::State group, const Placement& parent, bool isRoot) {
        if (!go->activeSelf()) return;
        RectTransform* rt = nullptr;
        bool masked = false, groups = false, ignoreParents = false, graphics = false;
        // This first pass only gathers facts, since the order of components must not matter: a
        // group that ignores its parents has to be known before any group is combined.
        for (const auto& c : go->components()) {
            Component* p = c.get();
            const TypeInfo* t = p->type();
            if (t == TypeOf<Transform>() || p->engineState(ws::EngineOnly()).destroying) continue;
            if (t == TypeOf<RectTransform>()) {
                rt = rt ? rt : static_cast<RectTransform*>(p);
            } else if (t == TypeOf<CanvasGroup>()) {
                auto* g = static_cast<CanvasGroup*>(p);
                groups = groups || g->enabled();
                ignoreParents = ignoreParents || (g->enabled() && g->ignoreParentGroups);
            } else if (t == TypeOf<RectMask2D>()) {
                masked = masked || p->enabled();
            } else if (IsGraphic(p)) {
                graphics = true;
            }
        }
        if (ignoreParents) group = {};
        if (groups)
            for (const auto& c : go->components())
                if (auto* g = c->type() == TypeOf<CanvasGroup>()
                                  ? static_cast<CanvasGroup*>(c.get())
                                  : nullptr;
                    g && g->enabled() && !c->engineState(ws::EngineOnly()).destroying) {
                    // Groups on one object add up with those above: 0.5 from the parent and 0.8
                    // here give 0.4. If parents are ignored, the 0.5 was dropped before this.
                    group.alpha *= g->alpha;
                    group.interactable = group.interactable && g->interactable;
                    group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
                }
        // The root takes the canvas's own space as given. An object without a rectangle passes its
        // parent's placement through to its children.
        Placement here = isRoot || !rt ? parent : Child(parent, *rt);
        masked = masked && rt;
        if (masked) {
            Clip clip{here.rect, {}};
            // Both early returns come before the pushes, so the stacks stay balanced.
            if (!here.toScreen.Invert(clip.fromScreen)) return;  // squashed: nothing shows
            if (cullPoint && !clip.Contains(*cullPoint)) return;
            // Pushed before the object's own graphics are visited, so a mask clips those as well
            // as its children.
            clips.push_back(clip);
            masks.push_back(rt);
        }
        // The visit points at this call's placement and at the live mask stacks, so a callback
        // must copy whatever it wants to keep.
        if (rt && graphics)
            for (const auto& c : go->components())
                if (!c->engineState(ws::EngineOnly()).destroying && c->enabled() && IsGraphic(c.get()))
                    fn({static_cast<Graphic*>(c.get()), rt, &here, group, &masks, &clips});
        for (Transform* child : go->transform()->children())
            Visit(child->gameObject(), group, here, false);
        if (masked) {
            clips.pop_back();
            masks.pop_back();
        }
    }
};

void Walk(const Canvas& canvas, const Vector2* cullPoint,
          const std::function<void(const GraphicVisit&)>& fn) {
    GameObject* root = canvas.gameObject();
    if (!root || !root->activeInHierarchy()) return;
    Transform* above = root->transform()->parent();
    Walker w{fn, cullPoint, {}, {}};
    // Groups above the canvas's object count too, so the walk starts from their combined state.
    w.Visit(root, above ? CanvasGroup::Combined(above->gameObject()) : CanvasGroup::State{},
            CanvasSpace(canvas), true);
}
}  // namespace

void VisitGraphics(const Canvas& canvas, const std::function<void(const GraphicVisit&)>& fn) {
    Walk(canvas, nullptr, fn);
}

Graphic* RaycastTarget(Vector2 screenPoint) {
    std::vector<Canvas*> canvases = RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* top = nullptr;
        Walk(**it, &screenPoint, [&](const GraphicVisit& v) {
            if (!v.graphic->raycastTarget || !v.group.blocksRaycasts) return;
            for (const Clip& c : *v.clips)
                if (!c.Contains(screenPoint)) return;
            // A placement squashed to nothing has no inverse and cannot be hit.
            Affine2 inv;
            if (v.placement->toScreen.Invert(inv) &&
                v.placement->rect.Contains(inv.Apply(screenPoint)))
                top = v.graphic;
        });
        // The first canvas with a hit ends the search, as the remaining ones lie beneath it.
        if (top) return top;
    }
    return nullptr;
}

}  // namespace ws::ui
