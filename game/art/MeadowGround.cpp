#include "game/art/MeadowGround.h"

#include "game/art/terrain.h"
#include "platform/compat/bit.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace ws::art {

void MeadowGround::Reflect(TypeBuilder<MeadowGround>& t) {
    t.field("swimDepth", &MeadowGround::swimDepth)
        .field("look", &MeadowGround::look)
        .field("tilt", &MeadowGround::tilt)
        .field("once", &MeadowGround::once);
}

void MeadowGround::Start() {
    ground_ = FindGround(look);
    spot_ = {};
    if (!ground_) {
        Log::Error("MeadowGround on " + gameObject()->name() + ": no ground \"" + look +
                   "\"; standing on the meadow");
        ground_ = &MeadowLook();
    }
    LateUpdate();
    if (once) set_enabled(false);
}

void MeadowGround::LateUpdate() {
    if (!ground_) return;
    const GroundLook& g = *ground_;
    Transform* t = transform();
    Vector3 p = t->position();
    const Spot& land = LandAt(p.x, p.z);
    float ground = land.height;
    Vector3 up = land.up;
    // Other hollows may lie lower than the water line; only the pools hold water.
    const float depth = g.frozen ? 0.0f : swimDepth;
    if (land.pool && ground < g.waterLevel - depth) {
        ground = g.waterLevel - depth;  // out of its depth: it swims (or walks the ice), level
        up = Vector3::up();
    }
    t->SetPosition({p.x, ground, p.z});
    if (!tilt) return;
    // Keep the heading; take the pitch and roll from the ground rather than from where the
    // object was looking, which may be a point above or below it.
    Vector3 forward = Vector3::ProjectOnPlane(t->rotation() * Vector3::forward(), up);
    if (forward.sqrMagnitude() > 1e-6f) t->SetRotation(Quaternion::LookRotation(forward, up));
}

const MeadowGround::Spot& MeadowGround::LandAt(float x, float z) {
    const uint64_t key = uint64_t{std::bit_cast<uint32_t>(x)} << 32 | std::bit_cast<uint32_t>(z);
    if (!spot_.known || key != spot_.key) {
        spot_.known = true;
        spot_.key = key;
        spot_.height = GroundHeight(*ground_, x, z);
        spot_.up = GroundNormal(*ground_, x, z);
        spot_.pool = PoolAt(*ground_, x, z) != nullptr;
    }
    return spot_;
}

}  // namespace ws::art
