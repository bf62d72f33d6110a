// --set TYPE.FIELD=VALUE: a field changed on every component of a type in a built scene.
#include "engine/scene/field_writer.h"
#include "engine/core/engine_access.h"
#include "engine/scene/scene_builder.h"
#include "platform/transform.h"

namespace ws {

using namespace scene;

namespace {

// Appends matches depth first, a parent's components before its children's. Types that IsA accepts
// count as well as the type itself, and components already being destroyed are left out.
void CollectComponents(GameObject* go, const TypeInfo* type, std::vector<Component*>& out) {
    for (const auto& c : go->components())
        if (c->type() && c->type()->IsA(type) && !c->engineState(ws::EngineOnly()).destroying)
            out.push_back(c.get());
    for (Transform* child : go->transform()->children())
        CollectComponents(child->gameObject(), type, out);
}

// A path from the scene's roots, the first segment naming a root; inactive objects count.
GameObject* FindInScene(const SceneData& scene, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : scene.roots) {
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(std::string_view(path).substr(slash + 1));
        // Roots can share a name, so when the rest of the path is not under this one the search
        // goes on to the next.
        if (t) return t->gameObject();
    }
    return nullptr;
}

}  // namespace

std::string ApplySetOption(Engine& engine, SceneData& scene, std::string_view assignment) {
    size_t eq = assignment.find('=');
    // The dot is sought only before the first "=", so one in the value does not count:
    // "Timer.limit=2.5" has its dot at 5 and "=" at 11, giving "Timer", "limit" and "2.5".
    size_t dot = assignment.substr(0, eq).find('.');
    if (eq == std::string_view::npos || dot == std::string_view::npos || dot == 0 || dot + 1 == eq)
        return "--set expects TYPE.FIELD=VALUE, got \"" + std::string(assignment) + "\"";
    std::string typeName(assignment.substr(0, dot));
    std::string fieldName(assignment.substr(dot + 1, eq - dot - 1));
    std::string text(assignment.substr(eq + 1));
    Origin at{"--set", typeName + "." + fieldName};

    const TypeInfo* type = FindType(typeName);
    if (!type) return "--set: unknown component type \"" + typeName + "\"";
    const FieldInfo* field = type->FindField(fieldName);
    if (!field) return "--set: " + typeName + " has no field \"" + fieldName + "\"";

    // Parses without exceptions; text that is not JSON comes back discarded and is then taken as a
    // plain string.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;
    // Names and paths are written bare: --set Foo.label=42 means the text "42".
    FieldKind kind = field->type->kind;
    // A null stays null for a reference field, but a string field takes it as the text "null".
    if ((kind == FieldKind::String && !value.is_string()) ||
        ((kind == FieldKind::AssetRef || kind == FieldKind::ObjectRef) &&
         (value.is_number() || value.is_boolean())))
        value = text;

    WriteEnv env;
    SceneFiles* files = engine.Get<SceneFiles>();
    static const LayerNames defaultLayers = DefaultLayerNames();
    if (files) {
        env = MakeWriteEnv(*files);
    } else {
        // The environment keeps a pointer, which is why the default names are static.
        env.layers = &defaultLayers;
        env.findAsset = [](const std::string&, const std::string&) {
            return std::shared_ptr<Asset>();
        };
        // Throws a SceneError, so it may only be called inside the try block below.
        env.prefab = [](const std::string&, const Origin& where) -> GameObject* {
            Fail(where, "prefabs need the scene files");
        };
    }
    try {
        // Checked once up front, so a bad value is reported even when nothing matches.
        WriteField(env, value, *field->type, nullptr, at, nullptr, nullptr);
        std::vector<Component*> targets;
        for (GameObject* root : scene.roots) CollectComponents(root, type, targets);
        // References are collected during the writes and resolved together afterwards. The scope
        // is ignored: paths given here start at the scene's roots.
        std::vector<PendingRef> pending;
        for (Component* c : targets)
            WriteField(env, value, *field->type, field->access(c), at, nullptr, &pending);
        ResolveRefs(pending, [&scene](const std::string& path, const Scope*) {
            return FindInScene(scene, path);
        });
    } catch (const SceneError& e) {
        return e.message;
    }
    return {};
}

}  // namespace ws
