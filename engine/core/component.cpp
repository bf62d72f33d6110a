/*
 * Gives components their shorthand for work done elsewhere: tags and messages go to the owning
 * object, timed calls and routines to the current engine. Without an owner or an engine, the calls
 * do nothing or return an empty answer. The engine files timed calls and routines under the
 * component, which lets it cancel them when the component is destroyed.
 */
#include "platform/component.h"

#include "engine/core/engine.h"
#include "platform/log.h"

namespace ws {

// Owner and type are not taken from the original; the engine's Attach gives them to the copy.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

const std::string& Component::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string untagged = "Untagged";
    return owner_ ? owner_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return tag() == t; }

void Component::set_enabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (Engine* eng = Engine::current(); eng && owner_) eng->OnComponentEnabledChanged(this);
}

void Component::SendMessage(const std::string& op, const Value& arg, SendMessageOptions o) const {
    if (owner_) owner_->SendMessage(op, arg, o);
}
void Component::SendMessageUpwards(const std::string& op, const Value& arg,
                                   SendMessageOptions o) const {
    if (owner_) owner_->SendMessageUpwards(op, arg, o);
}
void Component::BroadcastMessage(const std::string& op, const Value& arg,
                                 SendMessageOptions o) const {
    if (owner_) owner_->BroadcastMessage(op, arg, o);
}

// The zeroed array makes equal names give equal keys: "Fire" is the byte 2, four letters and 19
// zeros. Only the first 23 characters count.
Component::InvokeKey Component::KeyOf(const std::string& op) {
    InvokeKey k{};
    k[0] = 2;
    op.copy(k.data() + 1, k.size() - 1);
    return k;
}

void Component::InvokeKeyed(InvokeKey key, std::function<void()> fn, float delay, float rate) {
    if (Engine* e = Engine::current()) e->AddTimedCall(this, key, std::move(fn), delay, rate);
}

bool Component::IsInvokingKey(InvokeKey key) const {
    Engine* e = Engine::current();
    return e && e->HasTimedCall(this, &key);
}

void Component::CancelInvokeKey(InvokeKey key) {
    if (Engine* e = Engine::current()) e->CancelTimedCalls(this, &key);
}

void Component::Invoke(const std::string& op, float delay) {
    const OperationInfo* info = type_ ? type_->FindOperation(op, Value{}) : nullptr;
    if (!info || info->arg != ValueKind::None) {
        Log::Error("Invoke: " + (type_ ? type_->name : std::string("?")) +
                   " has no operation '" + op + "' taking no argument");
        return;
    }
    auto call = info->call;
    // A negative rate means the call runs once. The captured pointer does not outlive the
    // component, since DestroyComponent cancels its timed calls.
    InvokeKeyed(KeyOf(op), [this, call] { call(this, Value{}); }, delay, -1.0f);
}

// The null key stands for every timed call of this component, whatever its name.
void Component::CancelInvoke() {
    if (Engine* e = Engine::current()) e->CancelTimedCalls(this, nullptr);
}

bool Component::IsInvoking() const {
    Engine* e = Engine::current();
    return e && e->HasTimedCall(this, nullptr);
}

RoutineHandle Component::StartRoutine(Routine r) {
    Engine* e = Engine::current();
    if (!e || !r.valid()) return {};
    return e->StartRoutine(this, std::move(r));
}

void Component::StopRoutine(RoutineHandle h) {
    if (Engine* e = Engine::current()) e->StopRoutine(this, h);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::current()) e->StopRoutines(this);
}

// The handle is dropped, so this routine cannot be stopped singly through it.
void detail::StartReturnedRoutine(Component* c, Routine&& r) { c->StartRoutine(std::move(r)); }

}  // namespace ws
