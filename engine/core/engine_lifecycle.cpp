// Awake, OnEnable, Start, the per-frame updates and OnDisable, as objects come and go.
#include <algorithm>

#include "engine/core/engine.h"
#include "platform/transform.h"

namespace ws {

void Engine::WakeComponent(Component* c) {
    auto& st = c->engineState();
    if (st.destroying) return;
    const TypeInfo* type = c->type();
    if (!st.registered && type &&
        (type->hasUpdate || type->hasLateUpdate || type->hasFixedUpdate)) {
        st.registered = true;
        behaviours_.push_back(c->id());
    }
    if (!st.awoken) {
        st.awoken = true;
        c->Awake();
    }
    // Awake may have switched the object off or destroyed the component.
    if (st.destroying || !c->enabled() || st.enabledCalled) return;
    if (!c->gameObject()->activeInHierarchy()) return;
    st.enabledCalled = true;
    c->OnEnable();
    if (!st.started && !st.queuedStart) {
        st.queuedStart = true;
        startQueue_.push_back(c->id());
    }
}

void Engine::OnBecameActive(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    std::vector<ObjectId> ids;
    ids.reserve(tree.size());
    for (GameObject* go : tree) ids.push_back(go->id());
    // Scene order: each object's components in order, then its children.
    for (ObjectId id : ids) {
        auto* go = static_cast<GameObject*>(detail::LookupObject(id));
        if (!go || !go->activeInHierarchy()) continue;
        go->engineState().awoken = true;
        std::vector<ObjectId> comps;
        for (auto& c : go->components()) comps.push_back(c->id());
        for (ObjectId cid : comps) {
            auto* c = static_cast<Component*>(detail::LookupObject(cid));
            if (c && go->activeInHierarchy()) WakeComponent(c);
        }
    }
}

void Engine::OnBecameInactive(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    std::vector<ObjectId> comps;
    for (GameObject* go : tree)
        for (auto& c : go->components()) comps.push_back(c->id());
    for (ObjectId cid : comps) {
        auto* c = static_cast<Component*>(detail::LookupObject(cid));
        if (!c) continue;
        // Routines stop with their object; timed calls go on.
        StopRoutines(c);
        auto& st = c->engineState();
        if (st.enabledCalled) {
            st.enabledCalled = false;
            c->OnDisable();
        }
    }
}

void Engine::OnComponentEnabledChanged(Component* c) {
    if (c->enabled()) {
        if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
        return;
    }
    auto& st = c->engineState();
    if (st.enabledCalled) {
        st.enabledCalled = false;
        c->OnDisable();
    }
}

void Engine::RunStarts() {
    // Components woken by a Start start in this same pass.
    for (int guard = 0; guard < 16 && !startQueue_.empty(); ++guard) {
        std::vector<ObjectId> queue;
        queue.swap(startQueue_);
        for (ObjectId id : queue) {
            auto* c = static_cast<Component*>(detail::LookupObject(id));
            if (!c) continue;
            auto& st = c->engineState();
            st.queuedStart = false;
            if (st.started || !c->isActiveAndEnabled()) continue;
            st.started = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates(int which) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(detail::LookupObject(behaviours_[i]));
        if (!c) continue;
        const auto& st = c->engineState();
        if (!st.started || !c->isActiveAndEnabled()) continue;
        const TypeInfo* t = c->type();
        if (which == 0 && t->hasUpdate) c->Update();
        else if (which == 1 && t->hasLateUpdate) c->LateUpdate();
        else if (which == 2 && t->hasFixedUpdate) c->FixedUpdate();
    }
}

}  // namespace ws
