// Which pairs collide, and the collision and trigger callbacks after each step.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <unordered_map>
#include <vector>
#include "engine/core/engine_access.h"

#include "engine/physics/world_impl.h"
#include "platform/layers.h"
#include "platform/physics.h"

namespace ws::detail {
namespace {

// Manifold points closer than this count as touching; Bullet keeps points a little apart
// for a while before it drops them.
constexpr float kTouching = 0.01f;

bool IsDynamic(const Entry& e) { return e.kind == Entry::Body && !e.body->appliedKinematic; }
bool Moves(const Entry& e) {
    return e.kind == Entry::Body || e.kind == Entry::Controller ||
           (e.kind == Entry::Trigger && e.body);
}

template <typename F>
void ForEachCollider(const Entry& e, F&& f) {
    if (e.kind == Entry::Body) {
        for (const ColliderState* s : e.body->children) f(s->collider);
    } else {
        f(e.collider);
    }
}

// A body collides on its own object's layer.
int LayerOf(const Entry& e) {
    return (e.kind == Entry::Body ? e.body->rb->gameObject() : e.collider->gameObject())->layer();
}

Rigidbody* BodyOf(const Collider* c) {
    const ColliderState* s = const_cast<Collider*>(c)->physicsState(ws::EngineOnly());
    return s && s->body ? s->body->rb : nullptr;
}

enum class Event { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };

// The components that hear about a collider: its object's and its body's object's.
void Deliver(Event ev, Collider* self, Collider* other, const Collision* collision) {
    GameObject* objects[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = BodyOf(self); rb && rb->gameObject() != objects[0])
        objects[1] = rb->gameObject();
    Ref<Collider> otherRef(other);
    for (GameObject* go : objects) {
        if (!go) continue;
        // Callbacks may add components; walk a copy of the list.
        std::vector<Ref<Component>> comps;
        for (auto& c : go->components()) comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.get();
            Collider* o = otherRef.get();
            if (!c || !o || !c->isActiveAndEnabled()) continue;
            switch (ev) {
                case Event::CollisionEnter:
                    c->OnCollisionEnter(*collision);
                    break;
                case Event::TriggerEnter:
                    c->OnTriggerEnter(o);
                    break;
                case Event::TriggerStay:
                    c->OnTriggerStay(o);
                    break;
                case Event::TriggerExit:
                    c->OnTriggerExit(o);
                    break;
            }
        }
    }
}

// The last step's pairs, emptied, to hold this step's: the map's entries and their contact
// lists keep their memory from step to step. A few dozen at most are kept.
constexpr size_t kSparePairs = 64;

template <class Map>
std::vector<typename Map::node_type>& Spares() {
    thread_local std::vector<typename Map::node_type> spare;
    return spare;
}

template <class Map>
void KeepSpares(Map& old) {
    auto& spare = Spares<Map>();
    while (!old.empty() && spare.size() < kSparePairs) {
        typename Map::node_type node = old.extract(old.begin());
        auto& ps = node.mapped();
        ps.a = nullptr;
        ps.b = nullptr;
        ps.trigger = false;
        ps.contacts.clear();
        spare.push_back(std::move(node));
    }
    old.clear();
}

// A new, empty entry for `key`, from the spares when there are some.
template <class Map>
typename Map::mapped_type& AddPair(Map& out, const typename Map::key_type& key) {
    auto& spare = Spares<Map>();
    if (spare.empty()) return out[key];
    typename Map::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    return out.insert(std::move(node)).position->second;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Entry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Entry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && world->PairAllowed(*a, *b);
}

bool WorldImpl::PairAllowed(const Entry& a, const Entry& b) const {
    if (a.body && a.body == b.body) return false;  // one body never collides with itself
    if ((a.kind == Entry::Body && a.body->children.empty()) ||
        (b.kind == Entry::Body && b.body->children.empty()))
        return false;
    bool triggerA = a.kind == Entry::Trigger, triggerB = b.kind == Entry::Trigger;
    if (triggerA && triggerB) return false;
    // Triggers need something that moves; solid contacts need something simulated.
    if (triggerA || triggerB) {
        if (!Moves(a) && !Moves(b)) return false;
    } else if (!IsDynamic(a) && !IsDynamic(b)) {
        return false;
    }
    if (!Layers::Meet(LayerOf(a), LayerOf(b))) return false;
    if (ignored_.empty()) return true;
    bool ignored = false;
    ForEachCollider(a, [&](const Collider* x) {
        ForEachCollider(b, [&](const Collider* y) { ignored = ignored || IsIgnored(x, y); });
    });
    return !ignored;
}

bool WorldImpl::IsIgnored(const Collider* a, const Collider* b) const {
    return ignored_.count(MakePair(a, b)) != 0;
}

namespace {
// Room above the highest corner near a body before its pair with the ground is passed by:
// far more than Bullet's margins, so only pairs that cannot touch are.
constexpr float kGroundClearance = 0.5f;

// Whether Bullet's next look at a compound body's pair with `ground` would keep the pair's
// algorithms as they are: it rebuilds them after the body's shapes changed, makes a shape's
// the first time its bounds meet the ground's and drops one whose bounds left them. Then
// only the field's walk is left of that look. Bullet's members are read through a class of
// ours derived from its own.
struct CompoundPairPeek : btCompoundCollisionAlgorithm {
    static bool Settled(const btCollisionAlgorithm& algorithm, const btCollisionObject& body,
                        const btCollisionObject& ground) {
        constexpr int btCompoundCollisionAlgorithm::*revision =
            &CompoundPairPeek::m_compoundShapeRevision;
        constexpr btAlignedObjectArray<btCollisionAlgorithm*> btCompoundCollisionAlgorithm::*
            children = &CompoundPairPeek::m_childCollisionAlgorithms;
        const auto& a = static_cast<const btCompoundCollisionAlgorithm&>(algorithm);
        const auto* compound = static_cast<const btCompoundShape*>(body.getCollisionShape());
        if (a.*revision != compound->getUpdateRevision()) return false;
        const btAlignedObjectArray<btCollisionAlgorithm*>& made = a.*children;
        if (made.size() != compound->getNumChildShapes()) return false;
        btVector3 groundLo, groundHi;
        ground.getCollisionShape()->getAabb(ground.getWorldTransform(), groundLo, groundHi);
        for (int i = 0; i < made.size(); ++i) {
            if (!made[i]) return false;
            btVector3 lo, hi;
            compound->getChildShape(i)->getAabb(
                body.getWorldTransform() * compound->getChildTransform(i), lo, hi);
            if (!TestAabbAgainstAabb2(lo, hi, groundLo, groundHi)) return false;
        }
        return true;
    }
};

// Whether a body's bounds (`lo`..`hi`, world) lie wholly above every corner of the ground's
// height field within a square of them. Then no facet of the field reaches them.
bool ClearAboveGround(const btCollisionObject& ground, const btVector3& lo, const btVector3& hi) {
    const Entry* e = EntryOf(&ground);
    const ColliderState* s = e && e->collider ? e->collider->physicsState(ws::EngineOnly()) : nullptr;
    if (!s || s->kind != ColliderState::Shape::Terrain || !s->shape) return false;
    const btTransform& pose = ground.getWorldTransform();
    if (!(pose.getBasis() == btMatrix3x3::getIdentity())) return false;
    const auto& tc = *static_cast<const TerrainCollider*>(s->collider);
    const int nx = tc.samplesX, nz = tc.samplesZ;
    if (s->heightData.size() != static_cast<size_t>(nx) * static_cast<size_t>(nz)) return false;
    const btVector3& step = s->shape->getLocalScaling();
    if (step.x() <= 0 || step.y() <= 0 || step.z() <= 0) return false;
    // The field's corner (0, 0) and its zero height, as the shape was placed.
    const btVector3 corner = pose.getOrigin() - s->offset;
    auto cell = [](float v, float size, int n, int widen) {
        return std::clamp(static_cast<int>(std::floor(v / size)) + widen, 0, n - 1);
    };
    const int x0 = cell(lo.x() - corner.x(), step.x(), nx, -1);
    const int x1 = cell(hi.x() - corner.x(), step.x(), nx, 2);
    const int z0 = cell(lo.z() - corner.z(), step.z(), nz, -1);
    const int z1 = cell(hi.z() - corner.z(), step.z(), nz, 2);
    float top = std::numeric_limits<float>::lowest();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            top = std::max(top, s->heightData[static_cast<size_t>(z * nx + x)]);
    return lo.y() > corner.y() + top * step.y() + kGroundClearance;
}
}  // namespace

// Bullet's narrow phase of a pair, but a simulated body high above the ground's height field
// (a shot bird falling) and touching nothing of it is passed by: the field's walk under it
// would find no facet within reach. Its pair is met as ever from the step it comes near.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Entry* ea = EntryOf(a);
    const Entry* eb = EntryOf(b);
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE && ea && eb &&
        ea->ground != eb->ground) {
        const btCollisionObject& ground = ea->ground ? *a : *b;
        const btCollisionObject& other = ea->ground ? *b : *a;
        const Entry& oe = ea->ground ? *eb : *ea;
        const btBroadphaseProxy* proxy = other.getBroadphaseHandle();
        if (pair.m_algorithm && other.isActive() && IsDynamic(oe) && proxy &&
            other.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
            ClearAboveGround(ground, proxy->m_aabbMin, proxy->m_aabbMax) &&
            CompoundPairPeek::Settled(*pair.m_algorithm, other, ground)) {
            thread_local btManifoldArray manifolds;  // resize(0) keeps its room
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            bool untouched = true;
            for (int i = 0; i < manifolds.size() && untouched; ++i)
                untouched = manifolds[i]->getNumContacts() == 0;
            if (untouched) return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void WorldImpl::Ignore(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    PairKey key = MakePair(a, b);
    if (ignore) {
        if (!ignored_.insert(key).second) return;
        for (Collider* c : {a, b})
            if (ColliderState* s = c->physicsState(ws::EngineOnly()))
                s->ignoredWith.push_back(IdBits(c == a ? b : a));
        touching_.erase(key);  // no exit: from now on they simply do not meet
    } else if (ignored_.erase(key) == 0) {
        return;
    }
    ++ignoredVersion_;
    // Existing pairs of their collision objects were let through or kept out by the filter
    // before; make the broadphase ask again.
    auto objectOf = [](Collider* c) -> btCollisionObject* {
        ColliderState* s = c->physicsState(ws::EngineOnly());
        if (!s) return nullptr;
        if (s->object) return s->object.get();
        return s->body && s->body->inWorld ? s->body->body.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (!oa || !ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
    // A body that rested on the other may rest no longer, nor one kept apart from it: both wake.
    for (btCollisionObject* o : {oa, ob})
        if (!o->isStaticOrKinematicObject()) o->activate(true);
    if (ignore) {
        world_->getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                      ob->getBroadphaseHandle(), dispatcher_.get());
        return;
    }
    // Re-adding one of them lets the broadphase find the pair again.
    ColliderState* s = a->physicsState(ws::EngineOnly());
    if (s->object) {
        int group = oa->getBroadphaseHandle()->m_collisionFilterGroup;
        int mask = oa->getBroadphaseHandle()->m_collisionFilterMask;
        world_->removeCollisionObject(oa);
        world_->addCollisionObject(oa, group, mask);
    } else {
        s->body->dirty = true;
        Changed();
        SyncBody(*s->body, false);
    }
}

void WorldImpl::ForgetPairs(const Collider* c) {
    uint64_t id = IdBits(c);
    for (auto it = touching_.begin(); it != touching_.end();)
        it = (it->first.a == id || it->first.b == id) ? touching_.erase(it) : std::next(it);
}

Vector3 WorldImpl::PreStepVelocity(const Collider* c) const {
    const ColliderState* s = const_cast<Collider*>(c)->physicsState(ws::EngineOnly());
    if (!s) return {};
    if (s->isController) return static_cast<const CharacterController*>(c)->velocity();
    return s->body ? FromBt(s->body->preStepVelocity) : Vector3{};
}

void WorldImpl::GatherContacts(std::unordered_map<PairKey, PairState, PairKeyHash>& out) {
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const Entry* ea = EntryOf(oa);
        const Entry* eb = EntryOf(ob);
        if (!ea || !eb) continue;
        const int points = m->getNumContacts();
        // A manifold's points nearly always join the same two colliders: look the pair up
        // once for a run of them.
        Collider* lastA = nullptr;
        Collider* lastB = nullptr;
        PairState* ps = nullptr;
        bool aFirst = true;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouching) continue;
            Collider* ca = ColliderOf(oa, ea->kind == Entry::Body ? pt.m_index0 : -1);
            Collider* cb = ColliderOf(ob, eb->kind == Entry::Body ? pt.m_index1 : -1);
            if (!ca || !cb || ca == cb) continue;
            if (!ps || ca != lastA || cb != lastB) {
                const PairKey key = MakePair(ca, cb);
                auto it = out.find(key);
                const bool fresh = it == out.end();
                ps = fresh ? &AddPair(out, key) : &it->second;
                if (fresh) {
                    ps->a = ca;
                    ps->b = cb;
                    ps->trigger = ea->kind == Entry::Trigger || eb->kind == Entry::Trigger;
                    if (!ps->trigger) ps->contacts.reserve(static_cast<size_t>(points));
                }
                lastA = ca;
                lastB = cb;
                aFirst = ps->a.get() == ca;
            }
            if (ps->trigger) continue;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from b towards a
            Vector3 mid = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            ps->contacts.push_back({mid, aFirst ? normal : -normal, aFirst ? ca : cb,
                                    aFirst ? cb : ca, static_cast<float>(pt.getDistance())});
        }
    }
}

void WorldImpl::DispatchContacts(std::unordered_map<PairKey, PairState, PairKeyHash>& now) {
    struct Pending {
        Event ev;
        PairKey key;
        PairState pair;
    };
    std::vector<Pending> events;
    for (auto& [key, ps] : now) {
        auto prev = touching_.find(key);
        if (prev == touching_.end())
            events.push_back({ps.trigger ? Event::TriggerEnter : Event::CollisionEnter, key, ps});
        else if (ps.trigger)
            events.push_back({Event::TriggerStay, key, ps});
    }
    for (auto& [key, ps] : touching_)
        if (ps.trigger && !now.count(key)) events.push_back({Event::TriggerExit, key, ps});
    // Keep a stable order (by the pair's ids) so runs replay exactly.
    std::stable_sort(events.begin(), events.end(), [](const Pending& x, const Pending& y) {
        return x.ev != y.ev ? x.ev < y.ev : x.key < y.key;
    });
    KeepSpares(touching_);
    touching_ = std::move(now);

    for (Pending& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.pair.a : e.pair.b).get();
            Collider* other = (side == 0 ? e.pair.b : e.pair.a).get();
            // A collider switched off by an earlier callback hears nothing more.
            if (!self || !other || !self->physicsState(ws::EngineOnly()) || !other->physicsState(ws::EngineOnly())) break;
            if (e.ev != Event::CollisionEnter) {
                Deliver(e.ev, self, other, nullptr);
                continue;
            }
            Collision col;
            col.collider = other;
            col.rigidbody = BodyOf(other);
            col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
            col.transform = col.gameObject->transform();
            col.relativeVelocity = PreStepVelocity(self) - PreStepVelocity(other);
            col.contacts = e.pair.contacts;
            if (side == 1)
                for (ContactPoint& p : col.contacts) {
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
            Deliver(e.ev, self, other, &col);
        }
    }
}

}  // namespace ws::detail
