// Answers a component asks for every frame, kept while they cannot have changed.
#pragma once

#include <cstdint>

#include "platform/gameobject.h"
#include "platform/transform.h"

// The world position of an object, worked out again only when it or one of its parents
// has been written (moved, turned, scaled, given a new parent) since it was last worked out,
// or when another object is asked for. A waypoint under two parents costs a glance at three
// stamps instead of two quaternion products.
class KeptPosition {
public:
    ws::Vector3 Of(const ws::GameObject* object) {
        const ws::Transform* t = object->transform();
        if (object->id() != id_ || t->WrittenSince(stamp_)) {
            position_ = t->position();
            id_ = object->id();
            stamp_ = ws::Transform::anyWrite();
        }
        return position_;
    }

private:
    ws::ObjectId id_{};
    uint64_t stamp_ = 0;
    ws::Vector3 position_{};
};

// The first component of type T on `object`, kept in `kept`: looked up again only when the
// kept one has gone or belongs to another object (so a component that has none keeps
// looking, as `GetComponent` would).
template <typename T>
T* KeptComponent(ws::Ref<T>& kept, const ws::GameObject* object) {
    if (!object) return nullptr;
    if (T* c = kept.get(); c && c->gameObject() == object) return c;
    T* found = object->template GetComponent<T>();
    kept = found;
    return found;
}
