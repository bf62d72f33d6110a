// The last stage of a load: the merged tree into engine objects, the scene's own in slices
// (so the loading screen moves), prefab templates all at once into the prefab library.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/field_writer.h"

namespace ws::scene {

WriteEnv MakeWriteEnv(SceneFiles& files);

// Makes the objects of a tree's nodes, parents first, into `target` and writes their fields.
class TreeBuilder {
public:
    TreeBuilder(SceneFiles& files, SceneData* target);
    void Build(Node& node);
    // Resolves the references written so far against `tree`.
    void Resolve(const SceneTree& tree);

private:
    SceneFiles& files_;
    SceneData* target_;
    WriteEnv env_;
    std::vector<PendingRef> pending_;
};

// The engine's prefab library: one template per prefab name, built on first use.
class PrefabLibrary {
public:
    explicit PrefabLibrary(SceneFiles& files) : files_(files) {}
    // Throws SceneError: at `at` for an unknown prefab, in the prefab's file for a bad one.
    GameObject* Get(const std::string& name, const Origin& at);

private:
    SceneFiles& files_;
    std::map<std::string, Ref<GameObject>> templates_;
    std::map<std::string, Node*> building_;  // a prefab whose fields refer to itself
};

// The build of scene `name`: `read` fills the tree, then objects follow, a slice per call.
std::unique_ptr<SceneBuild> MakeSceneBuild(SceneFiles& files, SceneData& staging,
                                           std::function<void(SceneTree&)> read);
std::unique_ptr<SceneBuild> MakeFailedBuild(std::string error);

}  // namespace ws::scene
