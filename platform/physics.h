// Physics as the game sees it: colliders, rigid bodies, the character capsule, contact and
// trigger callbacks, and the ws::Physics queries (ray casts, sphere overlap, sweeps).
//
// Bodies step at the fixed rate on the scaled clock. Writing an object's transform moves its
// collider or body; a simulated body writes its pose back to its transform after each step.
// Shape fields (size, radius, centre...) take effect at the next step, or at once with
// Collider::Refresh(). Without a physics world in the engine every query misses and the
// components do nothing, so scenes work without physics.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/layers.h"
#include "platform/math.h"

namespace ws {

class Mesh;
class Rigidbody;
class Collider;
class CharacterController;

namespace detail {
struct ColliderState;
struct BodyState;
}  // namespace detail

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // points from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;  // negative while the two overlap
};

// What OnCollisionEnter receives: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    GameObject* gameObject = nullptr;  // the other body's object, else the collider's
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    // This side's velocity minus the other's, taken before the step that made the contact.
    Vector3 relativeVelocity;
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // faces the ray
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the hit collider's body, if any
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

// A collision shape on an object, on the object's layer. The body it belongs to is the
// Rigidbody on its object or on the nearest parent; without one it is static. A trigger
// reports overlaps (OnTriggerEnter/Stay/Exit) instead of colliding, and queries pass
// through it. A collider switched off while touching something raises no exit.
class Collider : public Component {
public:
    static void Reflect(TypeBuilder<Collider>& t);

    bool isTrigger = false;
    Vector3 center{};  // in the object's local space

    Rigidbody* attachedRigidbody() const;
    // Applies changed shape fields now rather than at the next step.
    void Refresh();

    // Engine bookkeeping: the world's record of this collider while it is registered.
    detail::ColliderState*& physicsState(EngineKey) { return state_; }

protected:
    Collider() = default;
    Collider(const Collider& o);
    void OnEnable() override;
    void OnDisable() override;

private:
    detail::ColliderState* state_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    static void Reflect(TypeBuilder<BoxCollider>& t);
    Vector3 size{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    static void Reflect(TypeBuilder<SphereCollider>& t);
    float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    int direction = 1;  // the long axis: 0 x, 1 y, 2 z
};

// A triangle mesh. Static meshes collide as triangles; under a Rigidbody, or with `convex`,
// the mesh collides as its convex hull (a moving triangle soup does not collide reliably).
class MeshCollider final : public Collider {
public:
    static void Reflect(TypeBuilder<MeshCollider>& t);
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;
};

// A height field whose corner is at the object's position: `samplesX` by `samplesZ`
// heights, row by row along z (heights[z * samplesX + x]), each 0..1 of size.y, spread
// over size.x by size.z. After changing the heights at run time call Refresh().
class TerrainCollider final : public Collider {
public:
    static void Reflect(TypeBuilder<TerrainCollider>& t);
    int samplesX = 0, samplesZ = 0;
    std::vector<float> heights;
    Vector3 size{100, 30, 100};
    // How each square of four samples splits in two: by default all along the same diagonal;
    // alternating, like a chequer board, from sample (x, z) to (x+1, z+1) where x + z is even
    // and across the other way where it is odd.
    bool alternateDiagonals = false;
};

enum class ForceMode {
    Force,          // newtons, applied over the next step
    Acceleration,   // like Force, ignoring the mass
    Impulse,        // newton-seconds, at once
    VelocityChange  // like Impulse, ignoring the mass
};

// A simulated body. Its colliders are those on its object and its children (down to the
// next Rigidbody); its centre of mass is its object's origin. Kinematic bodies follow their
// transform and push dynamic bodies without being pushed; a force (not an impulse) given
// to one acts at the next step only if the body has turned dynamic by then.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    static void Reflect(TypeBuilder<Rigidbody>& t);

    // Fields take effect at the next step (forces read them at once).
    float mass = 1;
    // Each step, velocity *= 1 / (1 + drag * dt); the same for angularDrag and spin.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    bool IsSleeping() const;
    void WakeUp();

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);  // local axes
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from `position`. With d the distance from the explosion to the body's
    // bounds (0 inside them): nothing when radius > 0 and d > radius; otherwise a force of
    // explosionForce * (1 - d / radius) (the full force when radius is 0) through the centre
    // of mass, along the direction from (position - up * upwardsModifier) to the centre of
    // mass. A positive upwards modifier lowers the apparent centre, so the push also lifts.
    void AddExplosionForce(float explosionForce, Vector3 position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // Engine bookkeeping.
    detail::BodyState*& physicsState(EngineKey) { return state_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    detail::BodyState* state_ = nullptr;
    Vector3 velocity_{}, angularVelocity_{};  // kept while the body is not in a world
};

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool Any(CollisionFlags f, CollisionFlags mask) {
    return (static_cast<int>(f) & static_cast<int>(mask)) != 0;
}

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Vector3 point, normal;
    Vector3 moveDirection;  // of the whole Move
    float moveLength = 0;
};

// A component on a character's object that wants to hear what its Move touched.
class ControllerColliderHitReceiver {
public:
    virtual ~ControllerColliderHitReceiver() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

// An upright capsule that moves only when told to, sliding along what it meets. It is a
// collider too: rays hit it and triggers see it. It never collides with colliders of its
// own object's subtree.
class CharacterController final : public Collider {
public:
    CharacterController() = default;
    CharacterController(const CharacterController& o);
    static void Reflect(TypeBuilder<CharacterController>& t);

    float height = 2;  // end to end, caps included
    float radius = 0.5f;
    float slopeLimit = 45;    // degrees; steeper ground counts as a wall
    float skinWidth = 0.08f;  // how far below the capsule the ground still counts

    // Moves by `motion`, sliding along surfaces; says which sides touched something.
    CollisionFlags Move(Vector3 motion);
    // Standing on a collider: walkable ground within skinWidth below the capsule.
    bool isGrounded() const;
    // The last Move's displacement over that frame's time.
    Vector3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

private:
    Vector3 velocity_{};
    CollisionFlags flags_ = CollisionFlags::None;
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr LayerMask kAllLayers{0xffffffffu};
// Every layer but "Ignore Raycast": the mask queries use unless told otherwise.
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << Layers::kIgnoreRaycast)};

// The nearest non-trigger collider on the ray within maxDistance whose layer is in `mask`.
// A ray that starts inside a solid shape (box, sphere, capsule, convex mesh) does not hit it.
// Rays reach at most 100 000 units.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask mask = kDefaultRaycastLayers);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
             LayerMask mask = kDefaultRaycastLayers);
// The nearest hit on the segment from start to end.
bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers);
// The nearest collider met by a sphere swept along the ray; `point` is where they touch.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers);
// Every non-trigger collider whose volume meets the sphere, once each.
std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                     LayerMask mask = kDefaultRaycastLayers);

// From now on the two colliders pass through each other and raise no callbacks. Colliders
// of one body collide as a whole, so ignoring one pair of two bodies ignores the bodies.
// The state is forgotten when either collider is disabled.
void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
bool GetIgnoreCollision(Collider* a, Collider* b);

Vector3 gravity();
void SetGravity(Vector3 g);

// Particle collisions: a particle system tests each live particle's path from its last
// position to its new one (radius 0: a segment). On a hit, OnParticleCollision(hit object)
// goes to the emitter's components and OnParticleCollision(emitter) to the hit collider's
// object (and its body's object).
bool ParticleCollision(GameObject* emitter, Vector3 from, Vector3 to, float radius, RaycastHit& hit,
                       LayerMask mask = kDefaultRaycastLayers);
// The dispatch alone, for a system that batches its hits.
void SendParticleCollision(GameObject* emitter, Collider* hit);

}  // namespace Physics

}  // namespace ws
