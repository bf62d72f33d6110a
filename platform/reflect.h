// Reflection: each component class lists, in one explicit Reflect function, the fields that
// scene data may set and the operations that buttons, messages and timed calls may call by
// name. The scene loader, the --set option, copying templates and messages all work from it.
//
//   void BirdController::Reflect(ws::TypeBuilder<BirdController>& t) {
//       t.field("noOfBirdsOnSight", &BirdController::noOfBirdsOnSight)
//        .operation("InsBirdNow", &BirdController::InsBirdNow);
//   }
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/value.h"

namespace ws {

class Component;
class GameObject;
class Transform;
class Routine;
struct TypeInfo;

// Anything loaded by name from content: clips, meshes, materials, sprites, animator set-ups.
// Each kind names itself with `static constexpr const char* kAssetKind`.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

// A button's (or slider's) call: an operation of a component on a target object.
struct CallBinding {
    Ref<GameObject> target;
    std::string component;  // type name; empty: the first component offering the operation
    std::string operation;
    Value argument;
};

enum class FieldKind {
    Bool, Int, Float, String, Vector2, Vector3, Vector4, Quaternion, Color, LayerMask,
    ObjectRef, AssetRef, Binding, List
};

struct FieldType {
    FieldKind kind;
    // ObjectRef: nullptr for Ref<GameObject>, else the component type referred to.
    const TypeInfo* (*refType)() = nullptr;
    void (*setRef)(void* field, ObjectId id) = nullptr;
    ObjectId (*getRef)(const void* field) = nullptr;
    // AssetRef
    const char* assetKind = nullptr;
    bool (*setAsset)(void* field, std::shared_ptr<Asset> a) = nullptr;
    std::shared_ptr<Asset> (*getAsset)(const void* field) = nullptr;
    // List
    const FieldType* element = nullptr;
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t n) = nullptr;
    void* (*at)(void* list, size_t i) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component*)> access;
};

struct OperationInfo {
    std::string name;
    ValueKind arg;  // None: takes no argument
    std::function<void(Component*, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;

    const FieldInfo* FindField(const std::string& n) const;
    const OperationInfo* FindOperation(const std::string& n) const;
    // Finds an operation that accepts the value (an exact kind or one taking no argument).
    const OperationInfo* FindOperation(const std::string& n, const Value& v) const;
    bool IsA(const TypeInfo* other) const;
};

namespace detail {
template <typename T>
TypeInfo& TypeStorage() {
    static TypeInfo info;
    return info;
}
void AddToTypeRegistry(TypeInfo* info);

template <typename T>
struct FieldTypeOf;

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsSharedAsset : std::false_type {};
template <typename T>
struct IsSharedAsset<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using Target = T;
};

template <FieldKind K>
const FieldType* Plain() {
    static const FieldType t{K};
    return &t;
}

template <typename T>
const FieldType* GetFieldType() {
    if constexpr (std::is_same_v<T, bool>) return Plain<FieldKind::Bool>();
    else if constexpr (std::is_same_v<T, int>) return Plain<FieldKind::Int>();
    else if constexpr (std::is_same_v<T, float>) return Plain<FieldKind::Float>();
    else if constexpr (std::is_same_v<T, std::string>) return Plain<FieldKind::String>();
    else if constexpr (std::is_same_v<T, Vector2>) return Plain<FieldKind::Vector2>();
    else if constexpr (std::is_same_v<T, Vector3>) return Plain<FieldKind::Vector3>();
    else if constexpr (std::is_same_v<T, Vector4>) return Plain<FieldKind::Vector4>();
    else if constexpr (std::is_same_v<T, Quaternion>) return Plain<FieldKind::Quaternion>();
    else if constexpr (std::is_same_v<T, Color>) return Plain<FieldKind::Color>();
    else if constexpr (std::is_same_v<T, LayerMask>) return Plain<FieldKind::LayerMask>();
    else if constexpr (std::is_same_v<T, CallBinding>) return Plain<FieldKind::Binding>();
    else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        static const FieldType t = [] {
            FieldType f{FieldKind::ObjectRef};
            if constexpr (std::is_same_v<Target, GameObject>) {
                f.refType = nullptr;
            } else {
                f.refType = [] { return static_cast<const TypeInfo*>(&TypeStorage<Target>()); };
            }
            f.setRef = [](void* p, ObjectId id) { *static_cast<T*>(p) = T::FromId(id); };
            f.getRef = [](const void* p) { return static_cast<const T*>(p)->id(); };
            return f;
        }();
        return &t;
    } else if constexpr (IsSharedAsset<T>::value) {
        using Target = typename IsSharedAsset<T>::Target;
        static const FieldType t = [] {
            FieldType f{FieldKind::AssetRef};
            f.assetKind = Target::kAssetKind;
            f.setAsset = [](void* p, std::shared_ptr<Asset> a) {
                auto typed = std::dynamic_pointer_cast<Target>(a);
                if (a && !typed) return false;
                *static_cast<T*>(p) = typed;
                return true;
            };
            f.getAsset = [](const void* p) {
                return std::static_pointer_cast<Asset>(*static_cast<const T*>(p));
            };
            return f;
        }();
        return &t;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static const FieldType t = [] {
            FieldType f{FieldKind::List};
            f.element = GetFieldType<E>();
            f.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            f.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            f.at = [](void* p, size_t i) -> void* {
                if constexpr (std::is_same_v<E, bool>) {
                    return nullptr;  // vector<bool> has no addressable elements
                } else {
                    return &(*static_cast<T*>(p))[i];
                }
            };
            return f;
        }();
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for a list of flags");
        return &t;
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
        return nullptr;
    }
}

template <typename A>
constexpr ValueKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ValueKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ValueKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ValueKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ValueKind::String;
    else if constexpr (std::is_same_v<D, Vector3>) return ValueKind::Vector3;
    else {
        static_assert(std::is_pointer_v<D>, "unsupported operation argument");
        return ValueKind::Object;
    }
}

// The first component of a scene object that passes `test` (null for anything else).
Component* FirstComponentWhere(Object* o, bool (*test)(Component*));

template <typename A>
std::decay_t<A> ArgFrom(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return v.AsBool();
    else if constexpr (std::is_same_v<D, int>) return v.AsInt();
    else if constexpr (std::is_same_v<D, float>) return v.AsFloat();
    else if constexpr (std::is_same_v<D, std::string>) return v.AsString();
    else if constexpr (std::is_same_v<D, Vector3>) return v.AsVector3();
    else {
        // An object argument may name a scene object for a component parameter: the
        // receiver then gets that object's component of the parameter's type.
        using P = std::remove_pointer_t<D>;
        Object* o = v.AsObject();
        if (auto* d = dynamic_cast<D>(o)) return d;
        if constexpr (std::is_base_of_v<Component, P>) {
            return static_cast<D>(FirstComponentWhere(
                o, [](Component* c) { return dynamic_cast<P*>(c) != nullptr; }));
        }
        return nullptr;
    }
}

// Starts a routine returned by an operation called by name (defined with Component).
void StartReturnedRoutine(Component* c, Routine&& r);

template <typename R, typename C>
void CallAndKeep(C* self, R (C::*fn)()) {
    if constexpr (std::is_same_v<R, Routine>) {
        StartReturnedRoutine(self, (self->*fn)());
    } else {
        (self->*fn)();
    }
}
}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename F>
    TypeBuilder& field(const char* name, F T::*member) {
        info_.fields.push_back({name, detail::GetFieldType<F>(), [member](Component* c) -> void* {
                                    return &(static_cast<T*>(c)->*member);
                                }});
        return *this;
    }

    template <typename R, typename C>
    TypeBuilder& operation(const char* name, R (C::*fn)()) {
        info_.operations.push_back({name, ValueKind::None, [fn](Component* c, const Value&) {
                                        detail::CallAndKeep<R, C>(static_cast<T*>(c), fn);
                                    }});
        return *this;
    }

    template <typename R, typename C, typename A>
    TypeBuilder& operation(const char* name, R (C::*fn)(A)) {
        info_.operations.push_back(
            {name, detail::ArgKindOf<A>(), [fn](Component* c, const Value& v) {
                 C* self = static_cast<T*>(c);
                 if constexpr (std::is_same_v<R, Routine>) {
                     detail::StartReturnedRoutine(self, (self->*fn)(detail::ArgFrom<A>(v)));
                 } else {
                     (self->*fn)(detail::ArgFrom<A>(v));
                 }
             }});
        return *this;
    }

    // Inherit the fields and operations registered for a base class.
    template <typename B>
    TypeBuilder& base() {
        const TypeInfo& b = detail::TypeStorage<B>();
        info_.base = &b;
        for (const auto& f : b.fields) info_.fields.push_back(f);
        for (const auto& o : b.operations) info_.operations.push_back(o);
        return *this;
    }

private:
    TypeInfo& info_;
};

// Looks a registered type up by name (nullptr when unknown).
const TypeInfo* FindType(const std::string& name);
std::vector<const TypeInfo*> AllTypes();

template <typename T>
const TypeInfo* TypeOf() {
    return &detail::TypeStorage<T>();
}

}  // namespace ws
