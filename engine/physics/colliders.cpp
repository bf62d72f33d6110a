// The collider components: their fields, and registration with the world while enabled.
#include "engine/physics/world_impl.h"
#include "platform/renderer.h"

namespace ws {

// state_ is not copied, as it ties the original to the world; the copy is added by its own
// OnEnable.
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

// Without a current world this does nothing, and so does OnDisable.
void Collider::OnEnable() {
    if (auto* w = detail::CurrentWorld()) w->Add(this);
}

void Collider::OnDisable() {
    if (auto* w = detail::CurrentWorld()) w->Remove(this);
}

// With physics state, the world's own record answers, even if that is no body. Without it, the
// hierarchy is searched, except for a character controller, which gets null.
Rigidbody* Collider::attachedRigidbody() const {
    if (state_) return state_->body ? state_->body->rb : nullptr;
    if (dynamic_cast<const CharacterController*>(this) || !gameObject()) return nullptr;
    // Starts at the collider's own object and climbs. A disabled Rigidbody is passed over, so an
    // enabled one on the parent is returned instead.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::Refresh() {
    if (auto* w = detail::CurrentWorld()) w->Refresh(this);
}

// The base call brings in isTrigger and center, so each collider type lists just the fields it
// adds.
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>().field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>().field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.base<Collider>()
        .field("sharedMesh", &MeshCollider::sharedMesh)
        .field("convex", &MeshCollider::convex);
}

void TerrainCollider::Reflect(TypeBuilder<TerrainCollider>& t) {
    t.base<Collider>()
        .field("samplesX", &TerrainCollider::samplesX)
        .field("samplesZ", &TerrainCollider::samplesZ)
        .field("heights", &TerrainCollider::heights)
        .field("size", &TerrainCollider::size)
        .field("alternateDiagonals", &TerrainCollider::alternateDiagonals);
}

}  // namespace ws
