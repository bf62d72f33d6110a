// The character capsule: moves by sweeping its capsule through the world and sliding along
// what it meets, and finds the ground under it.
#include <algorithm>
#include "engine/core/engine_access.h"
#include <cmath>

#include "engine/physics/world_impl.h"
#include "platform/time.h"

namespace ws {

// velocity_ and flags_ are not carried over, as they describe the original's last move.
CharacterController::CharacterController(const CharacterController& o)
    : Collider(o),
      height(o.height),
      radius(o.radius),
      slopeLimit(o.slopeLimit),
      skinWidth(o.skinWidth) {}

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.base<Collider>()
        .field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth);
}

// The world does the sweep and collects the hits. The transform, flags_ and velocity_ are all
// updated before the first callback runs, so receivers see the finished move.
CollisionFlags CharacterController::Move(Vector3 motion) {
    Transform* t = transform();
    Vector3 before = t->position();
    std::vector<ControllerColliderHit> hits;
    auto* w = detail::CurrentWorld();
    if (w && physicsState(ws::EngineOnly())) {
        flags_ = w->Move(this, motion, hits);
    } else {
        // With no world or no physics state nothing can block, so the whole motion is taken.
        t->SetPosition(before + motion);
        flags_ = CollisionFlags::None;
    }
    float dt = Time::deltaTime();
    // Measured from where the character ended up: a move of 1 that was stopped after 0.2 in a 0.02
    // s frame gives 10, not 50. A zero time step gives zero velocity instead of a division by
    // zero.
    velocity_ = dt > 0 ? (t->position() - before) / dt : Vector3{};

    // Tell the character's own components what it touched; they may switch things off.
    std::vector<Ref<Collider>> touched;
    // Runs parallel to hits, index by index. The raw pointers in hits cannot tell whether a
    // callback destroyed the collider; these can.
    for (const auto& h : hits) touched.emplace_back(h.collider);
    std::vector<Ref<Component>> comps;
    // A copy of the list, so a callback may add or remove components while the loop runs.
    for (auto& c : gameObject()->components()) comps.emplace_back(c.get());
    for (size_t i = 0; i < hits.size(); ++i) {
        if (!touched[i].get()) continue;
        for (auto& ref : comps) {
            Component* c = ref.get();
            auto* receiver = dynamic_cast<ControllerColliderHitReceiver*>(c);
            // Tested anew for each receiver, since the one before may have disabled this component
            // or destroyed the collider.
            if (receiver && c->isActiveAndEnabled() && touched[i].get())
                receiver->OnControllerColliderHit(hits[i]);
        }
    }
    return flags_;
}

// Answered by a probe in the world, not from the flags of the last Move.
bool CharacterController::isGrounded() const {
    auto* w = detail::CurrentWorld();
    return w && const_cast<CharacterController*>(this)->physicsState(ws::EngineOnly()) && w->Grounded(this);
}

namespace detail {
namespace {

// Kept between the capsule and what it stops against, so the next sweep starts clear.
constexpr float kGap = 0.005f;

// The exact test, for a single collider. Colliders under the character's own transform never block
// it, so things it carries do not hold it back.
bool Blocks(const WorldImpl& w, const Collider* c, const CharacterController* cc) {
    return c && !c->isTrigger && c != cc && !c->transform()->IsChildOf(cc->transform()) &&
           !w.IsIgnored(c, cc);
}

// The coarse test, made per collision object before its shape is looked at. A body can hold
// several colliders, so which of them count is left to Blocks; here only a body without any is
// passed by.
bool MayBlock(const btBroadphaseProxy* proxy, const CharacterController* cc) {
    const Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || e->kind == Entry::Trigger || e->collider == cc) return false;
    if (e->kind == Entry::Body) return !e->body->children.empty();
    ReadyForQuery(proxy);
    return true;
}

// Keeps the nearest blocking hit of one sweep; collider stays null when nothing blocked. Returning
// the closest fraction unchanged leaves a hit out, and the sweep goes on past it.
struct SweepHit final : btCollisionWorld::ConvexResultCallback {
    const WorldImpl* world = nullptr;
    const CharacterController* cc = nullptr;
    // Has to be set to the sweep's own motion: with the zero default every dot product below is 0
    // and each hit would be left out.
    btVector3 motion{0, 0, 0};
    Collider* collider = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(proxy, cc); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_hitCollisionObject, child);
        if (!Blocks(*world, c, cc)) return m_closestHitFraction;
        // Motion (1, 0, 0) over a floor with normal (0, 1, 0) gives a dot product of 0 and passes;
        // (1, -0.1, 0) gives -0.1 and is stopped.
        btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
        // Touching something we are moving away from (or along) does not stop us.
        if (n.length2() < 1e-12f || n.dot(motion) >= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = r.m_hitPointLocal;
        normal = n.normalized();
        return r.m_hitFraction;
    }
};

// The deepest overlap with each collider the capsule is stuck in; normals point out of them.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    const WorldImpl* world = nullptr;
    const CharacterController* cc = nullptr;
    const btCollisionObject* self = nullptr;
    struct Deepest {
        Collider* collider;
        float distance;
        btVector3 normal;
    };
    std::vector<Deepest> deepest;  // in the order found, so runs replay exactly

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayBlock(proxy, cc); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may hand over the two objects in either order. Its normal points from B towards
        // A, so it is flipped when the capsule is B.
        bool selfFirst = w0->getCollisionObject() == self;
        Collider* c = ColliderOf(selfFirst ? w1 : w0);
        float d = static_cast<float>(cp.getDistance());
        // A negative distance is the depth of an overlap; mere touching does not count.
        if (d >= 0 || !Blocks(*world, c, cc)) return 0;
        btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // One entry per collider keeps the push from adding up: three contact points with one box
        // must move the capsule out once, not three times.
        auto it = std::find_if(deepest.begin(), deepest.end(),
                               [c](const Deepest& x) { return x.collider == c; });
        if (it == deepest.end())
            deepest.push_back({c, d, n});
        else if (d < it->distance)
            *it = {c, d, n};
        return 0;
    }
};

}  // namespace

// Pushes the capsule out of overlaps, then sweeps and slides in turns. All of it works on the
// local pos; the transform is written once, at the end. motion is a distance for this call, not a
// speed.
CollisionFlags WorldImpl::Move(CharacterController* cc, Vector3 motion,
                               std::vector<ControllerColliderHit>& hits) {
    ColliderState* s = cc->physicsState(ws::EngineOnly());
    // Flagged before Sync, so that a capsule whose settings changed is swept with its new shape.
    if (!SameShapeKey(*s, false)) {
        s->needsAttach = true;
        Changed();
    }
    Sync(false);
    Transform* t = cc->transform();
    if (!s->object) {
        t->SetPosition(t->position() + motion);
        return CollisionFlags::None;
    }
    const auto* shape = static_cast<const btConvexShape*>(s->shape.get());
    // The capsule stands upright however its object is turned.
    const btQuaternion upright = btQuaternion::getIdentity();
    // This is the shape's centre, which may differ from the transform's position; that is why only
    // the shift pos - start is added to the transform below.
    const btVector3 start = ShapeWorldPose(*s).getOrigin();
    btVector3 pos = start;

    // Get out of anything the capsule starts inside (it may have grown, or been put there).
    for (int i = 0; i < 4; ++i) {
        // contactTest takes the pose from the object itself, so the object must follow pos in each
        // round.
        s->object->setWorldTransform(btTransform(upright, pos));
        Overlaps o;
        o.world = this;
        o.cc = cc;
        o.self = s->object.get();
        world_->contactTest(s->object.get(), o);
        if (o.deepest.empty()) break;
        // An overlap of 0.02 moves the capsule 0.025. Leaving one collider can push it into
        // another, hence the repeated rounds.
        for (const auto& d : o.deepest) pos += d.normal * (-d.distance + kGap);
    }

    CollisionFlags flags = CollisionFlags::None;
    const float cosSlope = std::cos(cc->slopeLimit * Mathf::Deg2Rad);
    // Taken from the motion asked for, so all hits of this call report the same direction and
    // length, however the slide bends.
    const Vector3 moveDir = motion.normalized();
    const float moveLength = motion.magnitude();
    btVector3 remaining = ToBt(motion);
    // The limit ends the slide in a tight corner; motion still left after the fifth sweep is
    // dropped.
    for (int i = 0; i < 5 && remaining.length2() > 1e-12f; ++i) {
        SweepHit hit;
        hit.world = this;
        hit.cc = cc;
        hit.motion = remaining;
        world_->convexSweepTest(shape, btTransform(upright, pos),
                                btTransform(upright, pos + remaining), hit);
        if (!hit.collider) {
            pos += remaining;
            break;
        }
        float f = static_cast<float>(hit.m_closestHitFraction);
        const btVector3 n = hit.normal;
        // f is the free share of the motion: with 2 units remaining and f = 0.25 the capsule goes
        // 0.5, then kGap away from the surface.
        pos += remaining * f + n * kGap;
        // Sorted by the normal alone, whatever slopeLimit says: a 60 degree slope (n.y = 0.5)
        // counts as Below even when it is too steep to walk.
        if (n.y() > 0.1f)
            flags = flags | CollisionFlags::Below;
        else if (n.y() < -0.1f)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
        ColliderState* hs = hit.collider->physicsState(ws::EngineOnly());
        hits.push_back({cc, hit.collider, hs && hs->body ? hs->body->rb : nullptr,
                        hit.collider->gameObject(), FromBt(hit.point), FromBt(n), moveDir,
                        moveLength});
        // Slide along what stopped us. Walkable ground soaks up the downward part, so a
        // standing character does not creep down a slope; walls are never climbed.
        btVector3 left = remaining * (1 - f);
        // A slopeLimit of 45 gives cosSlope of about 0.707: a 30 degree slope (n.y = 0.866) is
        // walkable, a 60 degree one (0.5) is handled as a wall. On the 30 degree slope, level
        // motion of 1 straight uphill becomes 0.75 forward and 0.433 up, while a pure fall becomes
        // zero.
        if (n.y() >= cosSlope) {
            left.setY(0);
            remaining = left - n * left.dot(n);
        } else {
            // Upward motion the character already had, as in a jump, is kept, but the slide may
            // not add to it. Level motion of 1 into a 60 degree slope would turn into 0.25 forward
            // and 0.433 up; with rise = 0 the upward part is cut.
            float rise = std::max(static_cast<float>(left.y()), 0.0f);
            remaining = left - n * left.dot(n);
            if (remaining.y() > rise) remaining.setY(rise);
        }
    }

    t->SetPosition(t->position() + FromBt(pos - start));
    // Both follow SetPosition: the overlap rounds left the collision object at a trial pose, and
    // the key must match the transform's new one.
    MoveOwnObject(*s);
    s->poseKey = KeysOf(t).pose;
    return flags;
}

bool WorldImpl::Grounded(const CharacterController* cc) {
    ColliderState* s = const_cast<CharacterController*>(cc)->physicsState(ws::EngineOnly());
    if (!SameShapeKey(*s, false)) {
        s->needsAttach = true;
        Changed();
    }
    Sync(false);
    if (!s->object) return false;
    // The slack keeps ground right at the slope limit from failing through rounding.
    const float minUp = std::cos(cc->slopeLimit * Mathf::Deg2Rad) - 1e-3f;
    const btVector3 pos = ShapeWorldPose(*s).getOrigin();
    // The probe reaches this far above and below the capsule. The floor of 0.01 has to stay larger
    // than kGap, the space Move leaves under a standing character, or the ground would be missed.
    const btVector3 probe(0, std::max(cc->skinWidth, 0.01f), 0);

    // The answer depends only on the capsule and on what lies where it probes. A player
    // standing still asks every frame, so it is kept while neither changed.
    const uint64_t key = GroundKey(*s, cc, pos, probe);
    if (s->groundKnown && s->groundKey == key) return s->grounded;
    s->groundKnown = true;
    s->groundKey = key;
    s->grounded = ProbeGround(cc, *s, pos, probe, minUp);
    return s->grounded;
}

// Whatever ProbeGround depends on must go into this hash, or Grounded would keep giving an old
// answer.
uint64_t WorldImpl::GroundKey(const ColliderState& s, const CharacterController* cc,
                              const btVector3& pos, const btVector3& probe) const {
    Hash64 h;
    h.Put(pos.x()), h.Put(pos.y()), h.Put(pos.z()), h.Put(probe.y());
    h.Put(cc->slopeLimit), h.Put(reinterpret_cast<uintptr_t>(s.shape.get()));
    h.Put(ignoredVersion_);
    h.Put(s.entry.serial);  // the capsule itself rebuilt
    uint64_t around = 0;
    btVector3 lo, hi, lo2, hi2;
    // The boxes at both ends of the probe are joined into one that covers its whole path.
    s.shape->getAabb(btTransform(btQuaternion::getIdentity(), pos + probe), lo, hi);
    s.shape->getAabb(btTransform(btQuaternion::getIdentity(), pos - probe), lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    // Each collision object near the probe: which it is, its shape and where it stands.
    struct Near final : btBroadphaseAabbCallback {
        const CharacterController* cc = nullptr;
        uint64_t* around = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            // The same filter as the sweep's, so triggers and the capsule itself do not spoil the
            // kept answer.
            if (!MayBlock(proxy, cc)) return true;
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const btCollisionShape* shape = obj->getCollisionShape();
            const btTransform& tf = obj->getWorldTransform();
            Hash64 one;
            one.Put(reinterpret_cast<uintptr_t>(obj));
            one.Put(reinterpret_cast<uintptr_t>(shape));
            if (const Entry* e = EntryOf(obj)) one.Put(e->serial);
            // A compound keeps its address when its children change; its revision tells.
            if (shape->isCompound())
                one.Put(static_cast<uint64_t>(
                    static_cast<const btCompoundShape*>(shape)->getUpdateRevision()));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) one.Put(tf.getBasis()[r][c]);
            for (int i = 0; i < 3; ++i) one.Put(tf.getOrigin()[i]);
            // Summed, so the order the broadphase hands them out in does not matter.
            *around += one.value;
            return true;
        }
    } near;
    near.cc = cc;
    near.around = &around;
    broadphase_->aabbTest(lo - margin, hi + margin, near);
    h.Put(around);
    return h.value;
}

// Sweeps from probe above pos to probe below it. Starting higher lets a capsule that has sunk in
// slightly still meet the ground from above.
bool WorldImpl::ProbeGround(const CharacterController* cc, ColliderState& st, const btVector3& pos,
                            const btVector3& probe, float minUp) {
    ColliderState* s = &st;
    const auto* shape = static_cast<const btConvexShape*>(s->shape.get());
    const btQuaternion upright = btQuaternion::getIdentity();
    SweepHit hit;
    hit.world = this;
    hit.cc = cc;
    hit.motion = -probe;
    world_->convexSweepTest(shape, btTransform(upright, pos + probe),
                            btTransform(upright, pos - probe), hit);
    // The nearest blocking surface settles it: if that is too steep, the answer is false without a
    // look at the overlaps.
    if (hit.collider) return hit.normal.y() >= minUp;

    // Sunk deeper than the probe: resting on whatever pushes up from below.
    Overlaps o;
    o.world = this;
    o.cc = cc;
    o.self = s->object.get();
    world_->contactTest(s->object.get(), o);
    // One walkable push is enough, even when a wall overlaps too.
    return std::any_of(o.deepest.begin(), o.deepest.end(),
                       [&](const Overlaps::Deepest& d) { return d.normal.y() >= minUp; });
}

}  // namespace detail
}  // namespace ws
