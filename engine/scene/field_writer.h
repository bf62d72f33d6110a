// Scene data into reflected fields. Plain values are written at once; references to
// objects of the scene wait until the whole tree exists, so they may point forward.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_doc.h"

namespace ws::scene {

struct PendingRef {
    enum class What { Field, BindingTarget, BindingArgument };
    void* field;            // a Ref<T>, or a CallBinding whose target or argument is open
    const FieldType* type;  // ObjectRef or Binding
    std::string path;
    const Scope* scope;
    Origin origin;
    What what = What::Field;
    std::string component;  // BindingArgument: the component of that object passed, if any
};

struct WriteEnv {
    const LayerNames* layers = nullptr;
    std::function<std::shared_ptr<Asset>(const std::string& kind, const std::string& name)>
        findAsset;
    // The prefab library's template; throws SceneError when the prefab is unknown or bad.
    std::function<GameObject*(const std::string& name, const Origin& at)> prefab;
};

// Writes `v` into the field of type `type` at `dst`; with a null `dst` it only checks `v`.
// Throws SceneError naming `at` and what was expected.
void WriteField(const WriteEnv& env, const Json& v, const FieldType& type, void* dst,
                const Origin& at, const Scope* scope, std::vector<PendingRef>* pending);

// Points the pending references at their objects; `find` resolves a path written in
// `scope`. Throws SceneError for a path that resolves to nothing.
using PathFinder = std::function<GameObject*(const std::string& path, const Scope* scope)>;
void ResolveRefs(const std::vector<PendingRef>& pending, const PathFinder& find);

}  // namespace ws::scene
