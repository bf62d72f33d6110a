// Scene objects: a name, a tag, a layer, an active flag, a Transform and components.
// An inactive object and its subtree get no callbacks, run no routines, are not found by
// name or tag and receive no messages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace ws {

class Transform;
struct SceneData;

namespace detail {
// A component as a T, the same answer as dynamic_cast<T*>, without its cost on every ask.
// Whether a class of component is a T, and where its T part sits, is the same for every
// object of that class; so each T keeps, per class seen (told apart by its type_info), the
// answer of the first real cast. A small table per T and thread, filled as classes come.
template <typename T>
T* ComponentAs(Component* c) {
    struct Memo {
        const std::type_info* of = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    constexpr size_t kWays = 32;
    static thread_local Memo memo[kWays];
    const std::type_info* of = &typeid(*c);
    const auto key = reinterpret_cast<uintptr_t>(of);
    Memo& m = memo[((key >> 3) ^ (key >> 8)) % kWays];
    if (m.of == of)
        return m.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + m.offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    m.of = of;
    m.is = t != nullptr;
    m.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    return t;
}
}  // namespace detail

class GameObject : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    // Asked many times a frame and changed seldom: kept until anything changes.
    bool activeInHierarchy() const {
        return activeEpoch_ == hierarchyEpoch_ ? activeCached_ : FindActiveInHierarchy();
    }
    void SetActive(bool active);

    // The scene this object belongs to (persistent objects: the persistent set).
    SceneData* scene() const { return scene_; }

    template <typename T>
    T* AddComponent() {
        TypeInfo& info = detail::EnsureTypeBasics<T>();
        return static_cast<T*>(AddComponent(info.create(), &info));
    }
    Component* AddComponent(const TypeInfo* type) { return AddComponent(type->create(), type); }
    Component* AddComponent(std::unique_ptr<Component> c, const TypeInfo* type);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->engineState(EngineKey()).destroying)
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->engineState(EngineKey()).destroying)
                out.push_back(t);
        return out;
    }
    Component* GetComponent(const TypeInfo* type) const;
    // This object first, then its subtree depth-first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SendMessage(const std::string& op, const Value& arg = {},
                     SendMessageOptions o = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(const std::string& op, const Value& arg = {},
                            SendMessageOptions o = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(const std::string& op, const Value& arg = {},
                          SendMessageOptions o = SendMessageOptions::RequireReceiver);

    // An active object of the loaded scenes by name, or by a path ("Canvas/Pause"), whose
    // first segment names a root object.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine bookkeeping.
    struct EngineState {
        bool awoken = false, destroying = false;
        size_t slot = 0;  // index in the engine's object table
    };
    EngineState& engineState(EngineKey) { return state_; }
    const EngineState& engineState(EngineKey) const { return state_; }
    void SetSceneInternal(EngineKey, SceneData* s) {
        scene_ = s;
        HierarchyChanged();
    }
    void SetActiveSelfInternal(EngineKey, bool a) {
        activeSelf_ = a;
        HierarchyChanged();
    }
    // Every change that may change some object's activeInHierarchy (an active flag, a
    // parent, a scene, a destroy, a scene going live) calls this: the answers each object
    // keeps go stale together.
    static void HierarchyChanged() { ++hierarchyEpoch_; }
    // Moves on with every HierarchyChanged: an answer found by walking parents (or the
    // active flags) holds while this reads the same.
    static uint64_t hierarchyEpoch() { return hierarchyEpoch_; }
    // Every component added anywhere, or marked for destroying, calls this: a component
    // found on an object stays the one a lookup finds while componentsEpoch reads the same.
    static void ComponentsChanged() { ++componentsEpoch_; }
    static uint64_t componentsEpoch() { return componentsEpoch_; }
    // Moves on with every change of any object's tag.
    static uint64_t tagsEpoch() { return tagsEpoch_; }
    std::vector<std::unique_ptr<Component>>& componentsInternal(EngineKey) { return components_; }

private:
    friend class Engine;
    explicit GameObject(std::string name);
    bool FindActiveInHierarchy() const;

    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    SceneData* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    EngineState state_;
    static inline thread_local uint64_t hierarchyEpoch_ = 1;
    static inline thread_local uint64_t componentsEpoch_ = 1;
    static inline thread_local uint64_t tagsEpoch_ = 1;
    mutable uint64_t activeEpoch_ = 0;  // the epoch activeCached_ was found in
    mutable bool activeCached_ = false;
};

// Creates an empty active object in the active scene (under `parent` when given).
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

// Copies a template (a prefab or a live object) with its subtree. References inside the
// copied subtree are redirected to the copies. The copy gets Awake/OnEnable at once (when
// active) and Start before its first Update.
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <typename T>
T* Instantiate(const T* component, Vector3 position, Quaternion rotation) {
    GameObject* go = Instantiate(component->gameObject(), position, rotation);
    return go ? go->template GetComponent<T>() : nullptr;
}

// Removes an object (with its subtree) or a component at the end of the frame in which
// `delay` scaled seconds have passed.
void Destroy(Object* obj, float delay = 0.0f);
// Moves a root object to the persistent set that survives scene loads.
void DontDestroyOnLoad(GameObject* obj);

// Every live component of a type in the loaded scenes (active objects unless asked).
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
// Visits every live object of the loaded scenes and the persistent set, roots in order,
// each subtree depth-first.
void ForEachObject(const std::function<void(GameObject*)>& fn);

// Visits this object and its subtree depth-first (skipping inactive parts unless asked);
// the visit stops when `fn` returns true.
bool VisitSubtree(const GameObject* go, bool includeInactive,
                  const std::function<bool(GameObject*)>& fn);
GameObject* ParentObject(const GameObject* go);

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree(this, includeInactive, [&](GameObject* go) {
        found = go->GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitSubtree(this, includeInactive, [&](GameObject* go) {
        for (T* c : go->GetComponents<T>()) out.push_back(c);
        return false;
    });
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = ParentObject(go))
        if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
}

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !state_.destroying;
}
inline Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

template <typename T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObject([&](GameObject* go) {
        if (!includeInactive && !go->activeInHierarchy()) return;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    });
    return out;
}

}  // namespace ws

// Everything that uses scene objects also uses their transforms.
#include "platform/transform.h"
