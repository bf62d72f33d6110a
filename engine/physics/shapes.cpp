// Collision shapes from the collider components' fields, and the poses they sit at.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/world_state.h"
#include "platform/renderer.h"

namespace ws::detail {
namespace {

constexpr float kMinExtent = 1e-4f;

float Abs(float v) { return std::max(std::fabs(v), kMinExtent); }
Vector3 Abs(Vector3 v) { return {Abs(v.x), Abs(v.y), Abs(v.z)}; }
double PtrBits(const void* p) {
    // Pointers fit the 53 bits of a double's mantissa on the platforms we build for.
    return static_cast<double>(reinterpret_cast<uintptr_t>(p));
}

// Outer extents stay as given: Bullet keeps a box's margin inside, so a thin box only needs
// a thinner margin.
std::unique_ptr<btCollisionShape> MakeBox(Vector3 half) {
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(float r, float h, int axis) {
    float cylinder = std::max(0.0f, h - 2 * r);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

// A still triangle mesh whose tree is built the first time a query or a step reaches it:
// a level's rocks and ponds mostly wait a while for the first thing to come near, and a run
// that ends before then never builds them. The tree is Bullet's own, built from the same
// triangles and bounds, so what it answers is the same as an eager one's.
class LazyMeshShape final : public btBvhTriangleMeshShape {
public:
    explicit LazyMeshShape(btStridingMeshInterface* triangles)
        : btBvhTriangleMeshShape(triangles, true, false) {}

    // Bullet's own accessors are not const; the tree is the shape's cache of its triangles.
    void Ready() const {
        auto* self = const_cast<LazyMeshShape*>(this);
        if (!self->getOptimizedBvh()) self->buildOptimizedBvh();
    }
    // Contacts (the step's and the overlap tests') come through here.
    void processAllTriangles(btTriangleCallback* callback, const btVector3& lo,
                             const btVector3& hi) const override {
        Ready();
        btBvhTriangleMeshShape::processAllTriangles(callback, lo, hi);
    }
};

bool MeshUsable(const Mesh* m) {
    if (!m || m->indices.size() < 3 || m->vertices.empty()) return false;
    return std::all_of(m->indices.begin(), m->indices.end(),
                       [&](uint32_t i) { return i < m->vertices.size(); });
}

void BuildMesh(ColliderState& s, const MeshCollider& mc, Vector3 scale, bool onBody) {
    if (mc.sharedMesh) mc.sharedMesh->Make();
    const Mesh* m = mc.sharedMesh.get();
    if (!MeshUsable(m)) return;
    if (mc.convex || onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vector3 v : m->vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.005f);
        s.shape = std::move(hull);
        return;
    }
    s.triangles = std::make_unique<btTriangleMesh>();
    s.triangles->preallocateVertices(static_cast<int>(m->vertices.size()));
    for (Vector3 v : m->vertices)
        s.triangles->findOrAddVertex(ToBt(Vector3::Scale(v, scale)), false);
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3)
        s.triangles->addTriangleIndices(static_cast<int>(m->indices[i]),
                                        static_cast<int>(m->indices[i + 1]),
                                        static_cast<int>(m->indices[i + 2]));
    s.shape = std::make_unique<LazyMeshShape>(s.triangles.get());
}

void BuildTerrain(ColliderState& s, const TerrainCollider& tc, Vector3 scale) {
    int nx = tc.samplesX, nz = tc.samplesZ;
    if (nx < 2 || nz < 2 || tc.heights.size() != static_cast<size_t>(nx) * static_cast<size_t>(nz))
        return;
    s.heightData.resize(tc.heights.size());
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (size_t i = 0; i < tc.heights.size(); ++i) {
        float h = tc.heights[i] * tc.size.y;
        s.heightData[i] = h;
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    if (hi - lo < kMinExtent) hi = lo + kMinExtent;  // a flat field still needs a thickness
    auto field =
        std::make_unique<btHeightfieldTerrainShape>(nx, nz, s.heightData.data(), lo, hi, 1, false);
    Vector3 step{tc.size.x / static_cast<float>(nx - 1) * scale.x, scale.y,
                 tc.size.z / static_cast<float>(nz - 1) * scale.z};
    field->setUseDiamondSubdivision(tc.alternateDiagonals);
    field->setLocalScaling(ToBt(step));
    field->buildAccelerator();
    // Bullet centres a height field on its bounds; ours has its corner at the origin.
    s.offset = btVector3(tc.size.x * 0.5f * scale.x, (lo + hi) * 0.5f * scale.y,
                         tc.size.z * 0.5f * scale.z);
    s.shape = std::move(field);
}

}  // namespace

btTransform ShapeWorldPose(const ColliderState& s) {
    const Transform* t = s.collider->transform();
    Vector3 p = t->TransformPoint(s.collider->center);
    Quaternion q = s.isController ? Quaternion::identity() : t->rotation();
    btTransform out(ToBt(q), ToBt(p));
    out.setOrigin(out.getOrigin() + out.getBasis() * s.offset);
    return out;
}

namespace {
// The compound's own box is Bullet's to keep; its fields are read through a member pointer
// formed where they can be named.
struct CompoundBox : btCompoundShape {
    static constexpr btVector3 btCompoundShape::*min = &CompoundBox::m_localAabbMin;
    static constexpr btVector3 btCompoundShape::*max = &CompoundBox::m_localAabbMax;
};
}  // namespace

void KeepLocalBounds(BodyState& b) {
    const btCompoundShape& c = *b.compound;
    // As btCompoundShape::getAabb works them out, before it turns and moves them.
    if (c.getNumChildShapes() == 0) {
        b.localHalf.setValue(0, 0, 0);
        b.localCentre.setValue(0, 0, 0);
    } else {
        b.localHalf = btScalar(0.5) * (c.*CompoundBox::max - c.*CompoundBox::min);
        b.localCentre = btScalar(0.5) * (c.*CompoundBox::max + c.*CompoundBox::min);
    }
    const btScalar margin = c.getMargin();
    b.localHalf += btVector3(margin, margin, margin);
}

ColliderState::Shape ShapeOf(const Collider* c) {
    using Shape = ColliderState::Shape;
    if (dynamic_cast<const BoxCollider*>(c)) return Shape::Box;
    if (dynamic_cast<const SphereCollider*>(c)) return Shape::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(c)) return Shape::Capsule;
    if (dynamic_cast<const CharacterController*>(c)) return Shape::Controller;
    if (dynamic_cast<const MeshCollider*>(c)) return Shape::Mesh;
    if (dynamic_cast<const TerrainCollider*>(c)) return Shape::Terrain;
    return Shape::None;
}

namespace {
// Hands each value a shape is built from, in the key's order, to `put`; stops early when
// `put` returns false. The key and its in-place check share this one list.
template <class Put>
void PutShapeFields(const ColliderState& s, bool onBody, const Vector3* scale, Put&& put) {
    using Shape = ColliderState::Shape;
    const Collider* c = s.collider;
    if (scale && !(put(scale->x) && put(scale->y) && put(scale->z))) return;
    if (!(put(c->center.x) && put(c->center.y) && put(c->center.z) && put(onBody) &&
          put(c->isTrigger) && put(s.revision)))
        return;
    switch (s.kind) {
        case Shape::Box: {
            auto* b = static_cast<const BoxCollider*>(c);
            put(1) && put(b->size.x) && put(b->size.y) && put(b->size.z);
            break;
        }
        case Shape::Sphere:
            put(2) && put(static_cast<const SphereCollider*>(c)->radius);
            break;
        case Shape::Capsule: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            put(3) && put(cap->radius) && put(cap->height) && put(cap->direction);
            break;
        }
        case Shape::Controller: {
            auto* cc = static_cast<const CharacterController*>(c);
            put(4) && put(cc->radius) && put(cc->height);
            break;
        }
        case Shape::Mesh: {
            auto* mc = static_cast<const MeshCollider*>(c);
            if (mc->sharedMesh) mc->sharedMesh->Make();  // art named now, made for its first use
            const Mesh* m = mc->sharedMesh.get();
            // A mesh that comes or goes changes the pointer, so the count of values read
            // never differs between two keys that agree so far.
            if (put(5) && put(PtrBits(m)) && put(mc->convex) && m)
                put(static_cast<double>(m->revision)) &&
                    put(static_cast<double>(m->vertices.size()));
            break;
        }
        case Shape::Terrain: {
            auto* tc = static_cast<const TerrainCollider*>(c);
            put(6) && put(tc->samplesX) && put(tc->samplesZ) && put(tc->size.x) &&
                put(tc->size.y) && put(tc->size.z) && put(PtrBits(tc->heights.data())) &&
                put(static_cast<double>(tc->heights.size())) && put(tc->alternateDiagonals);
            break;
        }
        case Shape::None:
            break;
    }
}
}  // namespace

ShapeKey ComputeShapeKey(const ColliderState& s, bool onBody, const Vector3* knownScale) {
    ShapeKey k{};
    size_t n = 0;
    Vector3 scale = knownScale ? *knownScale : s.collider->transform()->lossyScale();
    PutShapeFields(s, onBody, &scale, [&](double v) {
        k[n++] = v;
        return true;
    });
    return k;
}

namespace {
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
}  // namespace

void KeyShape(ColliderState& s, bool onBody) {
    const Vector3 scale = s.collider->transform()->lossyScale();
    s.key = ComputeShapeKey(s, onBody, &scale);
    s.hasKey = true;
    s.bitsOnBody = onBody;
    s.bitsHold = ShapeFieldBits(s, s.keyBits);
    s.keyBits[0] = Bits(scale.x), s.keyBits[1] = Bits(scale.y), s.keyBits[2] = Bits(scale.z);
    // A NaN never equals itself, so its key never holds; the bits would say it does.
    for (double v : s.key) s.bitsHold = s.bitsHold && v == v;
}

bool SameShapeKeyValues(const ColliderState& s, bool onBody, bool scaleKnown) {
    Vector3 scale;
    size_t n = 3;  // a known scale is the one the shape was built for: nothing to compare
    if (!scaleKnown) {
        n = 0;
        scale = s.collider->transform()->lossyScale();
    }
    bool same = true;
    PutShapeFields(s, onBody, scaleKnown ? nullptr : &scale, [&](double v) {
        same = v == s.key[n++];
        return same;
    });
    return same;
}

void BuildShape(ColliderState& s, bool onBody) {
    s.shape.reset();
    s.triangles.reset();
    s.heightData.clear();
    s.offset = btVector3(0, 0, 0);
    const Collider* c = s.collider;
    Vector3 scale = Abs(c->transform()->lossyScale());
    if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
        s.shape = MakeBox(Abs(Vector3::Scale(b->size, scale) * 0.5f));
    } else if (auto* sp = dynamic_cast<const SphereCollider*>(c)) {
        s.shape = std::make_unique<btSphereShape>(
            Abs(sp->radius * std::max({scale.x, scale.y, scale.z})));
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(c)) {
        int axis = std::clamp(cap->direction, 0, 2);
        float across = 0;
        for (int i = 0; i < 3; ++i)
            if (i != axis) across = std::max(across, scale[i]);
        float r = Abs(cap->radius * across);
        s.shape = MakeCapsule(r, std::max(cap->height * scale[axis], 2 * r), axis);
    } else if (auto* cc = dynamic_cast<const CharacterController*>(c)) {
        float r = Abs(cc->radius * std::max(scale.x, scale.z));
        s.shape = MakeCapsule(r, std::max(cc->height * scale.y, 2 * r), 1);
    } else if (auto* mc = dynamic_cast<const MeshCollider*>(c)) {
        BuildMesh(s, *mc, scale, onBody);
    } else if (auto* tc = dynamic_cast<const TerrainCollider*>(c)) {
        BuildTerrain(s, *tc, scale);
    }
    if (s.shape) s.shape->setUserPointer(&s);
}

void ReadyForQuery(const btBroadphaseProxy* proxy) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = obj ? obj->getCollisionShape() : nullptr;
    // Every triangle mesh shape of the world is made by BuildMesh.
    if (shape && shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        static_cast<const LazyMeshShape*>(shape)->Ready();
}

Collider* ColliderOf(const btCollisionObject* obj, int child) {
    const Entry* e = EntryOf(obj);
    if (!e) return nullptr;
    if (e->kind != Entry::Body) return e->collider;
    const BodyState* b = e->body;
    if (b->children.empty()) return nullptr;
    if (child >= 0 && child < b->compound->getNumChildShapes()) {
        auto* s = static_cast<ColliderState*>(b->compound->getChildShape(child)->getUserPointer());
        if (s) return s->collider;
    }
    return b->children.front()->collider;
}

Collider* ColliderOf(const btCollisionObjectWrapper* w) {
    for (const btCollisionObjectWrapper* p = w; p; p = p->m_parent)
        if (auto* s = static_cast<ColliderState*>(p->getCollisionShape()->getUserPointer()))
            return s->collider;
    return w ? ColliderOf(w->getCollisionObject(), -1) : nullptr;
}

}  // namespace ws::detail
