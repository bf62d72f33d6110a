/*
 * Steps the tracked particle systems and supplies the query through which their particles hit the
 * world. Systems are tracked by id and looked up before each use, so one that no longer exists is
 * noticed and dropped. During a step removals only blank an entry, and Animate sweeps the blanks
 * out at the end.
 */
#include "engine/effects/effects_system.h"

#include <algorithm>

#include "platform/physics.h"

namespace ws {

ParticleSystem::SegmentQuery EffectsSystem::PhysicsQuery() {
    return [](Vector3 from, Vector3 to, LayerMask mask, ParticleSystem::Hit& hit) {
        RaycastHit r;
        if (!Physics::Linecast(from, to, r, mask) || !r.collider) return false;
        hit.point = r.point;
        hit.normal = r.normal;
        hit.collider = r.collider;
        hit.object = r.collider->gameObject();
        return true;
    };
}

void EffectsSystem::SetCollisionQuery(ParticleSystem::SegmentQuery query) {
    query_ = query ? std::move(query) : PhysicsQuery();
}

void EffectsSystem::Track(ParticleSystem* p) {
    if (std::find(tracked_.begin(), tracked_.end(), p->id()) == tracked_.end())
        tracked_.push_back(p->id());
}

void EffectsSystem::Untrack(ParticleSystem* p) {
    auto it = std::find(tracked_.begin(), tracked_.end(), p->id());
    if (it == tracked_.end()) return;
    // Erasing here would shift the entries under Animate's running index.
    if (simulating_)
        *it = ObjectId{};
    else
        tracked_.erase(it);
}

void EffectsSystem::Animate() {
    const float dt = Engine::Require().clock().deltaTime;
    simulating_ = true;
    // Fixed before the loop: systems tracked by a callback wait for the next call.
    size_t n = tracked_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* p = static_cast<ParticleSystem*>(detail::LookupObject(tracked_[i]));
        if (!p) {
            tracked_[i] = ObjectId{};
            continue;
        }
        // A stopped system is still stepped until its last particles are gone.
        if (p->isActiveAndEnabled() && (p->isPlaying() || p->particleCount() > 0))
            p->Simulate(dt, gravity, query_);
    }
    simulating_ = false;
    std::erase_if(tracked_, [](ObjectId id) { return id.index == 0; });
}

EffectsSystem* InstallEffects(Engine& engine) {
    if (auto* s = engine.Get<EffectsSystem>()) return s;
    return engine.Add(std::make_unique<EffectsSystem>());
}

}  // namespace ws
