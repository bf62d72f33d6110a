// Keyboard and controller focus for the event system (see event_system.h).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_walk.h"
#include "platform/transform.h"

namespace ws {
namespace {
constexpr float kPress = 0.5f;  // how far an axis leans before it counts as a direction

struct Candidate {
    Selectable* control;
    Vector2 centre;  // screen point
};

bool IsWithin(const GameObject* go, const GameObject* root) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// The scroll view that brings `go` into its window for the focus, or null.
ScrollRect* ScrollingFor(GameObject* go) {
    for (Transform* t = go ? go->transform()->parent() : nullptr; t; t = t->parent()) {
        auto* scroll = t->gameObject()->GetComponent<ScrollRect>();
        if (scroll && scroll->scrollToFocus && scroll->isActiveAndEnabled() && scroll->content &&
            IsWithin(go, scroll->content->gameObject()))
            return scroll;
    }
    return nullptr;
}

// Controls that take presses now and that a press at their centre would reach (not masked
// off, not under another panel), in drawing order; with them the ones a scroll view that
// follows the focus holds out of its window, while some of its content is in reach.
std::vector<Candidate> Candidates() {
    std::vector<Candidate> out, scrolledOff;
    std::vector<ScrollRect*> reachable;
    for (Canvas* canvas : ui::RootCanvases())
        ui::VisitGraphics(*canvas, [&](const ui::GraphicVisit& v) {
            GameObject* go = v.graphic->gameObject();
            auto* s = go->GetComponent<Selectable>();
            if (!s || !s->navigable || s->targetGraphic.get() != v.graphic || !s->IsInteractable())
                return;
            Vector2 c = v.placement->toScreen.Apply(v.placement->rect.center());
            Graphic* top = ui::RaycastTarget(c);
            ScrollRect* scroll = ScrollingFor(go);
            if (top && IsWithin(top->gameObject(), go)) {
                out.push_back({s, c});
                if (scroll) reachable.push_back(scroll);
            } else if (scroll) {
                scrolledOff.push_back({s, c});
            }
        });
    for (const Candidate& c : scrolledOff)
        if (std::find(reachable.begin(), reachable.end(), ScrollingFor(c.control->gameObject())) !=
            reachable.end())
            out.push_back(c);
    return out;
}

Vector2 CentreOf(const Selectable* s) {
    auto* rt = s->GetComponent<RectTransform>();
    if (!rt) return {};
    Vector2 c[4];
    rt->GetScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

// Whether a press at the control's centre would land on something else.
bool Covered(const Selectable* s) {
    Graphic* top = ui::RaycastTarget(CentreOf(s));
    return !top || !IsWithin(top->gameObject(), s->gameObject());
}

Vector2 DirectionOf(const InputSystem& in) {
    float x = in.Axis("Horizontal"), y = in.Axis("Vertical");
    // One axis at a time, the one leaning further.
    if (std::fabs(x) >= std::fabs(y) && std::fabs(x) > kPress) return {x > 0 ? 1.0f : -1.0f, 0};
    if (std::fabs(y) > kPress) return {0, y > 0 ? 1.0f : -1.0f};
    return {};
}
}  // namespace

Selectable* EventSystem::focused() const { return navigating_ ? focus_.get() : nullptr; }

void EventSystem::SetFocus(Selectable* s) {
    focus_ = s;
    navigating_ = focusKnown_ = s != nullptr;
    if (s) focusAt_ = CentreOf(s);
}

void EventSystem::Navigate(const InputSystem& in, double now) {
    if (in.lockState == CursorLockMode::Locked) {
        navigating_ = focusKnown_ = false;
        focus_ = nullptr;
        heldDirection_ = {};
        return;
    }
    // A control that closed or got covered (a panel or the loading screen over it) hands the
    // focus to the nearest one left; with none left, no focus shows until one comes.
    auto lost = [](Selectable* s) { return !s || !s->IsInteractable() || Covered(s); };
    if (navigating_ && lost(focus_.get())) {
        MoveFocus({});
        if (lost(focus_.get())) focus_ = nullptr;
    }

    Vector2 dir = DirectionOf(in);
    bool move = false;
    if (dir == Vector2{}) {
        heldDirection_ = {};
    } else if (dir != heldDirection_) {
        heldDirection_ = dir;
        nextRepeat_ = now + navRepeatDelay;
        move = true;
    } else if (now >= nextRepeat_) {
        nextRepeat_ = now + navRepeatRate;
        move = true;
    }
    if (move) {
        if (!navigating_) {
            navigating_ = true;  // the first press only shows where the focus is
            MoveFocus({});
        } else if (auto* slider = dynamic_cast<Slider*>(focus_.get()); slider && dir.y == 0) {
            float step = (slider->maxValue - slider->minValue) / 20.0f;
            bool reversed = slider->direction == Slider::RightToLeft;
            slider->SetValue(slider->value + ((dir.x > 0) != reversed ? step : -step));
        } else {
            MoveFocus(dir);
        }
    }
    if (in.ButtonDown("Submit")) {
        if (!navigating_) {
            navigating_ = true;
            MoveFocus({});
        } else if (auto* button = dynamic_cast<Button*>(focus_.get())) {
            button->Press();
        }
    }
}

// With no direction: the screen's main control (`firstFocus`) when one is in reach, else
// the control nearest to where the focus was (the top-left one at first). With one: the
// nearest control that way, a sideways step counting double. A control in a scroll view
// that follows the focus is scrolled into its window.
void EventSystem::MoveFocus(Vector2 direction) {
    std::vector<Candidate> all = Candidates();
    Selectable* current = focus_.get();
    Vector2 from = current && current->IsInteractable() ? CentreOf(current) : focusAt_;
    Candidate* best = nullptr;
    float bestScore = 0;
    for (Candidate& c : all) {
        float score;
        if (direction == Vector2{}) {
            if (c.control->firstFocus) {
                best = &c;
                break;
            }
            score = focusKnown_ ? (c.centre - from).sqrMagnitude()
                                : -c.centre.y * 4.0f + c.centre.x;  // top first, then left
        } else {
            if (c.control == current) continue;
            Vector2 d = c.centre - from;
            float along = Vector2::Dot(d, direction);
            if (along <= 1.0f) continue;
            float side = std::fabs(d.x * direction.y - d.y * direction.x);
            score = along + 2.0f * side;
        }
        if (!best || score < bestScore) best = &c, bestScore = score;
    }
    // None (a panel still opening): the focus waits where it was.
    if (!best) return;
    focus_ = best->control;
    focusAt_ = best->centre;
    focusKnown_ = true;
    if (ScrollRect* scroll = ScrollingFor(best->control->gameObject()))
        if (auto* rt = best->control->GetComponent<RectTransform>()) {
            scroll->ScrollIntoView(*rt);
            focusAt_ = CentreOf(best->control);
        }
}

}  // namespace ws
