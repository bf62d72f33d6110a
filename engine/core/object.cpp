/*
 * Gives each Object a slot and generation on construction and retires the pair on destruction, so
 * an old id can be told from a newer object in the same slot.
 */
#include "platform/object.h"

#include <vector>

namespace ws {
namespace {
// Slot 0 is never used, so a default ObjectId never names a live object.
std::vector<detail::ObjectSlot>& Slots() {
    static std::vector<detail::ObjectSlot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
// Must run after each growth, because the vector may have moved its storage and the published
// pointer would dangle.
void Publish(std::vector<detail::ObjectSlot>& slots) {
    detail::objectSlots = slots.data();
    detail::objectSlotCount = static_cast<uint32_t>(slots.size());
}
}  // namespace

namespace detail {
ObjectId RegisterObject(Object* obj) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        Publish(slots);
    }
    slots[index].obj = obj;
    return {index, slots[index].generation};
}

void UnregisterObject(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    ObjectSlot& s = slots[id.index];
    if (s.generation != id.generation) return;
    s.obj = nullptr;
    // If slot 5 is retired at generation 2, its next object gets {5, 3}, and {5, 2} no longer
    // matches.
    ++s.generation;
    FreeList().push_back(id.index);
}
}  // namespace detail

Object::Object() : id_(detail::RegisterObject(this)) {}
// A copy takes the name but registers an id of its own.
Object::Object(const Object& other) : name_(other.name_), id_(detail::RegisterObject(this)) {}
Object::~Object() { detail::UnregisterObject(id_); }

}  // namespace ws
