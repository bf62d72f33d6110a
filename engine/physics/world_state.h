// Inside the physics module: what the world keeps for each registered collider and body,
// and the Bullet world itself. Only engine/physics includes this (it brings in Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include "platform/compat/bit.h"
#include <cstdint>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics.h"
#include "platform/transform.h"

namespace ws::detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

// What a Bullet collision object stands for; its user pointer points at one of these.
struct Entry {
    enum Kind { Static, Trigger, Controller, Body } kind = Static;
    Collider* collider = nullptr;  // for everything but Body
    BodyState* body = nullptr;     // for Body, and for a trigger that rides on a body
    bool ground = false;           // a still height field: rays walk it cell by cell
    // Set anew each time its Bullet object is (re)built or re-added: an object that took the
    // address of one just freed still tells apart from it.
    uint64_t serial = 0;
};

// Everything a shape was built from, so a change of fields or scale shows as a difference.
using ShapeKey = std::array<double, 20>;
// The plain numbers among them, as their bits (ColliderState::keyBits).
using KeyBits = std::array<uint32_t, 11>;
constexpr size_t kShapeScaleBits = 3;  // the scale comes first

struct ColliderState {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, kept for the frequent looks
    size_t index = 0;  // in the world's list
    bool isController = false;
    // The collider's class, found once: shapes and keys are built without asking again.
    enum class Shape { Box, Sphere, Capsule, Controller, Mesh, Terrain, None } kind = Shape::None;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;  // kept alive for a mesh shape
    std::vector<float> heightData;              // kept alive for a height field
    btVector3 offset{0, 0, 0};  // shape centre from the collider's centre, rotated frame
    ShapeKey key{};
    bool hasKey = false;
    // The key's plain fields as their bits, for a quick look whether they still hold: the
    // scale, then the centre, the trigger flag, the kind's sizes and the revision. Only for
    // the kinds made of plain numbers, none of them NaN (`bitsHold`), built on a body or not
    // (`bitsOnBody`).
    KeyBits keyBits{};
    bool bitsHold = false, bitsOnBody = false;
    uint32_t revision = 0;  // bumped by Refresh for data the key does not see

    BodyState* body = nullptr;  // the body whose compound holds this shape, or a trigger's
    std::unique_ptr<btCollisionObject> object;  // own object: static, trigger or controller
    Entry entry;

    uint64_t poseKey = 0, chainKey = 0;
    bool needsAttach = true;

    // The colliders it was told to ignore (ids), so that its pairs go with it.
    std::vector<uint64_t> ignoredWith;

    // A character's last ground probe, and what it was made of.
    bool groundKnown = false, grounded = false;
    uint64_t groundKey = 0;
};

// The plain fields of a box, sphere, capsule or controller as bits, in the key's order after
// the scale's place (the centre, the trigger flag, the kind's sizes, the revision); false
// for any other kind (its fields are more than numbers).
inline bool ShapeFieldBits(const ColliderState& s, KeyBits& out) {
    using Shape = ColliderState::Shape;
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    const Collider* c = s.collider;
    out[3] = bits(c->center.x);
    out[4] = bits(c->center.y);
    out[5] = bits(c->center.z);
    out[6] = c->isTrigger;
    out[10] = s.revision;
    switch (s.kind) {
        case Shape::Box: {
            auto* b = static_cast<const BoxCollider*>(c);
            out[7] = bits(b->size.x), out[8] = bits(b->size.y), out[9] = bits(b->size.z);
            return true;
        }
        case Shape::Sphere:
            out[7] = bits(static_cast<const SphereCollider*>(c)->radius);
            out[8] = out[9] = 0;
            return true;
        case Shape::Capsule: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            out[7] = bits(cap->radius), out[8] = bits(cap->height);
            out[9] = static_cast<uint32_t>(cap->direction);
            return true;
        }
        case Shape::Controller: {
            auto* cc = static_cast<const CharacterController*>(c);
            out[7] = bits(cc->radius), out[8] = bits(cc->height);
            out[9] = 0;
            return true;
        }
        default:
            return false;
    }
}

// Whether the collider's fields (its scale aside) hold the very bits its key was made of:
// then they are the same values. False also where only the full look can tell.
inline bool FieldBitsHold(const ColliderState& s, bool onBody) {
    if (!s.bitsHold || onBody != s.bitsOnBody) return false;
    KeyBits now;
    if (!ShapeFieldBits(s, now)) return false;
    for (size_t i = kShapeScaleBits; i < now.size(); ++i)
        if (now[i] != s.keyBits[i]) return false;
    return true;
}

// The same with the scale too (unless `scaleKnown`: the caller knows it is the key's).
inline bool KeyBitsHold(const ColliderState& s, bool onBody, bool scaleKnown) {
    if (!FieldBitsHold(s, onBody)) return false;
    if (scaleKnown) return true;
    const Vector3 scale = s.transform->lossyScale();
    return std::bit_cast<uint32_t>(scale.x) == s.keyBits[0] &&
           std::bit_cast<uint32_t>(scale.y) == s.keyBits[1] &&
           std::bit_cast<uint32_t>(scale.z) == s.keyBits[2];
}

struct BodyState {
    Rigidbody* rb = nullptr;
    const Transform* transform = nullptr;  // the body's, kept for the frequent looks
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Entry entry;
    std::vector<ColliderState*> children;  // colliders in the compound
    bool inWorld = false;
    bool dirty = true;  // compound or body kind changed: re-add to the world
    uint64_t poseKey = 0;
    // Its transform's pose key as a collider on it last found it, while anyWrite() has not
    // moved on since: the same transform's key, not worked out twice.
    uint64_t seenPose = 0, seenPoseAt = ~0ull;
    float appliedMass = -1;
    bool appliedKinematic = false, appliedGravity = true;
    btVector3 preStepVelocity{0, 0, 0};
    btVector3 pendingSpin{0, 0, 0};  // angular velocity to add at the next step
    // A kinematic body that no pair holds (nothing simulated and no trigger near it: a
    // flying bird, most steps) sleeps in Bullet, whose step then passes it by. Each step
    // works out its velocity from its move as Bullet would; its spin, which costs more, only
    // when asked (SettleSpin), from the pose it turned from.
    bool paired = false;       // in a pair of the broadphase this step
    bool spinPending = false;  // the spin of the last step is still to be worked out
    float spinStep = 0;
    btTransform spinFrom = btTransform::getIdentity();
    // Its bounds where it stands, as Bullet reckons them, while known from its last move.
    bool boundsKnown = false;
    btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    // The compound's own box, as its bounds anywhere are reckoned from (KeepLocalBounds).
    btVector3 localCentre{0, 0, 0}, localHalf{0, 0, 0};
};

// Bullet's btDbvtBroadphase::setAabb for an entry among the moving ones whose new box lies
// inside the room the entry keeps (a flying bird, most steps): the same counts, the same
// place in its stage lists, the same stored box, without the call. Any other case goes to
// Bullet's own setAabb.
void SetBoxWithinEntry(btDbvtBroadphase& broadphase, btDbvtProxy* proxy, const btVector3& lo,
                       const btVector3& hi, btDispatcher* dispatcher);

// Keeps the compound's own box in the body, after any change of its children.
void KeepLocalBounds(BodyState& b);
// The body's bounds at `pose` with its compound as it was last kept: the very box Bullet's
// compound gives (the same products and sums in the same order), without its calls.
inline void BodyBounds(const BodyState& b, const btTransform& pose, btVector3& lo,
                       btVector3& hi) {
    const btMatrix3x3 turned = pose.getBasis().absolute();
    const btVector3 centre = pose(b.localCentre);
    const btVector3 extent = b.localHalf.dot3(turned[0], turned[1], turned[2]);
    lo = centre - extent;
    hi = centre + extent;
}

// A quiet kinematic body's spin of the last step, worked out now if it was not yet.
void SettleSpin(BodyState& b);

// An unordered pair of colliders, by id.
struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const { return k.a * 0x9e3779b97f4a7c15ull ^ k.b; }
};
inline uint64_t IdBits(const Object* o) {
    ObjectId id = o->id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
inline PairKey MakePair(const Collider* x, const Collider* y) {
    uint64_t a = IdBits(x), b = IdBits(y);
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

// FNV-1a over whole 64-bit words: keys that only need to tell states apart.
struct Hash64 {
    uint64_t value = 1469598103934665603ull;
    void Put(uint64_t v) { value = (value ^ v) * 1099511628211ull; }
    // Any other integer (an address on a 32-bit target, a version counter) as a word.
    template <class T>
        requires std::is_integral_v<T>
    void Put(T v) { Put(static_cast<uint64_t>(v)); }
    void Put(float f) { Put(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    void Put(double d) { Put(std::bit_cast<uint64_t>(d)); }
};

// A walk up a transform chain: one key for the poses (any write anywhere changes it) and
// one for the chain itself (a new parent changes it).
struct ChainKeys {
    uint64_t pose = 0, chain = 0;
};
inline ChainKeys KeysOf(const Transform* t) {
    Hash64 chain, pose;
    for (; t; t = t->parent()) {
        auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
        chain.Put(bits);
        pose.Put(bits);
        pose.Put(static_cast<uint64_t>(t->version()));
    }
    return {pose.value, chain.value};
}

// World pose of a collider's shape (its centre, its rotation; upright for a controller).
btTransform ShapeWorldPose(const ColliderState& s);
// A body's world pose.
inline btTransform BodyWorldPose(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}
inline btTransform BodyWorldPose(const Rigidbody* rb) { return BodyWorldPose(rb->transform()); }

// Shape building (shapes.cpp).
ColliderState::Shape ShapeOf(const Collider* c);
// `scale`, when given, stands for the transform's (the caller knows it has not changed).
ShapeKey ComputeShapeKey(const ColliderState& s, bool onBody, const Vector3* scale = nullptr);
// Gives the collider the key of its fields as they are now.
void KeyShape(ColliderState& s, bool onBody);
// The key's values compared with the fields' as they are now, read in place (shapes.cpp).
bool SameShapeKeyValues(const ColliderState& s, bool onBody, bool scaleKnown);
// Whether the collider's key as it would be computed now equals the one it holds (false
// when it holds none). `scaleKnown` skips the scale (the caller knows it is the one the key
// holds). The same bits are the same values, looked at first in line; other bits may still
// be equal values (-0 and 0).
inline bool SameShapeKey(const ColliderState& s, bool onBody, bool scaleKnown = false) {
    return s.hasKey &&
           (KeyBitsHold(s, onBody, scaleKnown) || SameShapeKeyValues(s, onBody, scaleKnown));
}
// Builds s.shape for the object's current scale; leaves it empty when the fields make no
// shape (an empty mesh, too few heights).
void BuildShape(ColliderState& s, bool onBody);

// Readies the shape of a proxy's object for a ray or a sweep, which Bullet walks without
// asking the shape (a mesh's tree is built when first reached: shapes.cpp). Every ray and
// sweep callback calls it for each object it lets through.
void ReadyForQuery(const btBroadphaseProxy* proxy);

// The collider a hit on `obj` stands for; `child` is the compound child index, or -1.
Collider* ColliderOf(const btCollisionObject* obj, int child);
// The collider behind a wrapper, walking up through compound children and triangles.
Collider* ColliderOf(const btCollisionObjectWrapper* w);
// A hit's normal in world space, from what a query callback reports.
inline btVector3 WorldNormal(const btCollisionObject* obj, const btVector3& n, bool inWorld) {
    return inWorld ? n : obj->getWorldTransform().getBasis() * n;
}
inline const Entry* EntryOf(const btCollisionObject* obj) {
    return obj ? static_cast<const Entry*>(obj->getUserPointer()) : nullptr;
}

}  // namespace ws::detail
