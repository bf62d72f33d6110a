// The one argument a message, a button binding or a named call may carry.
#pragma once

#include <string>
#include <variant>

#include "platform/math.h"
#include "platform/object.h"

namespace ws {

enum class ValueKind { None, Bool, Int, Float, String, Vector3, Object };

class Value {
public:
    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(static_cast<float>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Vector3 v) : v_(v) {}
    Value(Ref<Object> o) : v_(o) {}

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isNone() const { return v_.index() == 0; }
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;  // ints widen to float
    std::string AsString() const;
    Vector3 AsVector3() const;
    Object* AsObject() const;
    // Whether a receiver taking `k` accepts this value: same kind, or an int for a float.
    bool ConvertsTo(ValueKind k) const;
    std::string ToString() const;  // for the log

private:
    std::variant<std::monostate, bool, int, float, std::string, Vector3, Ref<Object>> v_;
};

}  // namespace ws
