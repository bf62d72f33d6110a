// The Rigidbody component: velocities and forces on its Bullet body.
#include <algorithm>

#include "engine/physics/world_impl.h"
#include "platform/time.h"

namespace ws {

// Copies the settings alone. The body state and the velocities are not carried over, so a copy
// never shares its source's Bullet body; it gets its own in OnEnable.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic) {}

// These names tie the fields to scene data, so renaming one cuts it off from scenes that use the
// old name. Velocities are not listed.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic);
}

void Rigidbody::OnEnable() {
    auto* w = detail::CurrentWorld();
    if (!w) return;
    // Add comes first because it provides state_, which the next lines use to hand over the
    // velocities kept while there was no body.
    w->Add(this);
    state_->body->setLinearVelocity(detail::ToBt(velocity_));
    state_->body->setAngularVelocity(detail::ToBt(angularVelocity_));
}

void Rigidbody::OnDisable() {
    if (!state_) return;
    // The getters read the live body while state_ is set, so both velocities must be saved before
    // Remove; OnEnable gives them back.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    if (auto* w = detail::CurrentWorld()) w->Remove(this);
}

Vector3 Rigidbody::velocity() const {
    return state_ ? detail::FromBt(state_->body->getLinearVelocity()) : velocity_;
}

// Without a body the value is kept for OnEnable. On a kinematic body the call does nothing.
void Rigidbody::SetVelocity(Vector3 v) {
    if (!state_) {
        velocity_ = v;
    } else if (!isKinematic) {
        state_->body->setLinearVelocity(detail::ToBt(v));
        // A sleeping body is not moved by the step, so a new velocity needs it awake.
        state_->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (!state_) return angularVelocity_;
    // The last step's spin may still be pending, so it is settled before the body is read.
    detail::SettleSpin(*state_);
    return detail::FromBt(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!state_) {
        angularVelocity_ = w;
    } else if (!isKinematic) {
        state_->spinPending = false;  // the new spin stands, whatever the last step's was
        state_->body->setAngularVelocity(detail::ToBt(w));
        state_->body->activate(true);
    }
}

// A kinematic body, or one that is not in the world, never counts as sleeping.
bool Rigidbody::IsSleeping() const { return state_ && !isKinematic && !state_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (state_) state_->body->activate(true);
}

namespace {
// The body with this component's current mass and kind, ready to be pushed; null when there
// is nothing to push. A kinematic body holds a force (not an impulse) until the next step,
// where it acts only if the body has turned dynamic by then: a flying bird that is shot is
// thrown as it dies.
btRigidBody* Pushable(Rigidbody* rb, detail::BodyState* state, ForceMode mode) {
    bool held = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    // The first check uses the component's field as it is now, so an impulse on a kinematic body
    // is refused before any syncing.
    if (!state || (rb->isKinematic && !held)) return nullptr;
    // Up to date first: colliders just added shape its bounds, a turned transform its axes.
    if (auto* w = detail::CurrentWorld()) {
        w->Sync(false);
        w->SyncBody(*state, true);
    }
    // The second check looks at the kind the Bullet body really has after the sync, which is what
    // decides whether an impulse can act.
    if (state->appliedKinematic && !held) return nullptr;
    state->body->activate(true);
    return state->body.get();
}
}  // namespace

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Pushable(this, state_, mode);
    if (!b) return;
    btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: 10 on a mass of
            // 3 is applied as 30 and accelerates the body by 10. The mass is the one applied to
            // the body, not the field.
            b->applyCentralForce(f * state_->appliedMass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the velocity, so mass plays no part, whereas an impulse of 6 on a
            // mass of 2 changes it by 3.
            b->setLinearVelocity(b->getLinearVelocity() + f);
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Pushable(this, state_, mode);
    if (!b) return;
    // Pushable has already synced the pose, so the basis is current when it turns the local force
    // into world axes. AddForce then repeats the checks and applies it.
    AddForce(detail::FromBt(b->getWorldTransform().getBasis() * detail::ToBt(force)), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Pushable(this, state_, mode);
    if (!b) return;
    btVector3 t = detail::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        // An angular acceleration held for one step.
        case ForceMode::Acceleration:
            // Kept as a change of spin, so the body's inertia does not come into it: 5 over a 0.02
            // step adds 0.1. Several calls add up.
            state_->pendingSpin += t * Time::fixedDeltaTime();
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t);
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Pushable(this, state_, mode);
    if (!b) return;
    AddTorque(detail::FromBt(b->getWorldTransform().getBasis() * detail::ToBt(torque)), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* b = Pushable(this, state_, mode);
    if (!b) return;
    btVector3 f = detail::ToBt(force);
    // The offset is taken from the body's origin in world axes. A force (0,0,10) at offset (0,1,0)
    // pushes the body and also adds a torque of (10,0,0).
    btVector3 rel = detail::ToBt(position) - b->getWorldTransform().getOrigin();
    float mass = state_->appliedMass;
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * mass, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // An impulse scaled by the mass changes the linear velocity by f, and the offset still
            // adds spin.
            b->applyImpulse(f * mass, rel);
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!Pushable(this, state_, mode)) return;
    const btRigidBody& b = *state_->body;
    btVector3 centre = b.getWorldTransform().getOrigin();
    // Without colliders the box is just the body's origin.
    btVector3 lo = centre, hi = centre;
    if (!state_->children.empty()) state_->compound->getAabb(b.getWorldTransform(), lo, hi);
    btVector3 p = detail::ToBt(position);
    // Distance is measured to the nearest point of the bounding box, so a blast inside the box has
    // d = 0 and full strength.
    btVector3 nearest(std::clamp(p.x(), lo.x(), hi.x()), std::clamp(p.y(), lo.y(), hi.y()),
                      std::clamp(p.z(), lo.z(), hi.z()));
    float d = static_cast<float>((nearest - p).length());
    if (radius > 0 && d > radius) return;
    // With radius 10 and d = 2.5 the factor is 0.75, so a force of 400 becomes 300. A radius of
    // zero or less means no limit and no falloff.
    float falloff = radius > 0 ? 1 - d / radius : 1;
    // Lowering the blast's origin tilts the push upwards; the falloff above still uses the real
    // position.
    Vector3 from = position - Vector3::up() * upwardsModifier;
    Vector3 dir = (detail::FromBt(centre) - from).normalized();
    // A blast exactly at the body's origin has no direction of its own, so it pushes straight up.
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

}  // namespace ws
