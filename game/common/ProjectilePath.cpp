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
    return ws::Physics::Linecast(from, now, hit, Mask());
}
