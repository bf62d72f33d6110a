/*
 * Keeps type descriptions in a registry by name and searches them for fields, operations and base
 * types.
 */
#include "platform/reflect.h"

#include <algorithm>

namespace ws {
namespace {
// Built on the first call, so registration may run during static initialization, whatever the
// order of the source files.
std::map<std::string, TypeInfo*>& Registry() {
    static std::map<std::string, TypeInfo*> r;
    return r;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// Picks an overload by its argument: for an Int value, one taking Float is chosen over one taking
// nothing, which is only the fallback.
const OperationInfo* TypeInfo::FindOperation(const std::string& n, const Value& v) const {
    const OperationInfo* noArg = nullptr;
    for (const auto& o : operations) {
        if (o.name != n) continue;
        if (o.arg == ValueKind::None) {
            if (v.isNone()) return &o;
            noArg = &o;
        } else if (v.ConvertsTo(o.arg)) {
            return &o;
        }
    }
    return noArg;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

// A second type registered under the same name replaces the first.
void detail::AddToTypeRegistry(TypeInfo* info) { Registry()[info->name] = info; }

const TypeInfo* FindType(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

// Comes out sorted by name, the map's order.
std::vector<const TypeInfo*> AllTypes() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

}  // namespace ws
