// Inside the physics module: the Bullet world and the bookkeeping that keeps it in step with
// the scene objects.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/world_state.h"

namespace ws::detail {

class WorldImpl;

// Decides which pairs of collision objects Bullet looks at.
struct PairFilter final : btOverlapFilterCallback {
    const WorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;

    // Registration, from the components' OnEnable/OnDisable.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Refresh(Collider* c);

    // Brings Bullet up to date with the transforms. `full` also re-reads the components'
    // fields (shape sizes, mass, gravity...); queries sync only what moved.
    void Sync(bool full);
    void Step(float dt);

    // Queries (queries.cpp). `to` is the end of the ray.
    bool RayTest(const btVector3& from, const btVector3& to, LayerMask mask, RaycastHit* hit);
    // Bullet's ray test among the ground objects only (`cb` filters for them): the same
    // objects, looked at the same way, without the walk of the broadphase's tree.
    void GroundRayTest(const btVector3& from, const btVector3& to,
                       btCollisionWorld::RayResultCallback& cb) const;
    bool SphereSweep(const btVector3& from, const btVector3& to, float radius, LayerMask mask,
                     RaycastHit* hit);
    std::vector<Collider*> Overlap(Vector3 position, float radius, LayerMask mask);

    // The character capsule (character_controller.cpp).
    CollisionFlags Move(CharacterController* cc, Vector3 motion,
                        std::vector<ControllerColliderHit>& hits);
    bool Grounded(const CharacterController* cc);

    void Ignore(Collider* a, Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    bool PairAllowed(const Entry& a, const Entry& b) const;

    void SetGravity(const btVector3& g);
    const btVector3& gravity() const { return gravity_; }
    // One body up to date with its component and transform; forces call it before pushing.
    // `mayHaveMoved` false skips the look at its pose (the caller knows it stands still).
    void SyncBody(BodyState& b, bool full, bool mayHaveMoved = true);

private:
    void Attach(ColliderState& s);
    void Detach(ColliderState& s);
    void RebuildBody(BodyState& b);
    void ApplyBodyFields(BodyState& b);
    void AddOwnObject(ColliderState& s, Entry::Kind kind, BodyState* rider);
    void RemoveOwnObject(ColliderState& s);
    void RemoveFromWorld(BodyState& b);
    void MoveOwnObject(ColliderState& s);
    void ForgetPairs(const Collider* c);
    // The written-transform log: which transforms are watched, and what each one holds.
    void WatchChain(Transform* t);
    void Hold(const Transform* t, ColliderState* s, BodyState* b);
    void Unhold(const Transform* t, ColliderState* s, BodyState* b);
    void MarkBelow(const Transform* t);
    void MarkBody(BodyState& b);
    void Dirty(BodyState& b) {
        b.dirty = true;
        MarkBody(b);
    }
    // One collider brought up to date; `moved` says its chain was written since the last
    // look. Fills poseScratch_ and posedScratch_.
    void SyncCollider(ColliderState& s, bool full, bool moved);
    void WriteBack();
    void MarkPairedBodies();
    void KinematicBeforeStep(BodyState& b, float dt);
    uint64_t GroundKey(const ColliderState& s, const CharacterController* cc, const btVector3& pos,
                       const btVector3& probe) const;
    bool ProbeGround(const CharacterController* cc, ColliderState& s, const btVector3& pos,
                     const btVector3& probe, float minUp);

    // Contacts (contacts.cpp).
    struct PairState {
        Ref<Collider> a, b;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // as seen from a
    };
    void GatherContacts(std::unordered_map<PairKey, PairState, PairKeyHash>& out);
    void DispatchContacts(std::unordered_map<PairKey, PairState, PairKeyHash>& now);
    Vector3 PreStepVelocity(const Collider* c) const;

    btVector3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::unordered_set<PairKey, PairKeyHash> ignored_;
    std::unordered_map<PairKey, PairState, PairKeyHash> touching_;
    // The Bullet objects of the still height fields, in the order they were added: a ray
    // that looks only at the ground asks them directly rather than walking the broadphase.
    std::vector<btCollisionObject*> grounds_;
    std::vector<uint64_t> poseScratch_;  // Sync's per-collider pose keys, kept to save allocations
    std::vector<size_t> posedScratch_;   // and the colliders whose key changed
    // The transforms of the colliders and bodies and all their parents are watched, so a sync
    // reads what was written from the log rather than looking at every collider's chain.
    // Each watched transform that holds a collider or body maps to them.
    struct Held {
        std::vector<ColliderState*> colliders;
        std::vector<BodyState*> bodies;
    };
    std::unordered_map<const Transform*, Held> held_;
    TransformLog log_;
    bool logWhole_ = true;  // false once a transform could not be watched: look at every chain
    // The colliders and bodies to visit in this sync, by index, one bit each.
    std::vector<uint64_t> colliderMarks_, bodyMarks_;
    // A query's Sync has nothing to do while no transform was written and nothing was
    // registered, removed or marked for rebuilding since the last one.
    void Changed() { ++structure_; }
    uint64_t structure_ = 0;
    uint64_t ignoredVersion_ = 0;  // bumped by every change to the ignored pairs
    // Counts the Bullet objects (re)built or re-added: each takes the next number as its
    // entry's serial.
    uint64_t attached_ = 0;
    uint64_t syncedStructure_ = ~0ull, syncedWrites_ = ~0ull;
};

// The world of the current engine, or null.
WorldImpl* CurrentWorld();

}  // namespace ws::detail
