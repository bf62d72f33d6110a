// Every engine object (scene objects, their components) has a slot in one table, so a
// Ref<T> can tell whether its target still lives: the slot's generation moves on when the
// object dies, and a stale Ref then reads as null.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace ws {

class Object;
class GameObject;
class EngineAccess;

// The key to the engine's bookkeeping on objects, components and physics parts: every
// bookkeeping call takes one, and only the engine (and the object's own members) can make
// it, so game code cannot reach that state through these headers.
class EngineKey {
    friend class EngineAccess;
    friend class GameObject;
    EngineKey() = default;
};

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live object
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

namespace detail {
ObjectId RegisterObject(Object* obj);
void UnregisterObject(ObjectId id);

// The slot table itself, read inline by every lookup. object.cpp owns the storage and
// publishes its start and length whenever it grows; both start as zero (constant
// initialisation), so a lookup made before any object exists finds nothing. Slot 0 is
// never handed out, and its generation never matches an id's default 0.
struct ObjectSlot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};
inline ObjectSlot* objectSlots = nullptr;
inline uint32_t objectSlotCount = 0;

inline Object* LookupObject(ObjectId id) {
    if (id.index >= objectSlotCount) return nullptr;
    const ObjectSlot& s = objectSlots[id.index];
    return s.generation == id.generation ? s.obj : nullptr;
}
}  // namespace detail

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) {
        name_ = std::move(n);
        ++namesEpoch_;
    }
    // Moves on with every rename anywhere: an object found by name stays the one a search
    // finds while this and GameObject::hierarchyEpoch read the same.
    static uint64_t namesEpoch() { return namesEpoch_; }

protected:
    std::string name_;

private:
    ObjectId id_;
    static inline thread_local uint64_t namesEpoch_ = 1;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : id_(o.id()) {}

    T* get() const {
        if (id_.index == 0) return nullptr;
        return static_cast<T*>(detail::LookupObject(id_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    ObjectId id() const { return id_; }
    // For the scene loader and copying: set from an id whose object is known to be a T.
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    ObjectId id_;
};

}  // namespace ws
