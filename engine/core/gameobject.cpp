/*
 * Keeps an object's active state, components and tag, delivers named operations to components, and
 * finds, copies and walks objects. Whether an object is active is derived from its own switch and
 * its chain of parents, then cached under the hierarchy epoch; message delivery, path search and
 * subtree walks consult it. World-wide work goes to the Engine: creation and copying demand one
 * through Engine::Require, while searches, retagging and destruction test Engine::current and do
 * without.
 */
#include "platform/gameobject.h"
#include "engine/core/engine_access.h"

#include <utility>

#include "engine/core/engine.h"
#include "platform/log.h"

namespace ws {

GameObject::GameObject(std::string name) { name_ = std::move(name); }

GameObject::~GameObject() = default;

// With a parent, the answer is the parent's own activeInHierarchy; without one, the object's scene
// must be live. An object being destroyed counts as inactive even while its switch is on, and so
// does what hangs below it.
bool GameObject::FindActiveInHierarchy() const {
    bool active = false;
    if (activeSelf_ && !state_.destroying) {
        Transform* p = transform_ ? transform_->parent() : nullptr;
        active = p ? p->gameObject()->activeInHierarchy() : scene_ && scene_->live;
    }
    activeEpoch_ = hierarchyEpoch_;
    activeCached_ = active;
    return active;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips, since afterwards the old state can no longer be derived. Under
    // an inactive parent both reads give false, so the flag changes but the engine hears nothing.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    HierarchyChanged();
    bool nowActive = activeInHierarchy();
    Engine* e = Engine::current();
    if (!e || wasActive == nowActive) return;
    if (nowActive) e->OnBecameActive(this);
    else e->OnBecameInactive(this);
}

// Takes ownership. The component is attached and named before it enters the list, and the engine
// is told last, when the list already holds it.
Component* GameObject::AddComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    raw->AttachTo(ws::EngineOnly(), this, type);
    raw->set_name(name_);
    components_.push_back(std::move(c));
    ComponentsChanged();
    if (Engine* e = Engine::current()) e->OnComponentAdded(raw);
    return raw;
}

// The first match in list order wins; one being destroyed is passed over, so a replacement behind
// it is found.
Component* GameObject::GetComponent(const TypeInfo* type) const {
    for (auto& c : components_)
        if (c->type() && c->type()->IsA(type) && !c->engineState(ws::EngineOnly()).destroying) return c.get();
    return nullptr;
}

namespace {
// Calls `op` on every receiver of one object; returns how many there were.
int Deliver(GameObject* go, const std::string& op, const Value& arg) {
    if (!go->activeInHierarchy()) return 0;
    int n = 0;
    // Receivers may add components; walk by index over the list as it was.
    size_t count = go->components().size();
    // With 3 components and a handler that adds a fourth, count stays 3 and the newcomer is not
    // called. The second bound stops the walk if a handler leaves the list shorter.
    for (size_t i = 0; i < count && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->enabled() || c->engineState(ws::EngineOnly()).destroying || !c->type()) continue;
        if (const OperationInfo* info = c->type()->FindOperation(op, arg)) {
            info->call(c, arg);
            ++n;
        }
    }
    return n;
}

// n is the total over the whole walk, so one receiver on any visited object is enough to log
// nothing.
void ReportMissing(const GameObject* go, const std::string& op, int n, SendMessageOptions o) {
    if (n == 0 && o == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + op + " has no receiver on " + go->name());
}

void Broadcast(GameObject* go, const std::string& op, const Value& arg, int& n) {
    if (!go->activeInHierarchy()) return;
    n += Deliver(go, op, arg);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Broadcast(t->GetChild(i)->gameObject(), op, arg, n);
}
}  // namespace

void GameObject::SendMessage(const std::string& op, const Value& arg, SendMessageOptions o) {
    ReportMissing(this, op, Deliver(this, op, arg), o);
}

void GameObject::SendMessageUpwards(const std::string& op, const Value& arg,
                                    SendMessageOptions o) {
    int n = 0;
    // Starts with the object itself. An inactive object adds 0 but does not end the climb, so an
    // active parent above it still receives.
    for (Transform* t = transform_; t; t = t->parent()) n += Deliver(t->gameObject(), op, arg);
    ReportMissing(this, op, n, o);
}

void GameObject::BroadcastMessage(const std::string& op, const Value& arg,
                                  SendMessageOptions o) {
    int n = 0;
    Broadcast(this, op, arg, n);
    ReportMissing(this, op, n, o);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* e = Engine::current();
    if (!e || nameOrPath.empty()) return nullptr;
    std::string_view path = nameOrPath;
    if (path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    // Active objects only, so the switched-off ones (every bird shot in a long level) cost
    // a search nothing but a glance at their root.
    if (slash == std::string_view::npos)
        return e->FindActiveObject([&](GameObject* go) { return go->name() == path; });
    // "/Canvas/Panel/Title" gives the root name "Canvas" and the rest "Panel/Title".
    std::string_view rootName = path.substr(0, slash), rest = path.substr(slash + 1);
    // The active scene comes first, so it wins when both hold the same path.
    for (SceneData* s : {e->activeScene(), &e->persistentScene()}) {
        if (!s || !s->live) continue;
        for (GameObject* root : s->roots) {
            if (root->name() != rootName || !root->activeInHierarchy()) continue;
            Transform* t = root->transform()->Find(rest);
            // The target can be switched off below an active root, so it is tested too; if it
            // fails, the next root of that name is tried.
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

void GameObject::set_tag(std::string t) {
    if (t == tag_) return;
    ++tagsEpoch_;
    std::string old = std::exchange(tag_, std::move(t));
    if (Engine* e = Engine::current()) e->Retagged(this, old);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    GameObject* found = nullptr;
    // Returning true asks the walk to stop at a match; FindGameObjectsWithTag returns false to
    // gather them all.
    e->ForEachTagged(tag, [&](GameObject* go) {
        found = go;
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (Engine* e = Engine::current())
        e->ForEachTagged(tag, [&](GameObject* go) {
            out.push_back(go);
            return false;
        });
    return out;
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return Engine::Require().CreateObject(std::move(name), parent);
}

GameObject* Instantiate(const GameObject* original) {
    if (!original) return nullptr;
    return Engine::Require().Clone(original, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    GameObject* go = Engine::Require().Clone(original, parent, nullptr);
    return go;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    if (!original) return nullptr;
    Engine& e = Engine::Require();
    // Place the copy before it wakes, so Awake sees its final pose.
    GameObject* go = e.Clone(original, parent, nullptr, &position, &rotation);
    return go;
}

// Only hands the object and delay to the engine. A null object or a missing engine makes the call
// do nothing.
void Destroy(Object* obj, float delay) {
    if (obj)
        if (Engine* e = Engine::current()) e->ScheduleDestroy(obj, delay);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (obj)
        if (Engine* e = Engine::current()) e->MoveToPersistent(obj);
}

void ForEachObject(const std::function<void(GameObject*)>& fn) {
    if (Engine* e = Engine::current()) e->ForEachLiveObject(fn);
}

}  // namespace ws

namespace ws {

namespace {
// Below an active object a child is active exactly when it is itself, so the walk asks
// each object only about itself instead of about its whole chain of parents.
bool VisitBelow(const GameObject* go, bool includeInactive,
                const std::function<bool(GameObject*)>& fn) {
    // The starting object is passed on untested, so the caller must have checked it. Parents come
    // before children, and a true from fn ends the whole walk through all levels of recursion.
    if (fn(const_cast<GameObject*>(go))) return true;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        const GameObject* child = t->GetChild(i)->gameObject();
        if (!includeInactive && (!child->activeSelf() || child->engineState(ws::EngineOnly()).destroying))
            continue;
        if (VisitBelow(child, includeInactive, fn)) return true;
    }
    return false;
}
}  // namespace

bool VisitSubtree(const GameObject* go, bool includeInactive,
                  const std::function<bool(GameObject*)>& fn) {
    // One check of the full parent chain here gives VisitBelow the active start it relies on.
    if (!includeInactive && !go->activeInHierarchy()) return false;
    return VisitBelow(go, includeInactive, fn);
}

GameObject* ParentObject(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

}  // namespace ws

namespace ws::detail {

Component* FirstComponentWhere(Object* o, bool (*test)(Component*)) {
    // The cast gives null for a null pointer as well as for an object of another type.
    auto* go = dynamic_cast<GameObject*>(o);
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (!c->engineState(ws::EngineOnly()).destroying && test(c.get())) return c.get();
    return nullptr;
}

}  // namespace ws::detail
