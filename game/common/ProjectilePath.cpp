#include "game/common/ProjectilePath.h"

#include "platform/layers.h"

ws::LayerMask ProjectilePath::Mask() {
    ws::LayerMask mask = ws::Physics::kDefaultRaycastLayers;
    for (const char* name : {"Player", "Weapon", "Projectile"})
        if (int layer = ws::Layers::NameToLayer(name); layer >= 0) mask.value &= ~(1u << layer);
    return mask;
}

bool ProjectilePath::Crossed(ws::Vector3 now, ws::RaycastHit& hit) {
    const ws::Vector3 from = last_;
    const bool had = begun_;
    Begin(now);
    if (!had || (now - from).sqrMagnitude() < 1e-8f) return false;
    // Cast back from where it is now: a ray never meets the shape it starts in, so the
    // projectile's own collider stays out of it.
    return ws::Physics::Linecast(now, from, hit, Mask());
}
