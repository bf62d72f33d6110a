// The effects module's engine side: the subsystem that moves every enabled particle system
// on, once per frame after LateUpdate, on the scaled clock, and the query through which
// particles meet the world (the physics module's, unless replaced).
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "platform/effects.h"

namespace ws {

class EffectsSystem final : public Subsystem {
public:
    // The world query behind particle collisions: by default the physics module's line
    // cast (which meets nothing while the engine has no physics world). Another world may
    // be put in its place; an empty query restores the default.
    void SetCollisionQuery(ParticleSystem::SegmentQuery query);
    Vector3 gravity{0, -9.81f, 0};

    void Track(ParticleSystem* p);
    void Untrack(ParticleSystem* p);
    void Animate() override;

private:
    std::vector<ObjectId> tracked_;
    ParticleSystem::SegmentQuery query_ = PhysicsQuery();
    static ParticleSystem::SegmentQuery PhysicsQuery();
    bool simulating_ = false;
};

void RegisterEffectsTypes();
EffectsSystem* InstallEffects(Engine& engine);

}  // namespace ws
