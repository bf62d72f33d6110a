// One JSON value per reflected field kind; see content/README.md for the accepted forms.
#include "engine/scene/field_writer.h"

#include <cmath>
#include <limits>

#include "platform/gameobject.h"
#include "platform/transform.h"

namespace ws::scene {

namespace {

// Writes through an untyped pointer, so T must be the field's exact C++ type: nothing checks the
// cast. A null `dst` turns the write into nothing, which is how a check-only pass goes through the
// same code.
template <typename T>
void Put(void* dst, T value) {
    if (dst) *static_cast<T*>(dst) = value;
}

// Numbers that fit a float.
bool AllNumbers(const Json& v, size_t minSize, size_t maxSize) {
    // Both size limits are inclusive, so (3, 4) takes three or four numbers.
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return false;
    // The magnitude is compared as a double, before any narrowing: 1e39 is a valid JSON number but
    // exceeds a float's largest value, about 3.4e38. The negated <= also turns down NaN, which
    // fails every comparison.
    for (const auto& e : v)
        if (!e.is_number() || !(std::abs(e.get<double>()) <= std::numeric_limits<float>::max()))
            return false;
    return true;
}

// Checks nothing itself. Call it only after AllNumbers has accepted `v`, since the library's
// get<float>() throws its own exception, not a SceneError, on a non-number.
float F(const Json& v, size_t i) { return v[i].get<float>(); }

// Takes either letter case and gives 0 to 15, or -1 for another character, so callers can test for
// a negative result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Assigns `out` only once every digit has been read, so a bad string leaves the caller's colour as
// it was. Alpha starts at 1 and keeps that value in the six-digit form.
bool ParseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Each turn reads two digits. With 7 characters i runs 0 to 2, as 3 * 2 + 1 is no longer below
    // 7; with 9 characters a fourth turn reads alpha.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        // For "#ff8000" this gives 255/255 = 1, 128/255 = about 0.502, and 0.
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Picks the argument's kind from the JSON type alone. The kind matters later, when ResolveBinding
// looks for an operation that takes it: 1 becomes an int, 1.0 a float.
Value ToValue(const Json& v, const Origin& at) {
    if (v.is_null()) return {};
    if (v.is_boolean()) return Value(v.get<bool>());
    // Must come before the is_number() test, which is true for integers as well and would turn
    // them into floats.
    if (v.is_number_integer()) {
        int64_t i = 0;
        // A whole number outside int, such as 3000000000, is an error; it neither wraps nor
        // becomes a float.
        if (!WholeIn(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i))
            Expected(at, "a 32-bit integer", v);
        return Value(static_cast<int>(i));
    }
    if (v.is_number()) return Value(FloatOf(v, at));
    if (v.is_string()) return Value(v.get<std::string>());
    if (AllNumbers(v, 3, 3)) return Value(Vector3{F(v, 0), F(v, 1), F(v, 2)});
    Expected(at, "an argument: a bool, number, string or [x, y, z]", v);
}

const char* KindName(ValueKind k) {
    switch (k) {
        case ValueKind::None:
            return "no argument";
        case ValueKind::Bool:
            return "a bool";
        case ValueKind::Int:
            return "an int";
        case ValueKind::Float:
            return "a float";
        case ValueKind::String:
            return "a string";
        case ValueKind::Vector3:
            return "a vector";
        case ValueKind::Object:
            return "an object";
    }
    // Reached only by a value outside the enumerators above; the text goes into error messages.
    return "?";
}

// The id a reference field of `type` stores for object `go`: the object itself, or its
// component of the referred type. An empty id when it has none.
ObjectId RefId(GameObject* go, const FieldType& type) {
    // `go` must not be null. With no refType the field refers to the object itself, so no
    // component is looked up and the result is its own id.
    if (!type.refType) return go->id();
    Component* c = go->GetComponent(type.refType());
    return c ? c->id() : ObjectId{};
}

// The fallback word is chosen to fit the callers' message: "has no required component".
std::string RefTypeName(const FieldType& type) {
    const TypeInfo* t = type.refType ? type.refType() : nullptr;
    return t && !t->name.empty() ? t->name : "required";
}

// Null and the empty string clear the field at once, and a prefab is looked up at once because it
// does not depend on the scene's tree. Only a path is queued, for ResolveRefs to finish.
void WriteObjectRef(const WriteEnv& env, const Json& v, const FieldType& type, void* dst,
                    const Origin& at, const Scope* scope, std::vector<PendingRef>* pending) {
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) {
        if (dst) type.setRef(dst, {});
        return;
    }
    // The entry keeps the raw pointers `dst`, `&type` and `scope`, so all three must stay valid
    // until ResolveRefs has run. Without a destination or a list the path is accepted unresolved.
    if (v.is_string()) {
        if (dst && pending)
            pending->push_back(
                {dst, &type, v.get<std::string>(), scope, at, PendingRef::What::Field, {}});
        return;
    }
    if (v.is_object() && v.size() == 1 && v.contains("prefab") && v["prefab"].is_string()) {
        // Looked up even when `dst` is null, so a check-only pass also reports an unknown prefab
        // or one lacking the component.
        GameObject* templ = env.prefab(v["prefab"].get<std::string>(), at.Key("prefab"));
        ObjectId id = RefId(templ, type);
        // Index 0 marks the empty id that RefId gives when the component is absent.
        if (id.index == 0)
            Fail(at, "prefab \"" + v["prefab"].get<std::string>() + "\" has no " +
                         RefTypeName(type) + " component");
        if (dst) type.setRef(dst, id);
        return;
    }
    Expected(at, "a path string, null or {\"prefab\": name}", v);
}

// Checks the whole binding before touching the field, then stores what is known now and queues up
// to two references: an object argument and the target.
void WriteBinding(const Json& v, const FieldType& type, void* dst, const Origin& at,
                  const Scope* scope, std::vector<PendingRef>* pending) {
    auto* b = static_cast<CallBinding*>(dst);
    if (v.is_null()) {
        if (b) *b = {};
        return;
    }
    if (!v.is_object() || !v.contains("operation") || !v["operation"].is_string())
        Expected(at, "a binding {\"target\", \"component\"?, \"operation\", \"argument\"?}", v);
    // Unknown keys are errors, so a misspelt optional key such as "componant" is reported instead
    // of being ignored.
    for (auto& [key, value] : v.items())
        if (key != "target" && key != "component" && key != "operation" && key != "argument")
            Fail(at.Key(key), "unknown key for a binding");
    // Built in a local: a throw from a check below leaves the existing binding unchanged.
    CallBinding out;
    out.operation = v["operation"].get<std::string>();
    if (v.contains("component")) {
        const Json& c = v["component"];
        if (!c.is_string()) Expected(at.Key("component"), "a component type name", c);
        out.component = c.get<std::string>();
        // Checked here because ResolveBinding reads a null type as "any component"; an unknown
        // name must not get that far.
        if (!FindType(out.component))
            Fail(at.Key("component"), "unknown component type \"" + out.component + "\"");
    }
    // An object argument ({"object": path, "component"?: type}) waits for the tree too.
    std::string argPath, argComponent;
    if (v.contains("argument")) {
        const Json& a = v["argument"];
        Origin oa = at.Key("argument");
        // Only an object form refers to something in the scene. Other forms are complete values
        // and go into the binding straight away.
        if (a.is_object()) {
            for (auto& [key, value] : a.items())
                if (key != "object" && key != "component")
                    Fail(oa.Key(key), "unknown key for an object argument");
            // An empty path is refused here, which lets an empty `argPath` mean "no object
            // argument" further down.
            if (!a.contains("object") || !a["object"].is_string() ||
                a["object"].get_ref<const std::string&>().empty())
                Expected(oa, "an object argument {\"object\": path, \"component\"?: type}", a);
            argPath = a["object"].get<std::string>();
            if (a.contains("component")) {
                if (!a["component"].is_string())
                    Expected(oa.Key("component"), "a component type name", a["component"]);
                argComponent = a["component"].get<std::string>();
                if (!FindType(argComponent))
                    Fail(oa.Key("component"), "unknown component type \"" + argComponent + "\"");
            }
        } else {
            out.argument = ToValue(a, oa);
        }
    }
    // A missing key becomes a null Json, so leaving "target" out and writing null are handled
    // alike.
    const Json target = v.contains("target") ? v["target"] : Json();
    if (!target.is_null() && !target.is_string())
        Expected(at.Key("target"), "a path string or null", target);
    // A check-only pass ends here, with every check above already made.
    if (!b) return;
    *b = std::move(out);
    // Without a list the operation, component and plain argument are still stored, while object
    // references stay unset.
    if (!pending) return;
    // The argument first: checking the target's operation needs the argument's kind.
    if (!argPath.empty())
        pending->push_back({b, &type, argPath, scope, at.Key("argument").Key("object"),
                            PendingRef::What::BindingArgument, argComponent});
    if (target.is_string() && !target.get_ref<const std::string&>().empty())
        pending->push_back({b,
                            &type,
                            target.get<std::string>(),
                            scope,
                            at.Key("target"),
                            PendingRef::What::BindingTarget,
                            {}});
}

// Puts the object, or its component of the named type, into the binding as a reference. This also
// settles the argument's kind for the target that follows.
void ResolveArgument(const PendingRef& p, GameObject* go) {
    auto* b = static_cast<CallBinding*>(p.field);
    if (p.component.empty()) {
        b->argument = Value(Ref<Object>(go));
        return;
    }
    Component* c = go->GetComponent(FindType(p.component));
    if (!c) Fail(p.origin, "\"" + p.path + "\" has no " + p.component + " component");
    b->argument = Value(Ref<Object>(c));
}

// Walks the object's components in order and stops at the first whose type has the named operation
// for this argument. The binding stores the game object as its target, not the component that
// matched.
void ResolveBinding(const PendingRef& p, GameObject* go) {
    auto* b = static_cast<CallBinding*>(p.field);
    const TypeInfo* wanted = b->component.empty() ? nullptr : FindType(b->component);
    bool sawType = false;
    for (const auto& c : go->components()) {
        // Components without type information are skipped. A named component type also admits
        // types derived from it, as IsA decides.
        if (!c->type() || (wanted && !c->type()->IsA(wanted))) continue;
        sawType = true;
        if (c->type()->FindOperation(b->operation, b->argument)) {
            b->target = go;
            return;
        }
    }
    // `sawType` separates two mistakes: the object lacks the component, or it has the component
    // but no matching operation. With no component named, the second message is used.
    if (wanted && !sawType)
        Fail(p.origin, "\"" + p.path + "\" has no " + b->component + " component");
    Fail(p.origin, "no operation \"" + b->operation + "\" taking " + KindName(b->argument.kind()) +
                       " on " + (wanted ? b->component + " of " : std::string()) + "\"" + p.path +
                       "\"");
}

}  // namespace

// Checks `v` against the field's kind before writing, so a bad plain value leaves its field alone.
// Lists recurse per element, and elements written before a bad one keep their new values.
void WriteField(const WriteEnv& env, const Json& v, const FieldType& type, void* dst,
                const Origin& at, const Scope* scope, std::vector<PendingRef>* pending) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) Expected(at, "true or false", v);
            return Put(dst, v.get<bool>());
        case FieldKind::Int: {
            // Judged by JSON type, not by value: 2.0 is refused although it is whole.
            if (!v.is_number_integer()) Expected(at, "an integer", v);
            int64_t i = 0;
            if (!WholeIn(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i))
                Expected(at, "a 32-bit integer", v);
            return Put(dst, static_cast<int>(i));
        }
        case FieldKind::Float:
            return Put(dst, FloatOf(v, at));
        case FieldKind::String:
            if (!v.is_string()) Expected(at, "a string", v);
            if (dst) *static_cast<std::string*>(dst) = v.get<std::string>();
            return;
        case FieldKind::Vector2:
            if (!AllNumbers(v, 2, 2)) Expected(at, "an array of 2 numbers", v);
            return Put(dst, Vector2{F(v, 0), F(v, 1)});
        case FieldKind::Vector3:
            if (!AllNumbers(v, 3, 3)) Expected(at, "an array of 3 numbers", v);
            return Put(dst, Vector3{F(v, 0), F(v, 1), F(v, 2)});
        case FieldKind::Vector4:
            if (!AllNumbers(v, 4, 4)) Expected(at, "an array of 4 numbers", v);
            return Put(dst, Vector4{F(v, 0), F(v, 1), F(v, 2), F(v, 3)});
        case FieldKind::Quaternion:
            // Rotations are written as three angles and converted; four raw quaternion components
            // are refused.
            if (!AllNumbers(v, 3, 3)) Expected(at, "Euler angles: an array of 3 numbers", v);
            return Put(dst, Quaternion::Euler(F(v, 0), F(v, 1), F(v, 2)));
        case FieldKind::Color: {
            Color c;
            // Array colours are stored as given, without dividing by 255, and three numbers get
            // alpha 1. Anything else must be a hex string.
            if (AllNumbers(v, 3, 4))
                c = {F(v, 0), F(v, 1), F(v, 2), v.size() == 4 ? F(v, 3) : 1.0f};
            else if (!v.is_string() || !ParseHexColor(v.get<std::string>(), c))
                Expected(at, "a colour: [r, g, b, a?] or \"#rrggbb\" / \"#rrggbbaa\"", v);
            return Put(dst, c);
        }
        case FieldKind::LayerMask: {
            LayerMask m;
            if (v.is_number_integer()) {
                int64_t i = 0;
                // The range joins signed and unsigned 32-bit spellings: -1 and 4294967295 both
                // pass, and the cast below gives the same mask with all bits set.
                if (!WholeIn(v, std::numeric_limits<int>::min(), 0xffffffffll, i))
                    Expected(at, "a 32-bit layer mask", v);
                m.value = static_cast<uint32_t>(i);
            } else if (v.is_array()) {
                // Starts from no layers, so an empty list gives an empty mask.
                m.value = 0;
                for (size_t i = 0; i < v.size(); ++i) {
                    // A non-string entry gets the same -1 as an unknown name, so one check covers
                    // both.
                    int layer =
                        v[i].is_string() ? LayerIndex(*env.layers, v[i].get<std::string>()) : -1;
                    if (layer < 0) Expected(at.Index(i), "a layer name", v[i]);
                    // Layers 0 and 3 give 1 | 8 = 9. A name listed twice changes nothing. The
                    // shift needs an index below 32.
                    m.value |= 1u << layer;
                }
            } else {
                Expected(at, "a layer mask: an integer or a list of layer names", v);
            }
            return Put(dst, m);
        }
        case FieldKind::ObjectRef:
            return WriteObjectRef(env, v, type, dst, at, scope, pending);
        case FieldKind::AssetRef: {
            std::shared_ptr<Asset> a;
            // Null and the empty string skip the lookup and leave `a` empty, which clears the
            // field.
            if (v.is_string() && !v.get_ref<const std::string&>().empty()) {
                a = env.findAsset(type.assetKind, v.get<std::string>());
                if (!a)
                    Fail(at, std::string("no ") + type.assetKind + " named \"" +
                                 v.get<std::string>() + "\"");
            } else if (!v.is_null() && !v.is_string()) {
                Expected(at, std::string("the name of a ") + type.assetKind + " or null", v);
            }
            // The setter has the last word on the asset's type. It needs a field, so a check-only
            // pass confirms only that the name is found.
            if (dst && !type.setAsset(dst, a))
                Fail(at, "\"" + v.get<std::string>() + "\" is not a " + type.assetKind);
            return;
        }
        case FieldKind::Binding:
            return WriteBinding(v, type, dst, at, scope, pending);
        case FieldKind::List: {
            if (!v.is_array()) Expected(at, "an array", v);
            // Resized once, before any element is written: queued references hold element
            // addresses, which a later resize could move.
            if (dst) type.resize(dst, v.size());
            // With a null `dst` every element is still checked, against a null address.
            for (size_t i = 0; i < v.size(); ++i)
                WriteField(env, v[i], *type.element, dst ? type.at(dst, i) : nullptr, at.Index(i),
                           scope, pending);
            return;
        }
    }
}

// Works in list order, which WriteBinding relies on to have a binding's argument set before its
// target is matched. The first failure throws, and references already set stay set.
void ResolveRefs(const std::vector<PendingRef>& pending, const PathFinder& find) {
    for (const PendingRef& p : pending) {
        GameObject* go = find(p.path, p.scope);
        if (!go) Fail(p.origin, "no object at \"" + p.path + "\"");
        if (p.what == PendingRef::What::BindingArgument) {
            ResolveArgument(p, go);
            continue;
        }
        if (p.what == PendingRef::What::BindingTarget) {
            ResolveBinding(p, go);
            continue;
        }
        // Only plain reference fields get here; both binding cases have continued above.
        ObjectId id = RefId(go, *p.type);
        if (id.index == 0)
            Fail(p.origin, "\"" + p.path + "\" has no " + RefTypeName(*p.type) + " component");
        p.type->setRef(p.field, id);
    }
}

}  // namespace ws::scene
