// Components: the behaviour attached to scene objects. The engine calls, in this order,
// Awake (once, when the object is first active), OnEnable, Start (once, before the first
// Update), Update and LateUpdate every frame, OnDisable, OnDestroy.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/value.h"

namespace ws {

class GameObject;
class Transform;
class Collider;
struct Collision;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
public:
    Component() = default;
    // A copy (from a template) belongs to no object yet and has started nothing.
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    inline Transform* transform() const;  // defined with GameObject
    const TypeInfo* type() const { return type_; }
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // Disabled components get no Update and no contact callbacks (Transform is always on).
    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    inline bool isActiveAndEnabled() const;  // defined with GameObject

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    void SendMessage(const std::string& op, const Value& arg = {},
                     SendMessageOptions o = SendMessageOptions::RequireReceiver) const;
    void SendMessageUpwards(const std::string& op, const Value& arg = {},
                            SendMessageOptions o = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(const std::string& op, const Value& arg = {},
                          SendMessageOptions o = SendMessageOptions::RequireReceiver) const;

    // Timed calls on the scaled clock. They fire even while the object is inactive and are
    // cancelled when this component is destroyed.
    template <typename T>
    void Invoke(void (T::*fn)(), float delay) {
        InvokeKeyed(KeyOf(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, -1.0f);
    }
    template <typename T>
    void InvokeRepeating(void (T::*fn)(), float delay, float rate) {
        InvokeKeyed(KeyOf(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, rate);
    }
    template <typename T>
    bool IsInvoking(void (T::*fn)()) const {
        return IsInvokingKey(KeyOf(fn));
    }
    template <typename T>
    void CancelInvoke(void (T::*fn)()) {
        CancelInvokeKey(KeyOf(fn));
    }
    // By the name of a registered operation taking no argument.
    void Invoke(const std::string& op, float delay);
    void CancelInvoke();
    bool IsInvoking() const;

    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    // Lifecycle and frame callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contact callbacks (physics).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnParticleCollision(GameObject*) {}

    // Engine bookkeeping; game code never calls these.
    struct EngineState {
        bool awoken = false, started = false, enabledCalled = false, destroying = false;
        bool queuedStart = false, registered = false;
        // In the engine's list of per-frame calls, which holds only enabled components of
        // active objects (a switched-off object costs the frame nothing); `wakeOrder` keeps
        // its place in that list when it comes back.
        bool listed = false;
        uint64_t wakeOrder = 0;
    };
    EngineState& engineState(EngineKey) { return state_; }
    void AttachTo(EngineKey, GameObject* owner, const TypeInfo* type) {
        owner_ = owner;
        type_ = type;
    }

private:
    using InvokeKey = std::array<char, 24>;
    template <typename F>
    static InvokeKey KeyOf(F fn) {
        static_assert(sizeof(F) <= sizeof(InvokeKey) - 1);
        InvokeKey k{};
        k[0] = 1;
        std::memcpy(k.data() + 1, &fn, sizeof(F));
        return k;
    }
    static InvokeKey KeyOf(const std::string& op);
    void InvokeKeyed(InvokeKey key, std::function<void()> fn, float delay, float rate);
    bool IsInvokingKey(InvokeKey key) const;
    void CancelInvokeKey(InvokeKey key);

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    EngineState state_;
};

namespace detail {
// Fills what the engine needs of any component class, registered by name or not.
template <typename T>
TypeInfo& EnsureTypeBasics() {
    TypeInfo& info = TypeStorage<T>();
    if (!info.create) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.clone = [](const Component& c) {
            return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
        };
        info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        info.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    }
    return info;
}
}  // namespace detail

// Registers a component class under its name. Call once per class from a register.cpp;
// registering again is harmless.
template <typename T>
void RegisterType(const char* name) {
    TypeInfo& info = detail::EnsureTypeBasics<T>();
    if (!info.name.empty()) return;
    info.name = name;
    TypeBuilder<T> b(info);
    T::Reflect(b);
    detail::AddToTypeRegistry(&info);
}

}  // namespace ws

#include "platform/gameobject.h"
