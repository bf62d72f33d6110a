// Ray casts, sphere sweeps and sphere overlaps, and the ws::Physics facade.
#include <algorithm>
#include "engine/core/engine_access.h"
#include <cmath>

#include "engine/physics/ground_ray.h"
#include "engine/physics/round_ray.h"
#include "engine/physics/world_impl.h"

namespace ws {
namespace detail {
namespace {

// Rays longer than this lose too much precision in Bullet's single-precision hit fraction.
constexpr float kLongestRay = 1e5f;

// Cheap first cut on a whole collision object; the exact collider is checked per hit.
bool MayHit(const btBroadphaseProxy* proxy, LayerMask mask) {
    // Filtering happens in two steps: MayHit runs before an object's shape is tested, and Accepts
    // runs on the collider that a reported hit names. An object without an entry, or a trigger
    // object, is turned away here.
    const Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || e->kind == Entry::Trigger) return false;
    // A body's colliders can sit on different layers, so a body with at least one child passes
    // whatever the mask, and Accepts decides per hit.
    if (e->kind == Entry::Body) return !e->body->children.empty();
    if (!mask.Contains(e->collider->gameObject()->layer())) return false;
    // Bullet's ray and sweep tests walk a mesh's tree directly, not through
    // LazyMeshShape::processAllTriangles, so the tree must exist before they start. Coming after
    // the layer check, this leaves masked-out meshes unbuilt.
    ReadyForQuery(proxy);
    return true;
}

// For a collider on a body, this is the first check of its layer and trigger flag.
bool Accepts(const Collider* c, LayerMask mask) {
    return c && !c->isTrigger && mask.Contains(c->gameObject()->layer());
}

// Keeps the nearest accepted hit by shrinking m_closestHitFraction as hits arrive. `among` lets
// RayTest cast at the ground and at the rest separately with the same mask.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    enum class Among { All, Ground, Rest } among = Among::All;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!MayHit(proxy, mask)) return false;
        if (among == Among::All) return true;
        bool ground = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))->ground;
        return ground == (among == Among::Ground);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound the index names the child shape; with no shape info, -1 stands for the
        // object itself. On a still mesh it can be a triangle's index, which ColliderOf ignores
        // for entries that are not bodies.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_collisionObject, child);
        // Returning the old fraction leaves the ray at its present length, so a refused collider
        // does not hide what lies behind it.
        if (!Accepts(c, mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld);
        return r.m_hitFraction;
    }
};

// The sweep's counterpart of NearestRay. It also keeps the contact point, which for a sphere does
// not lie on the path of its centre and so cannot be worked out from the fraction.
struct NearestSweep final : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    Collider* collider = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHit(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(r.m_hitCollisionObject, child);
        if (!Accepts(c, mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = r.m_hitPointLocal;  // Bullet reports the hit point in world space here
        normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
        return r.m_hitFraction;
    }
};

// Gathers each touching collider once, although Bullet may report several contact points for the
// same pair.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHit(proxy, mask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may put the probe on either side of the pair, so the other object is found by
        // comparing pointers.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        Collider* c = ColliderOf(other);
        // Bullet can report points that are still slightly apart. A gap of up to 0.001 counts as
        // touching, and overlapping shapes have a negative distance.
        if (cp.getDistance() <= 1e-3f && Accepts(c, mask) &&
            std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

// What the broadphase's ray walk needs of a ray, worked out as Bullet's own ray test does.
void AimAlong(const btVector3& from, const btVector3& to, btVector3& inverse,
              unsigned int signs[3], btScalar& lambdaMax) {
    // The two ends must differ, since the direction is normalised; RayTest returns early for a
    // zero length.
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
        // An axis the ray does not move along gets a huge inverse instead of a division by zero.
        // From (0,0,0) to (0,0,-10) the inverse is (huge, huge, -1), the signs are 0, 0, 1 and
        // lambdaMax is 10.
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < 0;
    }
    lambdaMax = dir.dot(to - from);
}

// The broadphase's walk along a ray, as Bullet's world makes it, with each object it
// reaches tested here: a sphere, a capsule or a box, alone or the one shape of a body (a
// bird), is met exactly rather than by Bullet's convex cast; anything else goes to Bullet's
// test of that object.
struct ObjectRay final : btBroadphaseRayCallback {
    // The callback is borrowed and must outlive the walk; in RayTest both live on the stack.
    btVector3 from, to;
    btTransform fromPose, toPose;
    btCollisionWorld::RayResultCallback* cb;

    ObjectRay(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& c)
        : from(a), to(b), cb(&c) {
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        AimAlong(from, to, m_rayDirectionInverse, m_signs, m_lambda_max);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (cb->m_closestHitFraction == btScalar(0)) return false;  // nothing can come nearer
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The filter must come before Test: besides sorting out layers, it makes a mesh's tree
        // ready for rayTestSingle.
        if (cb->needsCollision(obj->getBroadphaseHandle())) Test(obj);
        return true;
    }

    void Test(btCollisionObject* obj) const {
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& pose = obj->getWorldTransform();
        if (Round(obj, shape, pose, -1)) return;
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // Child index 0 goes along so that ColliderOf can find the collider inside the body. A
            // body with several shapes, or with one that Round does not know, falls through to
            // Bullet's test.
            if (compound->getNumChildShapes() == 1 &&
                Round(obj, compound->getChildShape(0), pose * compound->getChildTransform(0), 0))
                return;
        }
        btCollisionWorld::rayTestSingle(fromPose, toPose, obj, shape, pose, *cb);
    }

    // Meets a sphere, capsule or box and reports the hit as Bullet reports a convex shape it meets
    // (`child` the index in a body's compound, or -1). False for any other shape.
    bool Round(const btCollisionObject* obj, const btCollisionShape* shape,
               const btTransform& pose, int child) const {
        btScalar fraction;
        btVector3 normal;
        bool met;
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
            met = SphereRayHit(from, to, pose.getOrigin(), radius, fraction, normal);
        } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            // The half height leaves out the round ends, so ±tip are the centres of the end balls.
            // With radius 0.5 and full height 2 the straight part is 1 long, the tips lie at ±0.5
            // and the surface reaches ±1.
            btVector3 tip(0, 0, 0);
            tip[capsule->getUpAxis()] = capsule->getHalfHeight();
            const btVector3 ends[2] = {pose * -tip, pose * tip};
            met = CapsuleRayHit(from, to, ends, capsule->getRadius(), fraction, normal);
        } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            auto* box = static_cast<const btBoxShape*>(shape);
            met = BoxRayHit(from, to, pose, box->getHalfExtentsWithMargin(), fraction, normal);
        } else {
            return false;
        }
        // True means the shape was dealt with, even on a miss; false would send it to Bullet for a
        // second test. At equal fractions the hit found earlier stays.
        if (!met || !(fraction < cb->m_closestHitFraction)) return true;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult result(obj, child >= 0 ? &info : nullptr, normal,
                                                fraction);
        // The normal is already in world space, and `true` says so; otherwise the callback would
        // turn it by the object's pose again.
        cb->addSingleResult(result, true);
        return true;
    }
};

// Runs just before a query returns true, so on a miss the caller's RaycastHit is left as it was.
void FillHit(RaycastHit* hit, Collider* c, const btVector3& point, btVector3 normal,
             const btVector3& dir, float distance) {
    if (!hit) return;
    // The normal is made to face against the cast, so a triangle met from behind still gives one
    // pointing back towards the start. A zero normal stays zero rather than being divided by its
    // length.
    if (normal.dot(dir) > 0) normal = -normal;
    if (normal.length2() > 0) normal.normalize();
    hit->point = FromBt(point);
    hit->normal = FromBt(normal);
    hit->distance = distance;
    hit->collider = c;
    // A collider with no state or no body reports a null rigidbody, and the transform is then the
    // collider's own.
    ColliderState* s = c->physicsState(ws::EngineOnly());
    hit->rigidbody = s && s->body ? s->body->rb : nullptr;
    hit->transform = hit->rigidbody ? hit->rigidbody->transform() : c->transform();
}

}  // namespace

void WorldImpl::GroundRayTest(const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& cb) const {
    // With several height fields the broadphase's order decides between equal hits: leave
    // it to Bullet's own walk.
    if (grounds_.size() != 1) {
        world_->rayTest(from, to, cb);
        return;
    }
    btCollisionObject* obj = grounds_.front();
    auto* proxy = static_cast<btDbvtProxy*>(obj->getBroadphaseHandle());
    // The leaf holds the box the broadphase tests against. Without a proxy or a leaf, or when the
    // filter refuses, the ground counts as missed.
    if (!proxy || !proxy->leaf || !cb.needsCollision(proxy)) return;
    // The broadphase's own test of the ray against the object's box, as its walk makes it.
    btVector3 inverse;
    unsigned int signs[3];
    btScalar lambdaMax;
    AimAlong(from, to, inverse, signs, lambdaMax);
    const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    btScalar tmin = 1;
    if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) return;
    // If the height field walk returns false, Bullet tests the object over the same full segment.
    if (WalkHeightField(obj, from, to, cb)) return;
    btTransform a, b;
    a.setIdentity();
    a.setOrigin(from);
    b.setIdentity();
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, obj, obj->getCollisionShape(), obj->getWorldTransform(),
                                    cb);
}

bool WorldImpl::RayTest(const btVector3& from, const btVector3& to, LayerMask mask,
                        RaycastHit* hit) {
    Sync(false);
    btVector3 d = to - from;
    float length = static_cast<float>(d.length());
    // A zero length would break both the normalised direction and the division by length below.
    if (length <= 0) return false;
    // Everything but the ground first. The ground's cells are walked one by one along the
    // ray, so where something else is hit first only the stretch before it is looked at; the
    // ground's figures always come from the whole ray, so they are the same either way.
    NearestRay rest, ground;
    rest.mask = ground.mask = mask;
    rest.among = NearestRay::Among::Rest;
    ground.among = NearestRay::Among::Ground;
    ObjectRay walk(from, to, rest);
    broadphase_->rayTest(from, to, walk);
    bool walkGround = true;
    if (rest.collider) {
        // A little beyond the hit, so that rounding never loses ground just before it.
        float reach = static_cast<float>(rest.m_closestHitFraction) * 1.01f + 0.05f / length;
        // With length 100 and a hit at 0.3, reach is 0.303 + 0.0005 = 0.3035, so the probe looks
        // at the first 30.35 units. From 1 upwards a probe would save nothing, and the whole ray
        // is walked at once.
        if (reach < 1) {
            NearestRay probe;
            probe.mask = mask;
            probe.among = NearestRay::Among::Ground;
            // The probe's fraction belongs to the shortened ray and cannot be compared with the
            // others, so just whether it hit is used.
            GroundRayTest(from, from.lerp(to, reach), probe);
            walkGround = probe.collider != nullptr;
        }
    }
    if (walkGround) GroundRayTest(from, to, ground);
    const NearestRay* cb = &rest;
    // On a tie the other object wins over the ground.
    if (ground.collider &&
        (!rest.collider || ground.m_closestHitFraction < rest.m_closestHitFraction))
        cb = &ground;
    if (!cb->collider) return false;
    float f = static_cast<float>(cb->m_closestHitFraction);
    FillHit(hit, cb->collider, from.lerp(to, f), cb->normal, d, f * length);
    return true;
}

// The distance is how far the sphere's centre travels, not how far away the contact point is: a
// sphere of radius 0.5 sent straight at a wall 10 units off reports about 9.5, with the point on
// the wall.
bool WorldImpl::SphereSweep(const btVector3& from, const btVector3& to, float radius,
                            LayerMask mask, RaycastHit* hit) {
    Sync(false);
    btVector3 d = to - from;
    float length = static_cast<float>(d.length());
    if (length <= 0) return false;
    btSphereShape sphere(radius);
    NearestSweep cb;
    cb.mask = mask;
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world_->convexSweepTest(&sphere, a, b, cb);
    if (!cb.collider) return false;
    float f = static_cast<float>(cb.m_closestHitFraction);
    FillHit(hit, cb.collider, cb.point, cb.normal, d, f * length);
    return true;
}

std::vector<Collider*> WorldImpl::Overlap(Vector3 position, float radius, LayerMask mask) {
    Sync(false);
    // Written this way round, the test turns away a NaN radius as well as zero and negative ones.
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    // The probe is never added to the world. It and its shape live on the stack just for the
    // contactTest call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCollector cb;
    cb.mask = mask;
    cb.probe = &probe;
    world_->contactTest(&probe, cb);
    // A plain return would copy the list, since it is a member and not a local variable.
    return std::move(cb.found);
}

}  // namespace detail

namespace Physics {
namespace {

// The direction's length does not matter: (0,0,5) with a maxDistance of 10 from (1,0,0) ends at
// (1,0,10). An infinite maxDistance is cut to kLongestRay, and a zero direction is a miss.
bool Cast(Vector3 origin, Vector3 direction, float radius, float maxDistance, LayerMask mask,
          RaycastHit* hit) {
    detail::WorldImpl* w = detail::CurrentWorld();
    Vector3 dir = direction.normalized();
    if (!w || dir == Vector3::zero() || !(maxDistance > 0)) return false;
    float reach = std::min(maxDistance, detail::kLongestRay);
    btVector3 from = detail::ToBt(origin), to = detail::ToBt(origin + dir * reach);
    // A zero radius takes the ray path with its exact shape tests; a positive one sweeps a sphere
    // through Bullet.
    return radius > 0 ? w->SphereSweep(from, to, radius, mask, hit)
                      : w->RayTest(from, to, mask, hit);
}

}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
             LayerMask mask) {
    return Cast(origin, direction, 0, maxDistance, mask, &hit);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
    return Cast(origin, direction, 0, maxDistance, mask, nullptr);
}

// Equal ends give a zero direction and so no hit. A segment longer than kLongestRay is tested up
// to that length.
bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask) {
    return Cast(start, end - start, 0, (end - start).magnitude(), mask, &hit);
}

// A negative radius becomes 0, which makes the cast a plain ray.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                LayerMask mask) {
    return Cast(origin, direction, std::max(radius, 0.0f), maxDistance, mask, &hit);
}

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask mask) {
    detail::WorldImpl* w = detail::CurrentWorld();
    return w ? w->Overlap(position, radius, mask) : std::vector<Collider*>{};
}

void IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (detail::WorldImpl* w = detail::CurrentWorld()) w->Ignore(a, b, ignore);
}

bool GetIgnoreCollision(Collider* a, Collider* b) {
    detail::WorldImpl* w = detail::CurrentWorld();
    return w && a && b && w->IsIgnored(a, b);
}

// With no current world this returns the fixed default, and SetGravity has no effect.
Vector3 gravity() {
    detail::WorldImpl* w = detail::CurrentWorld();
    return w ? detail::FromBt(w->gravity()) : Vector3{0, -9.81f, 0};
}

void SetGravity(Vector3 g) {
    if (detail::WorldImpl* w = detail::CurrentWorld()) w->SetGravity(detail::ToBt(g));
}

// Casts along one stretch of a particle's path and, on a hit, also notifies both sides before
// returning.
bool ParticleCollision(GameObject* emitter, Vector3 from, Vector3 to, float radius, RaycastHit& hit,
                       LayerMask mask) {
    Vector3 d = to - from;
    if (!Cast(from, d, std::max(radius, 0.0f), d.magnitude(), mask, &hit)) return false;
    SendParticleCollision(emitter, hit.collider);
    return true;
}

void SendParticleCollision(GameObject* emitter, Collider* hit) {
    if (!emitter || !hit) return;
    // Handlers may destroy any of these objects, so the references are taken before the first one
    // runs and are checked again before each later call.
    Ref<GameObject> emitterRef(emitter);
    Ref<GameObject> hitObject(hit->gameObject());
    Rigidbody* rb = hit->attachedRigidbody();
    // Left null when the rigidbody sits on the collider's own object, which would otherwise be
    // told twice.
    Ref<GameObject> bodyObject(rb && rb->gameObject() != hit->gameObject() ? rb->gameObject()
                                                                           : nullptr);
    auto send = [](const Ref<GameObject>& to, const Ref<GameObject>& arg) {
        GameObject* go = to.get();
        if (!go || !arg.get()) return;
        // The list is copied because a handler may add or remove components while the loop runs.
        std::vector<Ref<Component>> comps;
        for (auto& c : go->components()) comps.emplace_back(c.get());
        for (auto& ref : comps)
            if (Component* c = ref.get(); c && c->isActiveAndEnabled() && arg.get())
                c->OnParticleCollision(arg.get());
    };
    send(emitterRef, hitObject);
    send(hitObject, emitterRef);
    send(bodyObject, emitterRef);
}

}  // namespace Physics
}  // namespace ws
