// The Bullet world: registration of colliders and bodies, keeping Bullet in step with the
// transforms, and the fixed step.
#include "engine/physics/physics_world.h"
#include "engine/core/engine_access.h"

#include <algorithm>
#include <bit>

#include "engine/physics/world_impl.h"

namespace ws {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::current();
    return e ? e->Get<PhysicsWorld>() : nullptr;
}

namespace detail {

WorldImpl* CurrentWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? &w->impl() : nullptr;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info);

namespace {
// Bullet's defaults let bodies nod off while still visibly creeping.
constexpr float kSleepLinear = 0.05f, kSleepAngular = 0.05f;
// A body of one sphere stands for something lumpy (a dead bird, a grenade): without this it
// rolls down the gentlest slope for ever, too fast to sleep. Bullet weighs it by the other
// side's friction: 0.3 x 0.5 holds a 0.58 m ball still on a slope up to where it slides.
constexpr float kRoundRollingFriction = 0.3f;
// Such a body, once still this long, sleeps (Bullet waits two seconds, and a dead bird lies
// only a few before it is switched off).
constexpr float kRoundSettleSeconds = 0.25f;

bool IsRound(const BodyState& b) {
    return b.children.size() == 1 &&
           b.compound->getChildShape(0)->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}
constexpr float kBoundsLead = 2.0f;
constexpr int kPoolSize = 256;  // contacts and pair algorithms laid out up front

btVector3 InertiaOf(const BodyState& b, float mass) {
    btVector3 inertia(0, 0, 0);
    if (b.children.size() == 1) {
        // One shape: its own inertia moved to where it sits on the body.
        const btCollisionShape* shape = b.compound->getChildShape(0);
        shape->calculateLocalInertia(mass, inertia);
        btVector3 d = b.compound->getChildTransform(0).getOrigin();
        inertia += btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                             d.x() * d.x() + d.y() * d.y()) *
                   mass;
    } else if (b.children.size() > 1) {
        b.compound->calculateLocalInertia(mass, inertia);
    } else {
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    }
    return inertia;
}

int ChildIndex(const btCompoundShape& compound, const btCollisionShape* shape) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (compound.getChildShape(i) == shape) return i;
    return -1;
}

btTransform RelativePose(const ColliderState& s, const Rigidbody* rb) {
    return BodyWorldPose(rb).inverse() * ShapeWorldPose(s);
}

// Whether a moved body still lies inside the bounds the broadphase keeps for it (which reach
// ahead of a moving object). Then there is nothing to tell the broadphase: rays and pairs
// already find it there, and the bounds move when it leaves them.
// `lo` and `hi` get the bounds Bullet gives it there (its shape's, widened by the contact
// threshold).
bool InsideBroadphaseBounds(const BodyState& b, btVector3& lo, btVector3& hi) {
    const btRigidBody& obj = *b.body;
    auto* proxy = static_cast<const btDbvtProxy*>(obj.getBroadphaseHandle());
    if (!proxy || !proxy->leaf || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
    BodyBounds(b, obj.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    return proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(a.getRotation().dot(b.getRotation())) > 1 - 1e-7f;
}
}  // namespace

void SetBoxWithinEntry(btDbvtBroadphase& broadphase, btDbvtProxy* proxy, const btVector3& lo,
                       const btVector3& hi, btDispatcher* dispatcher) {
    const int stage = proxy->stage;
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    if (stage == btDbvtBroadphase::STAGECOUNT || !proxy->leaf ||
        !Intersect(proxy->leaf->volume, box) || !proxy->leaf->volume.Contain(box)) {
        broadphase.setAabb(proxy, lo, hi, dispatcher);
        return;
    }
    // Counted as an update call that moved nothing in the tree; then taken out of its stage's
    // list and put first in the current stage's.
    ++broadphase.m_updates_call;
    btDbvtProxy*& from = broadphase.m_stageRoots[stage];
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    proxy->stage = broadphase.m_stageCurrent;
    btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
}

WorldImpl::WorldImpl() {
    // Contacts and pair algorithms come from pools made up front; one that runs out takes
    // more from the heap, with the same results. A level keeps far fewer than Bullet's
    // default 4096 of each, which every world would otherwise lay out and touch.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&NearCallback);  // contacts.cpp
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // A moving object's bounds in the broadphase reach twice its half size ahead, so a bird
    // flying a few units a second leaves them every ten frames or so instead of every frame.
    broadphase_->setVelocityPrediction(kBoundsLead);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(gravity_);
    // Static objects only change when we move them, and then we update their bounds.
    world_->setForceUpdateAllAabbs(false);
    filter_.world = this;
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
}

WorldImpl::~WorldImpl() {
    for (auto& s : colliders_) {
        if (s->object) world_->removeCollisionObject(s->object.get());
        s->collider->physicsState(ws::EngineOnly()) = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->physicsState(ws::EngineOnly()) = nullptr;
    }
}

// --- registration ---

void WorldImpl::Add(Collider* c) {
    if (c->physicsState(ws::EngineOnly())) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = c;
    s->transform = c->transform();
    s->kind = ShapeOf(c);
    s->isController = s->kind == ColliderState::Shape::Controller;
    s->index = colliders_.size();
    c->physicsState(ws::EngineOnly()) = s.get();
    Hold(s->transform, s.get(), nullptr);
    colliders_.push_back(std::move(s));
    Changed();
}

void WorldImpl::Remove(Collider* c) {
    ColliderState* s = c->physicsState(ws::EngineOnly());
    if (!s) return;
    Detach(*s);
    ForgetPairs(c);
    uint64_t id = IdBits(c);
    for (uint64_t other : s->ignoredWith)
        ignored_.erase(id < other ? PairKey{id, other} : PairKey{other, id});
    size_t i = s->index;
    Unhold(s->transform, s, nullptr);
    c->physicsState(ws::EngineOnly()) = nullptr;
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
    Changed();
}

void WorldImpl::Add(Rigidbody* rb) {
    if (rb->physicsState(ws::EngineOnly())) return;
    auto b = std::make_unique<BodyState>();
    b->rb = rb;
    b->transform = rb->transform();
    b->index = bodies_.size();
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-6f), nullptr,
                                                  b->compound.get());
    info.m_startWorldTransform = BodyWorldPose(rb);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b->entry = {Entry::Body, nullptr, b.get()};
    b->body->setUserPointer(&b->entry);
    b->poseKey = KeysOf(rb->transform()).pose;
    rb->physicsState(ws::EngineOnly()) = b.get();
    Hold(b->transform, nullptr, b.get());
    bodies_.push_back(std::move(b));
    // Colliders below it may now belong to it rather than to a body further up.
    for (Collider* c : rb->GetComponentsInChildren<Collider>(true))
        if (ColliderState* s = c->physicsState(ws::EngineOnly())) s->needsAttach = true;
    Changed();
}

void WorldImpl::Remove(Rigidbody* rb) {
    BodyState* b = rb->physicsState(ws::EngineOnly());
    if (!b) return;
    for (auto& s : colliders_)
        if (s->body == b) {
            Detach(*s);
            s->needsAttach = true;
        }
    RemoveFromWorld(*b);
    size_t i = b->index;
    Unhold(b->transform, nullptr, b);
    rb->physicsState(ws::EngineOnly()) = nullptr;
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
    Changed();
}

void WorldImpl::Refresh(Collider* c) {
    if (ColliderState* s = c->physicsState(ws::EngineOnly())) {
        ++s->revision;
        s->needsAttach = true;
        Changed();
        Sync(false);
    }
}

// --- where each collider lives ---

void WorldImpl::Attach(ColliderState& s) {
    Detach(s);
    s.needsAttach = false;
    Collider* c = s.collider;
    BodyState* body = nullptr;
    if (!s.isController)
        for (Transform* t = c->transform(); t && !body; t = t->parent())
            if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) body = rb->physicsState(ws::EngineOnly());
    bool inCompound = body && !c->isTrigger;
    BuildShape(s, inCompound);
    KeyShape(s, inCompound);
    ChainKeys keys = KeysOf(c->transform());
    s.poseKey = keys.pose;
    s.chainKey = keys.chain;
    WatchChain(c->transform());  // its parents may be new
    if (!s.shape) return;  // nothing to collide with until the fields change
    if (s.isController) {
        AddOwnObject(s, Entry::Controller, nullptr);
    } else if (c->isTrigger) {
        AddOwnObject(s, Entry::Trigger, body);
    } else if (body) {
        body->compound->addChildShape(RelativePose(s, body->rb), s.shape.get());
        body->children.push_back(&s);
        Dirty(*body);
        s.body = body;
    } else {
        AddOwnObject(s, Entry::Static, nullptr);
    }
}

void WorldImpl::Detach(ColliderState& s) {
    if (s.object) {
        RemoveOwnObject(s);
    } else if (BodyState* b = s.body) {
        b->compound->removeChildShape(s.shape.get());
        b->children.erase(std::remove(b->children.begin(), b->children.end(), &s),
                          b->children.end());
        Dirty(*b);
    }
    s.body = nullptr;
}

void WorldImpl::AddOwnObject(ColliderState& s, Entry::Kind kind, BodyState* rider) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setWorldTransform(ShapeWorldPose(s));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    bool moves = kind == Entry::Controller || rider;
    int flags =
        moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (kind == Entry::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.entry = {kind, s.collider, rider,
               kind == Entry::Static && s.kind == ColliderState::Shape::Terrain, ++attached_};
    obj->setUserPointer(&s.entry);
    s.body = rider;
    s.object = std::move(obj);
    if (s.entry.ground) grounds_.push_back(s.object.get());
    world_->addCollisionObject(s.object.get(), btBroadphaseProxy::AllFilter,
                               btBroadphaseProxy::AllFilter);
}

void WorldImpl::RemoveOwnObject(ColliderState& s) {
    grounds_.erase(std::remove(grounds_.begin(), grounds_.end(), s.object.get()), grounds_.end());
    world_->removeCollisionObject(s.object.get());
    s.object.reset();
    s.body = nullptr;
}

void WorldImpl::MoveOwnObject(ColliderState& s) {
    s.object->setWorldTransform(ShapeWorldPose(s));
    world_->updateSingleAabb(s.object.get());
}

void WorldImpl::RemoveFromWorld(BodyState& b) {
    if (!b.inWorld) return;
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// --- bodies ---

void WorldImpl::ApplyBodyFields(BodyState& b) {
    const Rigidbody* rb = b.rb;
    btRigidBody& body = *b.body;
    float mass = std::max(rb->mass, 1e-6f);
    if (rb->isKinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, InertiaOf(b, mass));
        body.setRollingFriction(IsRound(b) ? kRoundRollingFriction : 0.0f);
        if (b.appliedKinematic || body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    bool gravityOn = rb->useGravity && !rb->isKinematic;
    if (gravityOn) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity_);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (gravityOn != b.appliedGravity || mass != b.appliedMass) body.activate(true);
    b.appliedMass = mass;
    b.appliedKinematic = rb->isKinematic;
    b.appliedGravity = gravityOn;
}

void SettleSpin(BodyState& b) {
    if (!b.spinPending) return;
    b.spinPending = false;
    if (!b.appliedKinematic) return;  // simulated since: its spin is its own
    btVector3 linear, spin;
    btTransformUtil::calculateVelocity(b.spinFrom, b.body->getInterpolationWorldTransform(),
                                       b.spinStep, linear, spin);
    b.body->setAngularVelocity(spin);
    b.body->setInterpolationAngularVelocity(spin);
}

void WorldImpl::RebuildBody(BodyState& b) {
    SettleSpin(b);  // a bird turning dynamic at its death keeps the spin it flew with
    RemoveFromWorld(b);
    KeepLocalBounds(b);
    ApplyBodyFields(b);
    btTransform pose = BodyWorldPose(b.rb);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.poseKey = KeysOf(b.rb->transform()).pose;
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.entry.serial = ++attached_;
    b.inWorld = true;
    b.dirty = false;
    b.boundsKnown = false;
    world_->updateSingleAabb(b.body.get());
}

void WorldImpl::SyncBody(BodyState& b, bool full, bool mayHaveMoved) {
    const Rigidbody* rb = b.rb;
    if (full && !b.dirty) {
        if (rb->isKinematic != b.appliedKinematic)
            b.dirty = true;
        else if (std::max(rb->mass, 1e-6f) != b.appliedMass ||
                 (rb->useGravity && !rb->isKinematic) != b.appliedGravity)
            ApplyBodyFields(b);
    }
    if (b.dirty) {
        RebuildBody(b);
        return;
    }
    if (!mayHaveMoved) return;
    const bool seen = b.seenPoseAt == Transform::anyWrite();
    const uint64_t pose = seen ? b.seenPose : KeysOf(rb->transform()).pose;
    if (pose == b.poseKey) return;
    b.poseKey = pose;
    // A new parent shows as a new pose. A key seen by the collider on the body's own object
    // comes from the chain that collider was attached with (any other attaches it again),
    // and an attach watches its chain: nothing new to watch.
    if (!seen) WatchChain(b.rb->transform());
    // Moved through its transform: a kinematic body's velocity comes from the move, a
    // dynamic body is put there and keeps its velocity.
    btTransform tf = BodyWorldPose(rb);
    b.body->setWorldTransform(tf);
    if (!rb->isKinematic) {
        SettleSpin(b);  // still kinematic in Bullet until the next step: its spin first
        b.body->setInterpolationWorldTransform(tf);
        b.body->activate(true);
    } else if (b.appliedKinematic && b.inWorld &&
               InsideBroadphaseBounds(b, b.boundsMin, b.boundsMax)) {
        b.boundsKnown = true;
        return;  // a flying bird, most frames
    }
    b.boundsKnown = false;
    world_->updateSingleAabb(b.body.get());
}

// --- keeping Bullet in step ---

// --- the written-transform log ---

void WorldImpl::WatchChain(Transform* t) {
    for (; t && logWhole_; t = t->parent())
        if (!log_.Watches(t) && !log_.Watch(t)) logWhole_ = false;
}

void WorldImpl::Hold(const Transform* t, ColliderState* s, BodyState* b) {
    Held& h = held_[t];
    if (s) h.colliders.push_back(s);
    if (b) h.bodies.push_back(b);
    WatchChain(const_cast<Transform*>(t));
    log_.SetTag(const_cast<Transform*>(t), &h);  // a map's entries stay where they are
}

void WorldImpl::Unhold(const Transform* t, ColliderState* s, BodyState* b) {
    auto it = held_.find(t);
    if (it == held_.end()) return;
    Held& h = it->second;
    h.colliders.erase(std::remove(h.colliders.begin(), h.colliders.end(), s), h.colliders.end());
    h.bodies.erase(std::remove(h.bodies.begin(), h.bodies.end(), b), h.bodies.end());
    if (h.colliders.empty() && h.bodies.empty()) {
        log_.SetTag(const_cast<Transform*>(t), nullptr);
        held_.erase(it);
    }
}

namespace {
void SetBit(std::vector<uint64_t>& bits, size_t i) {
    if (i / 64 < bits.size()) bits[i / 64] |= uint64_t{1} << (i % 64);
}
// Calls f(i) for each set bit, in increasing order.
template <class F>
void ForEachBit(const std::vector<uint64_t>& bits, F&& f) {
    for (size_t w = 0; w < bits.size(); ++w)
        for (uint64_t v = bits[w]; v; v &= v - 1)
            f(w * 64 + static_cast<size_t>(std::countr_zero(v)));
}
}  // namespace

// What a written transform moves: what it holds and what its watched children hold. Every
// parent of a held transform is watched, so the walk never misses one.
void WorldImpl::MarkBelow(const Transform* t) {
    if (const auto* h = static_cast<const Held*>(log_.TagOf(t))) {
        for (ColliderState* s : h->colliders) SetBit(colliderMarks_, s->index);
        for (BodyState* b : h->bodies) SetBit(bodyMarks_, b->index);
    }
    for (const Transform* c : t->children())
        if (log_.Watches(c)) MarkBelow(c);
}

void WorldImpl::MarkBody(BodyState& b) { SetBit(bodyMarks_, b.index); }

// --- keeping Bullet in step ---

void WorldImpl::SyncCollider(ColliderState& s, bool full, bool moved) {
    const size_t i = s.index;
    uint64_t& pose = poseScratch_[i];
    pose = s.poseKey;
    if (!s.needsAttach) {
        bool inCompound = s.body && !s.object;
        if (moved) {
            ChainKeys keys = KeysOf(s.transform);
            pose = keys.pose;
            if (keys.chain != s.chainKey) {
                s.needsAttach = true;
            } else if (keys.pose != s.poseKey) {
                if (!SameShapeKey(s, inCompound))
                    s.needsAttach = true;
            } else {
                moved = false;
            }
        }
        // Fields only: the scale is the one the shape was built for.
        if (full && !moved && !s.needsAttach && !SameShapeKey(s, inCompound, true))
            s.needsAttach = true;
    }
    if (s.needsAttach) {
        Attach(s);
        pose = s.poseKey;
    }
    if (pose == s.poseKey) return;
    if (BodyState* b = s.body; s.shape && b && !s.object && s.transform == b->transform) {
        s.poseKey = pose;  // on its body's own object: it moves with the body, nothing else
        b->seenPose = pose;  // the body's key too, until anything is written
        b->seenPoseAt = Transform::anyWrite();
    } else {
        posedScratch_.push_back(i);
    }
}

void WorldImpl::Sync(bool full) {
    const uint64_t writes = Transform::anyWrite();
    const bool restructured = structure_ != syncedStructure_;
    if (!full && !restructured && (logWhole_ ? log_.written().empty() : writes == syncedWrites_))
        return;
    // Only what was written since the last look can have moved. After a change of what is
    // registered (or before the first look) every chain is looked at; otherwise the log
    // tells what was written.
    const bool lookAtAll = restructured || !logWhole_ || syncedWrites_ == ~0ull;
    const uint64_t since = syncedWrites_ == ~0ull ? 0 : syncedWrites_;
    // Taken before the work: anything written meanwhile makes the next query look again.
    syncedWrites_ = writes;
    syncedStructure_ = structure_;
    colliderMarks_.assign((colliders_.size() + 63) / 64, 0);
    bodyMarks_.assign((bodies_.size() + 63) / 64, 0);
    if (!lookAtAll)
        for (const Transform* t : log_.written())
            if (t) MarkBelow(t);
    log_.Clear();
    // Visits what this sync looks at (every one, or the marked ones), in the list's order,
    // telling whether its chain was written.
    // `still` tells one the step's look at its fields can pass by: nothing to do there.
    auto visit = [&](auto& list, const std::vector<uint64_t>& marks, auto&& still, auto&& sync) {
        if (lookAtAll) {
            for (auto& x : list) sync(*x, x->transform->WrittenSince(since));
        } else if (full) {
            for (size_t i = 0; i < list.size(); ++i) {
                const bool moved = (marks[i / 64] >> (i % 64)) & 1;
                if (moved || !still(*list[i])) sync(*list[i], moved);
            }
        } else {
            ForEachBit(marks, [&](size_t i) { sync(*list[i], true); });
        }
    };
    // Colliders first: new ones, changed shapes and new parents settle where they belong.
    // One that was not written and whose fields hold their bits needs no more.
    poseScratch_.resize(colliders_.size());
    posedScratch_.clear();  // those whose pose key changed, in order
    visit(
        colliders_, colliderMarks_,
        [](const ColliderState& s) {
            return !s.needsAttach && FieldBitsHold(s, s.body && !s.object);
        },
        [&](ColliderState& s, bool moved) { SyncCollider(s, full, moved); });
    // Bodies: those marked were written, or had colliders come or go just now.
    visit(
        bodies_, bodyMarks_, [](const BodyState&) { return false; },
        [&](BodyState& b, bool moved) { SyncBody(b, full, moved); });
    for (size_t i : posedScratch_) {
        ColliderState& s = *colliders_[i];
        const uint64_t pose = poseScratch_[i];
        if (pose == s.poseKey || !s.shape) continue;
        s.poseKey = pose;
        if (s.object) {
            MoveOwnObject(s);
        } else if (BodyState* b = s.body; b && s.collider->gameObject() != b->rb->gameObject()) {
            // A collider on a child object: its place on the body may have changed.
            int child = ChildIndex(*b->compound, s.shape.get());
            btTransform rel = RelativePose(s, b->rb);
            if (child >= 0 && !SamePose(rel, b->compound->getChildTransform(child))) {
                b->compound->updateChildTransform(child, rel);
                KeepLocalBounds(*b);
                b->boundsKnown = false;
                if (b->inWorld) world_->updateSingleAabb(b->body.get());
            }
        }
    }
}

void WorldImpl::WriteBack() {
    for (auto& b : bodies_) {
        if (!b->inWorld || b->appliedKinematic || !b->body->isActive()) continue;
        const btTransform& tf = b->body->getWorldTransform();
        Transform* t = b->rb->transform();
        t->SetPosition(FromBt(tf.getOrigin()));
        t->SetRotation(FromBt(tf.getRotation()));
        b->poseKey = KeysOf(t).pose;
    }
}

namespace {
struct MarkPaired final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        const Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (e && e->kind == Entry::Body) e->body->paired = true;
        return true;
    }
};
}  // namespace

// Marks the bodies the step may find touching something: those in a pair of the pair
// cache, and those a moving simulated body reaches where it stands (the step refreshes that
// body's entry, which may make new pairs). It only looks: the broadphase and its pairs stay
// as the step would find them, in the same order.
void WorldImpl::MarkPairedBodies() {
    MarkPaired mark;
    for (auto& b : bodies_) b->paired = false;
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    for (auto& b : bodies_) {
        if (!b->inWorld || b->appliedKinematic || !b->body->isActive()) continue;
        btVector3 lo, hi;
        b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), lo, hi);
        broadphase_->aabbTest(lo - threshold, hi + threshold, mark);
    }
    const btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        mark.process(pairs[i].m_pProxy0);
        mark.process(pairs[i].m_pProxy1);
    }
}

// A kinematic body before the step. One in a pair goes through Bullet's step as ever; any
// other sleeps there, and gets here what Bullet's step would give it.
void WorldImpl::KinematicBeforeStep(BodyState& b, float dt) {
    btRigidBody& body = *b.body;
    b.spinPending = false;
    if (b.paired) {
        body.forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    body.forceActivationState(ISLAND_SLEEPING);
    const btTransform& now = body.getWorldTransform();
    const btTransform& was = body.getInterpolationWorldTransform();
    const btVector3 velocity = (now.getOrigin() - was.getOrigin()) / dt;
    body.setLinearVelocity(velocity);
    body.setInterpolationLinearVelocity(velocity);
    b.spinFrom = was;
    b.spinStep = dt;
    b.spinPending = true;
    body.setInterpolationWorldTransform(now);
    // The step's refresh of its broadphase entry, which Bullet gives every awake object: it
    // keeps the entry among the moving ones (one left alone passes to the still set with the
    // bounds it had when last refreshed, which the body may have flown out of since). Its
    // bounds are known from its last move, which SyncBody kept inside the entry's.
    auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
    if (!proxy) return;
    if (b.boundsKnown && proxy->stage != btDbvtBroadphase::STAGECOUNT)
        SetBoxWithinEntry(*broadphase_, proxy, b.boundsMin, b.boundsMax, dispatcher_.get());
    else
        world_->updateSingleAabb(&body);
}

void WorldImpl::Step(float dt) {
    if (dt <= 0) return;
    Sync(true);
    MarkPairedBodies();
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        if (!b->appliedKinematic) {
            body.setLinearVelocity(body.getLinearVelocity() / (1 + b->rb->drag * dt));
            body.setAngularVelocity(body.getAngularVelocity() / (1 + b->rb->angularDrag * dt) +
                                    b->pendingSpin);
        }
        b->pendingSpin.setZero();
        b->preStepVelocity = body.getLinearVelocity();
        if (b->appliedKinematic) KinematicBeforeStep(*b, dt);
    }
    world_->stepSimulation(dt, 0);
    // Bullet counts a kinematic body as static and never clears what it holds: a force a
    // kinematic body was given goes with the step it could have acted in.
    for (auto& b : bodies_) {
        btRigidBody& body = *b->body;
        if (b->appliedKinematic) {
            body.clearForces();
        } else if (body.getActivationState() == ACTIVE_TAG &&
                   body.getDeactivationTime() > kRoundSettleSeconds &&
                   body.getDeactivationTime() < gDeactivationTime && IsRound(*b)) {
            // Still as long as it takes a round body to settle: the next step puts it to
            // sleep if it stays so.
            body.setDeactivationTime(gDeactivationTime);
        }
    }
    WriteBack();
    Sync(false);  // riders and child colliders follow their bodies before callbacks run
    std::unordered_map<PairKey, PairState, PairKeyHash> now;
    GatherContacts(now);
    DispatchContacts(now);
}

void WorldImpl::SetGravity(const btVector3& g) {
    gravity_ = g;
    world_->setGravity(g);
    for (auto& b : bodies_) {
        if (b->appliedGravity) b->body->setGravity(g);
        b->body->activate(true);
    }
}

}  // namespace detail
}  // namespace ws
