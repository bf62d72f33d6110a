/*
 * Reads a variant as one of its kinds. The As methods convert some kinds and otherwise return a
 * neutral value such as 0 or null instead of failing, so a caller that must tell the cases apart
 * has to check kind() first. ToString is built on them.
 */
#include "platform/value.h"

#include <sstream>

namespace ws {

bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* i = std::get_if<int>(&v_)) return *i != 0;
    return false;
}

int Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v_)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    return 0;
}

float Value::AsFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto* i = std::get_if<int>(&v_)) return static_cast<float>(*i);
    return 0.0f;
}

std::string Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return {};
}

Vector3 Value::AsVector3() const {
    if (auto* v = std::get_if<Vector3>(&v_)) return *v;
    return {};
}

Object* Value::AsObject() const {
    if (auto* r = std::get_if<Ref<Object>>(&v_)) return r->get();
    return nullptr;
}

// Stricter than the As methods: apart from the same kind, only Int to Float passes. Operation
// lookup chooses overloads by this.
bool Value::ConvertsTo(ValueKind k) const {
    if (kind() == k) return true;
    return k == ValueKind::Float && kind() == ValueKind::Int;
}

std::string Value::ToString() const {
    std::ostringstream o;
    switch (kind()) {
        case ValueKind::None: return "";
        case ValueKind::Bool: return AsBool() ? "true" : "false";
        case ValueKind::Int: return std::to_string(AsInt());
        // A stream drops trailing zeros: 0.5 prints as "0.5", where std::to_string gives
        // "0.500000".
        case ValueKind::Float: o << AsFloat(); return o.str();
        case ValueKind::String: return AsString();
        case ValueKind::Vector3: {
            Vector3 v = AsVector3();
            o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
            return o.str();
        }
        case ValueKind::Object: {
            Object* obj = AsObject();
            return obj ? obj->name() : "null";
        }
    }
    return "";
}

}  // namespace ws
