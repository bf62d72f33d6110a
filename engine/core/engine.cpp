/*
 * Owns the game objects and carries out their creation, cloning, reparenting, tagging and
 * destruction, and keeps track of the current engine. A new object enters objects_, remembers its
 * slot there, and is linked under a parent or among a scene's roots before anything wakes.
 * Destruction has two stages: ScheduleDestroy queues an id, and ProcessDestroys later runs the
 * callbacks, unlinks the object and frees it. Work lists such as timed calls hold ids instead of
 * pointers, so entries of dead objects look up as null until Sweep drops them.
 */
#include "engine/core/engine.h"
#include "engine/core/engine_access.h"

#include "engine/core/memory_prefs.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/log.h"
#include "platform/transform.h"

namespace ws {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    random_ = config_.seed;
    persistent_ = std::make_unique<SceneData>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->live = true;
    // The prefab scene keeps live at false, so searches through live scenes pass over its objects.
    prefabs_ = std::make_unique<SceneData>();
    prefabs_->name = "Prefabs";
    active_ = std::make_unique<SceneData>();
    active_->name = "Untitled";
    active_->live = true;
    GameObject::HierarchyChanged();
    // Remembers the engine that was current, so that engines can nest: the destructor hands the
    // role back.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    g_current = this;  // teardown callbacks still reach this engine
    load_.reset();
    // Scenes go first, while the preferences and subsystems still exist for OnDisable and
    // OnDestroy to use.
    for (SceneData* s : {active_.get(), persistent_.get(), prefabs_.get()})
        if (s) TearDownScene(*s);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    timed_.clear();
    // The store says its last words (a failed save) to this engine's log.
    prefs_.reset();
    subsystems_.clear();
    g_current = previous_;
}

Engine* Engine::current() { return g_current; }

// Counting starts at 1, which leaves 0 free to mean "no engine yet" in the memo that Get keeps for
// each type.
uint64_t Engine::NextSerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

// The caller should keep the returned engine and swap it back when done.
Engine* Engine::SwapCurrent(Engine* e) {
    Engine* old = g_current;
    g_current = e;
    return old;
}

Engine& Engine::Require() {
    if (!g_current) {
        std::fputs("wingshot: no engine is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

void Engine::SetPrefs(std::unique_ptr<PrefsStore> p) { prefs_ = std::move(p); }


// Creates an in-memory store on first use when none was set. Setting a null store therefore leads
// to a fresh, empty one at the next call.
PrefsStore& Engine::prefs() {
    if (!prefs_) prefs_ = std::make_unique<MemoryPrefs>();
    return *prefs_;
}

double Engine::realtimeNow() const { return realClock_ ? realClock_() : clock_.realtime; }

// ---------------------------------------------------------------------------------------
// Objects

GameObject* Engine::NewObject(std::string name, SceneData* scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    raw->SetSceneInternal(ws::EngineOnly(), scene);
    // The slot is the object's index in objects_. DestroyObjectTree relies on it to remove the
    // object without a search, so it must change whenever the object moves.
    raw->engineState(ws::EngineOnly()).slot = objects_.size();
    objects_.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    tr->AttachTo(ws::EngineOnly(), raw, &detail::EnsureTypeBasics<Transform>());
    tr->set_name(raw->name());
    // The Transform is made here, before any other component can be attached, so it comes first in
    // the list. The object is not yet linked to a parent or a scene's roots; the caller does that.
    raw->componentsInternal(ws::EngineOnly()).push_back(std::move(t));
    GameObject::ComponentsChanged();
    raw->transform_ = tr;
    return raw;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent, SceneData* scene) {
    // The parent's scene overrides the argument, so a child is never created in a different scene
    // from its parent.
    if (parent) scene = parent->gameObject()->scene();
    if (!scene) scene = active_.get();
    GameObject* go = NewObject(std::move(name), scene);
    if (parent) {
        go->transform()->SetParentInternal(parent);
        parent->AddChildInternal(go->transform());
    } else {
        scene->roots.push_back(go);
    }
    // The object has only its Transform so far, so it is marked awake without running callbacks.
    // Components added later wake through OnComponentAdded.
    if (go->activeInHierarchy()) go->engineState(ws::EngineOnly()).awoken = true;
    return go;
}

// Takes ownership and links the component, but does not wake it. CloneTree depends on that: its
// copies must stay asleep until their references are remapped.
void Engine::Attach(GameObject* go, std::unique_ptr<Component> c, const TypeInfo* type) {
    c->AttachTo(ws::EngineOnly(), go, type);
    c->set_name(go->name());
    go->componentsInternal(ws::EngineOnly()).push_back(std::move(c));
    GameObject::ComponentsChanged();
}

void Engine::OnComponentAdded(Component* c) {
    // On an inactive object the component stays asleep for now; activation is handled by
    // OnBecameActive.
    if (c->gameObject()->activeInHierarchy()) WakeComponent(c);
}

// Copies an object and its descendants without waking them, and records in `map` which new id
// replaces each old index. The top copy is left unlinked for Clone to place.
GameObject* Engine::CloneTree(const GameObject* src, SceneData* scene,
                              std::unordered_map<uint32_t, ObjectId>& map) {
    GameObject* go = NewObject(src->name(), scene);
    map[src->id().index] = go->id();
    go->set_tag(src->tag());
    go->set_layer(src->layer());
    go->SetActiveSelfInternal(ws::EngineOnly(), src->activeSelf());
    Transform* st = src->transform();
    Transform* dt = go->transform();
    map[st->id().index] = dt->id();
    dt->SetLocalPosition(st->localPosition());
    dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    for (const auto& c : src->components()) {
        // The Transform was already copied by hand above. Components being destroyed, and those
        // without a type to clone them by, are left out and get no map entry, so references to
        // them stay as they were.
        if (c.get() == st || c->engineState(ws::EngineOnly()).destroying || !c->type()) continue;
        auto copy = c->type()->clone(*c);
        map[c->id().index] = copy->id();
        Attach(go, std::move(copy), c->type());
    }
    for (Transform* child : st->children()) {
        GameObject* cc = CloneTree(child->gameObject(), scene, map);
        cc->transform()->SetParentInternal(dt);
        dt->AddChildInternal(cc->transform());
    }
    return go;
}

namespace {
// Points one field at the copy when it referred to something inside the copied subtree; other
// references keep their target. Lists are followed element by element, and the remaining kinds of
// field are left alone.
void Remap(const FieldType* ft, void* p, const std::unordered_map<uint32_t, ObjectId>& map,
           const std::unordered_map<uint32_t, ObjectId>& srcIds) {
    switch (ft->kind) {
        case FieldKind::ObjectRef: {
            ObjectId id = ft->getRef(p);
            auto it = map.find(id.index);
            // The map is keyed by index alone, so the full id is compared with the source's as
            // well. A stale reference that merely shares an index with a copied object is not
            // redirected.
            if (id.index && it != map.end() && srcIds.count(id.index) &&
                srcIds.at(id.index) == id)
                ft->setRef(p, it->second);
            break;
        }
        case FieldKind::Binding: {
            auto* b = static_cast<CallBinding*>(p);
            ObjectId id = b->target.id();
            auto it = map.find(id.index);
            if (id.index && it != map.end() && srcIds.count(id.index) &&
                srcIds.at(id.index) == id)
                b->target = Ref<GameObject>::FromId(it->second);
            break;
        }
        case FieldKind::List: {
            if (!ft->element || !ft->at) break;
            size_t n = ft->size(p);
            for (size_t i = 0; i < n; ++i) Remap(ft->element, ft->at(p, i), map, srcIds);
            break;
        }
        default: break;
    }
}

// Records the full id of every object and component in the subtree, by index, for the comparison
// in Remap.
void CollectIds(const GameObject* go, std::unordered_map<uint32_t, ObjectId>& out) {
    out[go->id().index] = go->id();
    for (const auto& c : go->components()) out[c->id().index] = c->id();
    for (Transform* child : go->transform()->children()) CollectIds(child->gameObject(), out);
}
}  // namespace

GameObject* Engine::Clone(const GameObject* original, Transform* parent, SceneData* scene,
                          const Vector3* position, const Quaternion* rotation) {
    if (parent) scene = parent->gameObject()->scene();
    if (!scene) scene = active_.get();
    std::unordered_map<uint32_t, ObjectId> map, srcIds;
    // Taken before copying, so that it describes the original only.
    CollectIds(original, srcIds);
    GameObject* root = CloneTree(original, scene, map);
    root->set_name(original->name() + "(Clone)");
    // References into the copied subtree now point at the copies.
    std::vector<GameObject*> tree;
    // Remapping waits until the whole tree is copied, because a field may refer to an object that
    // is copied later than its own.
    CollectSubtree(root, tree);
    for (GameObject* go : tree)
        for (auto& c : go->components())
            if (c->type())
                for (const FieldInfo& f : c->type()->fields) Remap(f.type, f.access(c.get()), map, srcIds);
    if (parent) {
        root->transform()->SetParentInternal(parent);
        parent->AddChildInternal(root->transform());
    } else {
        scene->roots.push_back(root);
    }
    // The pose is in world space, so it is set after the parent is in place; the parent's own pose
    // would otherwise shift it.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    // Waking comes last, so callbacks see a copy with its final name, references, parent and pose.
    if (root->activeInHierarchy()) OnBecameActive(root);
    return root;
}

// Lists parents before their children. DestroyObjectTree walks the result backwards to free
// children first.
void Engine::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

void Engine::Reparent(Transform* t, Transform* newParent) {
    GameObject* go = t->gameObject();
    // An object is listed in one place: its parent's children or, without a parent, its scene's
    // roots. It leaves the old list before it joins the new one.
    if (Transform* old = t->parent()) {
        old->RemoveChildInternal(t);
    } else if (SceneData* s = go->scene()) {
        auto& r = s->roots;
        r.erase(std::remove(r.begin(), r.end(), go), r.end());
    }
    t->SetParentInternal(newParent);
    SceneData* scene = newParent ? newParent->gameObject()->scene() : go->scene();
    if (newParent) newParent->AddChildInternal(t);
    else if (scene) scene->roots.push_back(go);
    // Every object stores its own scene, so a move to another scene has to update the whole
    // subtree.
    if (scene != go->scene()) {
        std::vector<GameObject*> tree;
        CollectSubtree(go, tree);
        for (GameObject* g : tree) g->SetSceneInternal(ws::EngineOnly(), scene);
    }
}

int Engine::RootIndex(const GameObject* go) const {
    SceneData* s = go->scene();
    if (!s) return 0;
    auto it = std::find(s->roots.begin(), s->roots.end(), go);
    // An object that is not among the roots gives the number of roots.
    return static_cast<int>(it - s->roots.begin());
}

void Engine::SetRootIndex(GameObject* go, int index) {
    SceneData* s = go->scene();
    if (!s) return;
    auto& r = s->roots;
    r.erase(std::remove(r.begin(), r.end(), go), r.end());
    // The index counts positions after the object was taken out. With roots A B C D, moving A to 2
    // gives B C A D; a negative index means the front, and one too large the end.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(r.size())));
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), go);
}

void Engine::MoveToPersistent(GameObject* go) {
    if (go->scene() == persistent_.get()) return;
    // Read before detaching and moving, since either may change it. OnBecameActive then runs only
    // when the object turns from inactive to active.
    bool wasActive = go->activeInHierarchy();
    if (go->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; detaching " + go->name());
        Reparent(go->transform(), nullptr);
    }
    if (SceneData* s = go->scene()) {
        auto& r = s->roots;
        r.erase(std::remove(r.begin(), r.end(), go), r.end());
    }
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    for (GameObject* g : tree) g->SetSceneInternal(ws::EngineOnly(), persistent_.get());
    persistent_->roots.push_back(go);
    if (!wasActive && go->activeInHierarchy()) OnBecameActive(go);
}

GameObject* Engine::FindActiveObject(const std::function<bool(GameObject*)>& fn) const {
    GameObject* found = nullptr;
    // The active scene is searched before the persistent one, so its objects win when both have a
    // match.
    for (SceneData* s : {active_.get(), persistent_.get()}) {
        if (!s || !s->live) continue;
        for (GameObject* root : s->roots)
            if (VisitSubtree(root, false, [&](GameObject* go) {
                    if (!fn(go)) return false;
                    found = go;
                    return true;
                }))
                return found;
    }
    return nullptr;
}

// Adds the object to its new tag's list and takes it out of the old one. "Untagged" has no list,
// which is why ForEachTagged walks the scenes for it.
void Engine::Retagged(GameObject* go, const std::string& oldTag) {
    if (go->tag() != "Untagged") {
        // The pruning below runs only when the size is a power of two from 64 up (64, 128, 256),
        // which keeps its cost small when spread over many additions.
        std::vector<ObjectId>& ids = tagged_[go->tag()];
        // A tag nobody searches for is pruned as it grows.
        if (ids.size() >= 64 && (ids.size() & (ids.size() - 1)) == 0)
            std::erase_if(ids, [](ObjectId id) { return detail::LookupObject(id) == nullptr; });
        ids.push_back(go->id());
    }
    if (auto it = tagged_.find(oldTag); it != tagged_.end()) std::erase(it->second, go->id());
}

namespace {
// The copies of tag lists that searches in progress walk, one a level of nesting (a visit
// may search again), kept from search to search so a search allocates nothing.
struct TagWalks {
    // Held through pointers, so that a nested search can grow this vector without moving the list
    // an outer search is walking.
    std::vector<std::unique_ptr<std::vector<ObjectId>>> lists;
    size_t depth = 0;
};
thread_local TagWalks tagWalks;
}  // namespace

void Engine::ForEachTagged(std::string_view tag, const std::function<bool(GameObject*)>& fn) {
    if (tag == "Untagged") {
        FindActiveObject([&](GameObject* go) { return go->tag() == tag && fn(go); });
        return;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    std::vector<ObjectId>& ids = it->second;
    std::erase_if(ids, [](ObjectId id) { return detail::LookupObject(id) == nullptr; });
    // Callers may retag or deactivate what they are handed: go over a copy.
    TagWalks& walks = tagWalks;
    if (walks.depth == walks.lists.size())
        walks.lists.push_back(std::make_unique<std::vector<ObjectId>>());
    std::vector<ObjectId>& now = *walks.lists[walks.depth];
    now.assign(ids.begin(), ids.end());
    // Restores the depth on every way out, including an early return or an exception, so the next
    // search at this level reuses the same list.
    struct Level {
        size_t& depth;
        explicit Level(size_t& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(walks.depth);
    for (ObjectId id : now) {
        auto* go = static_cast<GameObject*>(detail::LookupObject(id));
        // Tag and activity are checked again for each object, since an earlier call of `fn` may
        // have changed them after the copy was made.
        if (go && go->tag() == tag && go->activeInHierarchy() && fn(go)) return;
    }
}

void Engine::CameraEnabled(ObjectId camera) {
    // A camera enabled twice keeps its first place. The serial moves on in either case, which
    // makes Camera::main's remembered answer stale.
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
    ++camerasSerial_;
}

void Engine::CameraDisabled(ObjectId camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
    ++camerasSerial_;
}

// Visits inactive objects too, unlike FindActiveObject.
void Engine::ForEachLiveObject(const std::function<void(GameObject*)>& fn) const {
    std::vector<GameObject*> tree;
    for (SceneData* s : {active_.get(), persistent_.get()}) {
        if (!s || !s->live) continue;
        for (GameObject* root : s->roots) {
            tree.clear();
            // Each subtree is listed before `fn` sees it, but the roots are walked directly, so
            // `fn` must not add, remove or reorder roots.
            CollectSubtree(root, tree);
            for (GameObject* go : tree) fn(go);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Destruction

void Engine::ScheduleDestroy(Object* obj, float delay) {
    // Without a delay the time is -1, which is due at the next pass whatever the clock says. With
    // a delay of 2 at time 10 it is 12, in scaled time.
    double at = delay <= 0 ? -1.0 : clock_.time + static_cast<double>(delay);
    destroys_.push_back({obj->id(), at});
}

void Engine::ProcessDestroys() {
    // Destroying may schedule more (OnDestroy of one object destroying another).
    for (int guard = 0; guard < 64 && !destroys_.empty(); ++guard) {
        // Due ids are moved out of the queue before anything is destroyed, because callbacks may
        // append to destroys_ while they run. What is still queued after 64 rounds waits for the
        // next call.
        std::vector<ObjectId> due;
        auto keep = destroys_.begin();
        for (auto& d : destroys_) {
            if (d.at <= clock_.time) due.push_back(d.id);
            else *keep++ = d;
        }
        destroys_.erase(keep, destroys_.end());
        if (due.empty()) break;
        // Looked up one at a time, since destroying an earlier entry may already have freed a
        // later one, such as a child of the same object.
        for (ObjectId id : due)
            if (Object* o = detail::LookupObject(id)) DestroyNow(o);
    }
}

void Engine::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A Transform cannot be destroyed on its own; destroy its object");
            return;
        }
        DestroyComponent(c, false);
    }
}

// Runs the closing callbacks and cancels the component's routines and timed calls. With ownerGoing
// the component stays in its object's list and is freed with the object; otherwise it is removed
// and freed here.
void Engine::DestroyComponent(Component* c, bool ownerGoing) {
    auto& st = c->engineState(ws::EngineOnly());
    if (st.destroying && !ownerGoing) return;
    // OnDisable runs only if OnEnable did, and the flag is cleared first so that it cannot run
    // twice. OnDestroy likewise needs the component to have woken.
    if (st.enabledCalled) {
        st.enabledCalled = false;
        c->OnDisable();
    }
    if (st.awoken) c->OnDestroy();
    st.destroying = true;
    GameObject::ComponentsChanged();
    StopRoutines(c);
    CancelTimedCalls(c, nullptr);
    if (!ownerGoing) {
        auto& list = c->gameObject()->componentsInternal(ws::EngineOnly());
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // Held here while its entry is erased, so the component's destructor runs when the
            // list no longer contains it.
            std::unique_ptr<Component> dead = std::move(*it);
            list.erase(it);
        }
        needsSweep_ = true;
    }
}

void Engine::DestroyObjectTree(GameObject* root) {
    if (root->engineState(ws::EngineOnly()).destroying) return;
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    // Callbacks first, while every object of the tree is still whole.
    for (GameObject* go : tree) {
        // The count is fixed beforehand, so components added by a callback are not visited; the
        // second test covers a list that shrank.
        size_t n = go->components().size();
        for (size_t i = 0; i < n && i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->engineState(ws::EngineOnly()).destroying) DestroyComponent(c, true);
        }
    }
    // Set only after all callbacks have run, and before unlinking and freeing begin.
    for (GameObject* go : tree) go->engineState(ws::EngineOnly()).destroying = true;
    GameObject::HierarchyChanged();
    if (Transform* p = root->transform()->parent()) {
        p->RemoveChildInternal(root->transform());
    } else if (SceneData* s = root->scene()) {
        auto& r = s->roots;
        r.erase(std::remove(r.begin(), r.end(), root), r.end());
    }
    // Free children before parents; each leaves the object table by swapping with the last.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        // With five objects and slot 1, the object in slot 4 moves to slot 1 and has its slot
        // updated, then the last entry is popped, which frees the dead one. No other object moves.
        size_t slot = (*it)->engineState(ws::EngineOnly()).slot;
        if (slot != objects_.size() - 1) {
            std::swap(objects_[slot], objects_.back());
            objects_[slot]->engineState(ws::EngineOnly()).slot = slot;
        }
        objects_.pop_back();
    }
    needsSweep_ = true;
}

void Engine::TearDownScene(SceneData& scene) {
    // A copy, because DestroyObjectTree erases each root from the scene's own list.
    std::vector<GameObject*> roots = scene.roots;
    for (GameObject* r : roots) DestroyObjectTree(r);
    scene.roots.clear();
    Sweep();
}

// Drops the entries of dead objects from the update, start and timed-call lists. It does nothing
// unless something was destroyed since the last sweep.
void Engine::Sweep() {
    if (!needsSweep_) return;
    auto alive = [](ObjectId id) { return detail::LookupObject(id) != nullptr; };
    for (auto& pass : behaviours_)
        std::erase_if(pass, [&](const Behaviour& b) { return !alive(b.id); });
    std::erase_if(relist_, [&](ObjectId id) { return !alive(id); });
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [&](ObjectId id) { return !alive(id); }),
                      startQueue_.end());
    timed_.erase(std::remove_if(timed_.begin(), timed_.end(),
                                [&](const TimedCall& t) { return !alive(t.owner); }),
                 timed_.end());
    needsSweep_ = false;
}

}  // namespace ws
