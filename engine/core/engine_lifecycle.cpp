// Awake, OnEnable, Start, the per-frame updates and OnDisable, as objects come and go.
#include <algorithm>
#include "engine/core/engine_access.h"

#include "engine/core/engine.h"
#include "platform/transform.h"

namespace ws {

// Moves components through Awake, OnEnable, Start, updates and OnDisable, using flags in each
// component's engine state so that no stage repeats wrongly. WakeComponent is the single way in,
// reached when an object becomes active or a component is enabled; it queues the component for
// RunStarts and lists it for the update passes. Disabling only raises a flag, and the lists are
// tidied before the next pass. Loops over user callbacks hold ids and look them up again, because
// a callback may destroy what comes next.
void Engine::WakeComponent(Component* c) {
    auto& st = c->engineState(ws::EngineOnly());
    if (st.destroying) return;
    const TypeInfo* type = c->type();
    if (!st.registered && type &&
        (type->hasUpdate || type->hasLateUpdate || type->hasFixedUpdate)) {
        st.registered = true;
        st.listed = true;
        // The number is given once and kept for life. It only rises, so appending keeps each pass
        // sorted, which SettleBehaviours relies on.
        st.wakeOrder = ++wakeSerial_;
        const uint8_t passes = PassesOf(type);
        for (int p = 0; p < kPasses; ++p)
            if (passes & (1 << p))
                behaviours_[static_cast<size_t>(p)].push_back({c->id(), st.wakeOrder});
    }
    if (!st.awoken) {
        // Set before the call, so that an Awake which switches its component off and on again
        // doesn't run twice. Awake runs even for a disabled component on an active object;
        // OnEnable doesn't.
        st.awoken = true;
        c->Awake();
    }
    // Awake may have switched the object off or destroyed the component.
    if (st.destroying || !c->enabled() || st.enabledCalled) return;
    if (!c->gameObject()->activeInHierarchy()) return;
    st.enabledCalled = true;
    // A component taken off the lists while disabled must be put back. One enabled again before
    // the lists were tidied is still listed and needs nothing.
    if (st.registered && !st.listed) relist_.push_back(c->id());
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
        go->engineState(ws::EngineOnly()).awoken = true;
        std::vector<ObjectId> comps;
        for (auto& c : go->components()) comps.push_back(c->id());
        for (ObjectId cid : comps) {
            auto* c = static_cast<Component*>(detail::LookupObject(cid));
            // Checked again for each component, since an earlier one's Awake or OnEnable may have
            // switched the object off.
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
        auto& st = c->engineState(ws::EngineOnly());
        if (st.enabledCalled) {
            // Cleared before OnDisable, so each OnEnable is matched by at most one OnDisable even
            // if the callback switches things again.
            st.enabledCalled = false;
            Disabled(c);
            c->OnDisable();
        }
    }
}

void Engine::OnComponentEnabledChanged(Component* c) {
    if (c->enabled()) {
        if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
        return;
    }
    // Unlike OnBecameInactive, this leaves the component's routines running.
    auto& st = c->engineState(ws::EngineOnly());
    if (st.enabledCalled) {
        st.enabledCalled = false;
        Disabled(c);
        c->OnDisable();
    }
}

void Engine::Disabled(Component* c) {
    if (c->engineState(ws::EngineOnly()).listed) behavioursOff_ = true;
}

// Between passes only, so that a pass in progress keeps its places.
void Engine::SettleBehaviours() {
    if (behavioursOff_) {
        for (auto& pass : behaviours_)
            std::erase_if(pass, [](const Behaviour& b) {
                auto* c = static_cast<Component*>(detail::LookupObject(b.id));
                if (!c) return false;  // the sweep takes it
                auto& st = c->engineState(ws::EngineOnly());
                // Tests enabledCalled and not listed, because a component may be in several passes
                // and the first removal already clears listed.
                if (st.enabledCalled) return false;
                st.listed = false;
                return true;
            });
        behavioursOff_ = false;
    }
    for (ObjectId id : relist_) {
        auto* c = static_cast<Component*>(detail::LookupObject(id));
        if (!c) continue;
        auto& st = c->engineState(ws::EngineOnly());
        // An id can be queued twice by repeated switching, or be disabled again since; both cases
        // end here.
        if (st.listed || !st.enabledCalled) continue;
        st.listed = true;
        const uint8_t passes = PassesOf(c->type());
        for (int p = 0; p < kPasses; ++p) {
            if (!(passes & (1 << p))) continue;
            auto& pass = behaviours_[static_cast<size_t>(p)];
            // Puts the component back in its old place: with orders 3, 8 and 12 in the pass, order
            // 5 goes between 3 and 8.
            auto at = std::lower_bound(
                pass.begin(), pass.end(), st.wakeOrder,
                [](const Behaviour& b, uint64_t order) { return b.order < order; });
            pass.insert(at, {id, st.wakeOrder});
        }
    }
    relist_.clear();
}

void Engine::RunStarts() {
    // Components woken by a Start start in this same pass.
    for (int guard = 0; guard < 16 && !startQueue_.empty(); ++guard) {
        std::vector<ObjectId> queue;
        queue.swap(startQueue_);
        for (ObjectId id : queue) {
            auto* c = static_cast<Component*>(detail::LookupObject(id));
            if (!c) continue;
            auto& st = c->engineState(ws::EngineOnly());
            // Cleared even when the component is inactive and Start is skipped, so that
            // WakeComponent can queue it again later.
            st.queuedStart = false;
            if (st.started || !c->isActiveAndEnabled()) continue;
            st.started = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates(int which) {
    SettleBehaviours();
    const auto& pass = behaviours_[static_cast<size_t>(which)];
    // Components woken during the pass are appended and wait for the next one.
    const size_t n = pass.size();
    for (size_t i = 0; i < n; ++i) {
        // Indexes the list afresh each time, because a component woken by an update may be
        // appended and move the storage. Nothing is removed in mid-pass, so the indices stay
        // valid.
        auto* c = static_cast<Component*>(detail::LookupObject(pass[i].id));
        if (!c) continue;
        const auto& st = c->engineState(ws::EngineOnly());
        if (!st.started || !c->isActiveAndEnabled()) continue;
        if (which == 0) c->Update();
        else if (which == 1) c->LateUpdate();
        else c->FixedUpdate();
    }
}

}  // namespace ws
