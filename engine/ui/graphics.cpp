// What a canvas draws (images, texts) and the canvas groups that fade and switch subtrees.
#include "platform/transform.h"
#include "engine/core/engine_access.h"
#include "platform/ui.h"

namespace ws {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Climbs from `go` to its scene root, merging every enabled group found. A null `go` yields a
// default State.
CanvasGroup::State CanvasGroup::Combined(const GameObject* go) {
    State s;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            if (c->type() != TypeOf<CanvasGroup>() || c->engineState(ws::EngineOnly()).destroying) continue;
            auto* g = static_cast<CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            g->AddTo(s);
            stop = stop || g->ignoreParentGroups;
        }
        // The stop is acted on only after the object's whole component list, so two groups on one
        // object both count in either order. The group that ignores its parents has itself been
        // added by then.
        if (stop) break;
    }
    return s;
}

// Gives the same answer as CanvasGroup::Combined from a remembered parent chain, which pays off
// when the same object is asked about repeatedly.
CanvasGroup::State CanvasGroupsAbove::Combined(const GameObject* go) {
    // Still the same parents, and no group came or went since the list was made?
    // Every parent change moves the hierarchy epoch on, so an unchanged epoch and object
    // mean the same chain without walking it.
    bool same = made_ == CanvasGroup::madeOrFreed();
    const uint64_t epoch = GameObject::hierarchyEpoch();
    // A changed group count skips the walk below and forces a rebuild, so `groups_` is never read
    // after a group was freed. A moved epoch alone only has the chain compared, since the move may
    // have been elsewhere.
    if (!same || epoch != epoch_ || go != asked_) {
        size_t level = 0;
        for (const Transform* t = go ? go->transform() : nullptr; same && t;
             t = t->parent(), ++level)
            same = level < chain_.size() && chain_[level] == t;
        // A shortened chain matches at each level it still has, so lengths must agree too: two
        // parents left of three remembered gives level 2 against size 3, and a rebuild.
        same = same && level == chain_.size();
        epoch_ = epoch;
        asked_ = go;
    }
    if (!same) {
        made_ = CanvasGroup::madeOrFreed();
        chain_.clear();
        groups_.clear();
        for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
            // Disabled groups are listed as well, because `enabled` is read on each call and
            // switching it need not rebuild the list.
            for (const auto& c : t->gameObject()->components())
                if (c->type() == TypeOf<CanvasGroup>())
                    groups_.emplace_back(chain_.size(), static_cast<CanvasGroup*>(c.get()));
            chain_.push_back(t);
        }
    }
    CanvasGroup::State s;
    size_t stopAfter = chain_.size();
    for (const auto& [at, g] : groups_) {
        // Entries are ordered from the object upwards. With groups at levels 0, 2, 2 and 4, and
        // one at level 2 ignoring its parents, both at level 2 can count and level 4 ends the
        // loop.
        if (at > stopAfter) break;
        if (g->engineState(ws::EngineOnly()).destroying || !g->enabled()) continue;
        g->AddTo(s);
        if (g->ignoreParentGroups) stopAfter = at;
    }
    return s;
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Works on a copy, so fading never alters the stored `color`: alpha 0.8 with an opaque tint under
// groups combining to 0.5 draws at 0.4.
Color Graphic::drawColor() const {
    Color c = color * stateTint;
    c.a *= CanvasGroup::Combined(gameObject()).alpha;
    return c;
}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("preserveAspect", &Image::preserveAspect)
        .field("fillCenter", &Image::fillCenter)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .operation("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // Joined anchors span nothing, so `sizeDelta` becomes the whole size. Left stretched across an
    // 800-wide parent, a 64-wide sprite would come out 864 wide.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->nativeSize();
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("lineSpacing", &Text::lineSpacing)
        .field("wrap", &Text::wrap)
        .field("outlineColor", &Text::outlineColor)
        .field("outlineWidth", &Text::outlineWidth);
}

// Keeps empty lines: "a\n" gives "a" and "", and an empty text gives one empty line, so the result
// has at least one entry.
std::vector<std::string> Text::Lines() const {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace ws
