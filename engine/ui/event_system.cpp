#include "engine/ui/event_system.h"
#include "engine/core/engine_access.h"

#include <algorithm>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/ui/ui_walk.h"
#include "platform/transform.h"

namespace ws {
namespace {
bool Live(Component* c) { return !c->engineState(ws::EngineOnly()).destroying && c->isActiveAndEnabled(); }

// The nearest object, from `hit` up through its parents, with a live component handling I.
template <typename I>
GameObject* HandlerObject(GameObject* hit) {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (Live(c.get()) && dynamic_cast<I*>(c.get())) return t->gameObject();
    return nullptr;
}

// Sends to every live component of `go` handling I. Handlers may destroy or deactivate
// things, so each target is checked again just before its call.
template <typename I, typename F>
void Send(GameObject* go, F&& call) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (c && Live(c)) call(dynamic_cast<I*>(c));
    }
}

GameObject* HitAt(Vector2 p) {
    Graphic* g = ui::RaycastTarget(p);
    return g ? g->gameObject() : nullptr;
}
}  // namespace

GameObject* EventSystem::Raycast(Vector2 screenPoint) const { return HitAt(screenPoint); }

bool EventSystem::IsPointerOverUi(int pointerId) const {
    if (pointerId == PointerEventData::kMouse) return mouse_.overUi;
    auto it = touches_.find(pointerId);
    return it != touches_.end() && it->second.overUi;
}

void EventSystem::UiEvents() {
    InputSystem* in = engine_.Get<InputSystem>();
    if (!in) return;
    double now = in->sampleTime();

    // A locked cursor belongs to the game's look, not to the interface.
    Vector2 at = in->pointer();
    if (in->MouseButtonDown(0)) {
        if (in->appliedLockState() != CursorLockMode::Locked)
            Press(mouse_, at, now);
        else
            mouse_.overUi = false;  // a press of the locked mouse lands on nothing here
    }
    if (mouse_.down && at != mouse_.data.position) Move(mouse_, at, now);
    if (mouse_.down && !in->MouseButton(0)) Release(mouse_, at, now);

    for (const Touch& t : in->touches()) {
        Pointer& p = touches_[t.fingerId];
        p.data.pointerId = t.fingerId;
        if (t.phase == TouchPhase::Began) {
            if (p.down) Release(p, p.data.position, now);
            Press(p, t.position, now);
            continue;
        }
        if (!p.down) continue;
        if (t.position != p.data.position) Move(p, t.position, now);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            Release(p, t.position, now);
    }
    Navigate(*in, now);
    // Finger ids may be new for every touch; forget the fingers that are gone.
    std::erase_if(touches_, [&](const auto& entry) {
        const auto& all = in->touches();
        return !entry.second.down && std::none_of(all.begin(), all.end(), [&](const Touch& t) {
            return t.fingerId == entry.first;
        });
    });
}

void EventSystem::Press(Pointer& p, Vector2 position, double now) {
    // The pointer takes over from the keys.
    navigating_ = focusKnown_ = false;
    focus_ = nullptr;
    PointerEventData& d = p.data;
    d.button = 0;
    d.position = d.pressPosition = position;
    d.delta = {};
    d.time = d.pressTime = now;
    d.dragging = false;
    GameObject* hit = HitAt(position);
    d.hit = hit;
    p.overUi = hit != nullptr;
    p.down = true;
    p.eligibleForClick = true;

    GameObject* down = HandlerObject<IPointerDownHandler>(hit);
    GameObject* press = down ? down : HandlerObject<IPointerClickHandler>(hit);
    bool again = press && press == p.lastClicked.get() && now - p.lastClickTime < doubleClickTime;
    d.clickCount = again ? d.clickCount + 1 : 1;
    d.pointerPress = press;
    d.pointerDrag = HandlerObject<IDragHandler>(hit);

    Send<IPointerDownHandler>(down, [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
    Send<IInitializePotentialDragHandler>(
        d.pointerDrag.get(),
        [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p, Vector2 position, double now) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    d.time = now;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging &&
        (position - d.pressPosition).sqrMagnitude() >= dragThreshold * dragThreshold) {
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
        d.dragging = true;
        p.eligibleForClick = false;  // a drag is not a click, even on one object
    }
    if (!d.dragging) return;
    // Dragging something else than what was pressed (a list under its buttons) takes the
    // press back: the pressed button is released and will not click.
    GameObject* press = d.pointerPress.get();
    if (press != drag) {
        Send<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
        p.eligibleForClick = false;
        d.pointerPress = nullptr;
    }
    Send<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler* h) { h->OnDrag(d); });
}

void EventSystem::Release(Pointer& p, Vector2 position, double now) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    d.time = now;
    GameObject* press = d.pointerPress.get();
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });

    GameObject* hit = HitAt(position);
    d.hit = hit;
    press = d.pointerPress.get();  // the up handlers may have destroyed it
    if (press && p.eligibleForClick && press == HandlerObject<IPointerClickHandler>(hit)) {
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
        p.lastClicked = press;
        p.lastClickTime = now;
    }
    if (d.dragging)
        Send<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });

    p.down = false;
    p.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

bool IsPointerOverUi(int pointerId) {
    Engine* e = Engine::current();
    EventSystem* s = e ? e->Get<EventSystem>() : nullptr;
    return s && s->IsPointerOverUi(pointerId);
}

}  // namespace ws
