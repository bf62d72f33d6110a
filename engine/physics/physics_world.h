// The physics module: colliders, rigid bodies and the character capsule of platform/physics.h
// simulated with Bullet. The app adds one PhysicsWorld to the engine; it steps at each of
// the engine's fixed steps (after the components' FixedUpdate), writes body poses back to
// the transforms, then runs the collision and trigger callbacks. Components find it through
// Engine::current(); without it they do nothing and every query misses.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "platform/physics.h"

namespace ws {

namespace detail {
class WorldImpl;
}

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;

    // The world of the current engine, or null.
    static PhysicsWorld* Current();

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

// Registers the module's component types for scene data.
void RegisterPhysicsTypes();

}  // namespace ws
