#include "game/art/MeadowGround.h"

#include "game/art/terrain.h"
#include "platform/transform.h"

namespace ws::art {

void MeadowGround::Reflect(TypeBuilder<MeadowGround>& t) {
    t.field("swimDepth", &MeadowGround::swimDepth);
}

void MeadowGround::Start() { LateUpdate(); }

void MeadowGround::LateUpdate() {
    Transform* t = transform();
    Vector3 p = t->position();
    float ground = MeadowHeight(p.x, p.z);
    Vector3 up = MeadowNormal(p.x, p.z);
    // Other hollows of the meadow may lie lower than the water line; only the pond holds water.
    const float toPond = Vector2::Distance({p.x, p.z}, {kPondCenter.x, kPondCenter.z});
    if (toPond < kPondRadius * 1.15f && ground < kWaterLevel - swimDepth) {
        ground = kWaterLevel - swimDepth;  // out of its depth: it swims, level
        up = Vector3::up();
    }
    t->SetPosition({p.x, ground, p.z});
    // Keep the heading; take the pitch and roll from the ground rather than from where the
    // object was looking, which may be a point above or below it.
    Vector3 forward = Vector3::ProjectOnPlane(t->rotation() * Vector3::forward(), up);
    if (forward.sqrMagnitude() > 1e-6f) t->SetRotation(Quaternion::LookRotation(forward, up));
}

}  // namespace ws::art
