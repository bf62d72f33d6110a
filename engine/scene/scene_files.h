// Scene files: builds scenes by name from the JSON under content/ (scenes/<Name>.json,
// prefabs/<Name>.json and the level table levels.json) into the engine's staging scene, a
// slice per Advance() call, and keeps the prefab library of templates. The file format is
// described in content/README.md ("Scene files").
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "platform/levels.h"

namespace ws {

namespace scene {
class LevelTable;
class PrefabLibrary;
}  // namespace scene

// The content folder: `explicitRoot` when given, else $WINGSHOT_CONTENT, else the build's.
std::string ContentRoot(const std::string& explicitRoot = {});

// Names of the 32 layers, as scene files write them; unnamed layers are empty.
using LayerNames = std::array<std::string, 32>;
LayerNames DefaultLayerNames();

class SceneFiles final : public Subsystem, public SceneSource {
public:
    SceneFiles(Engine& engine, std::string contentRoot);
    ~SceneFiles() override;

    // Reads levels.json; false (with a message naming the file and place) when it is
    // missing or malformed.
    bool LoadLevelTable(std::string* error);
    const std::vector<LevelRow>& levels() const;
    // Reads the layer names from layers.json ({"layers": [32 names]}) when the file exists;
    // false, with a message, when it is malformed.
    bool LoadLayerNames(std::string* error);
    // "MainMenu", then "Level1".."LevelN" from the level table, then its "afterLevels".
    std::vector<std::string> SceneList() const;

    std::unique_ptr<SceneBuild> Begin(const std::string& name, SceneData& staging) override;

    // The template of a prefab in the engine's prefab library, built on first use. Null,
    // with a message, when the prefab is unknown or its file is bad.
    GameObject* Prefab(const std::string& name, std::string* error);

    Engine& engine() { return engine_; }
    const std::string& contentRoot() const { return root_; }
    scene::PrefabLibrary& prefabLibrary() { return *prefabs_; }

    // Objects a build makes per Advance() call; fixed so that loads replay exactly.
    int objectsPerStep = 32;
    LayerNames layerNames = DefaultLayerNames();

private:
    Engine& engine_;
    std::string root_;
    std::unique_ptr<scene::LevelTable> table_;
    std::unique_ptr<scene::PrefabLibrary> prefabs_;
};

// Adds the scene files to an engine as its scene source, reads the layer names and sets the
// scene list from the level table. Null, with a message, when either file cannot be read.
SceneFiles* InstallSceneFiles(Engine& engine, const std::string& contentRoot, std::string* error);

// Applies "TYPE.FIELD=VALUE" to every component of TYPE in a scene (inactive objects
// included). VALUE is read as JSON, else taken as a bare string. Returns an error message
// for a malformed assignment, an unknown type or field, or a value of the wrong kind.
std::string ApplySetOption(Engine& engine, SceneData& scene, std::string_view assignment);

}  // namespace ws
