/*
 * Turns a scene name into a build that reads the content folder, and keeps the level table and
 * layer names such builds use. InstallSceneFiles sets things up in a fixed order: table, layer
 * names, then registration with the engine. Begin only chooses what to read; the reading sits in a
 * callback handed to MakeSceneBuild. A SceneError thrown while the table, the layer names or a
 * template is read ends here as a message with false or null. The functions in Levels answer from
 * the current engine's table, or from one read separately when no engine has the scene files.
 */
#include "engine/scene/scene_files.h"

#include <cstdlib>

#include "engine/scene/asset_registry.h"
#include "engine/scene/level_table.h"
#include "engine/scene/scene_builder.h"

namespace ws {

using scene::SceneError;

std::string ContentRoot(const std::string& explicitRoot) {
    if (!explicitRoot.empty()) return explicitRoot;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("WINGSHOT_CONTENT"); env && *env) return env;
    return WS_CONTENT_DIR;
}

LayerNames DefaultLayerNames() {
    LayerNames n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

// The prefab library receives this object while it is still being constructed; declared last, it
// is made after the other members.
SceneFiles::SceneFiles(Engine& engine, std::string contentRoot)
    : engine_(engine),
      root_(std::move(contentRoot)),
      table_(std::make_unique<scene::LevelTable>()),
      prefabs_(std::make_unique<scene::PrefabLibrary>(*this)) {}

// Defined here because the header only forward-declares the two types the unique_ptrs must delete.
SceneFiles::~SceneFiles() = default;

bool SceneFiles::LoadLevelTable(std::string* error) {
    try {
        // Read into a local table, so a failed read leaves the current one as it was.
        scene::LevelTable t;
        t.Read(root_);
        *table_ = std::move(t);
        return true;
    } catch (const SceneError& e) {
        if (error) *error = e.message;
        return false;
    }
}

const std::vector<LevelRow>& SceneFiles::levels() const { return table_->rows(); }

bool SceneFiles::LoadLayerNames(std::string* error) {
    constexpr const char* kFile = "layers.json";
    if (!scene::ContentFileExists(root_, kFile)) return true;
    try {
        scene::Json doc = scene::ReadJsonFile(root_, kFile);
        scene::Origin at{kFile, "layers"};
        // Each test guards the next: "layers" is looked up only in an object known to contain it.
        if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() ||
            doc["layers"].size() != layerNames.size())
            scene::Fail({kFile, ""}, "expected {\"layers\": [32 names]}");
        LayerNames names;
        for (size_t i = 0; i < names.size(); ++i) {
            const scene::Json& n = doc["layers"][i];
            if (!n.is_string()) scene::Fail(at.Index(i), "expected a name or \"\"");
            names[i] = n.get<std::string>();
        }
        // Reached only when all the entries passed, so a bad one leaves the old names in force.
        layerNames = names;
        return true;
    } catch (const SceneError& e) {
        if (error) *error = e.message;
        return false;
    }
}

std::vector<std::string> SceneFiles::SceneList() const {
    std::vector<std::string> list{"MainMenu"};
    // Begin finds a level's row by position (Level7 is row index 6), so a row's number has to
    // match its place in the table.
    for (const LevelRow& r : levels()) list.push_back("Level" + std::to_string(r.number));
    for (const std::string& after : table_->afterLevels()) list.push_back(after);
    return list;
}

namespace {
// n for "Level<n>" written without leading zeros; 0 for any other name.
int LevelNumber(const std::string& name) {
    constexpr std::string_view prefix = "Level";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    // Refusing a leading zero keeps "Level07" from being a second name for Level7; at most six
    // digits keep n within an int.
    if (name[prefix.size()] == '0' || name.size() > prefix.size() + 6) return 0;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}
}  // namespace

std::unique_ptr<SceneBuild> SceneFiles::Begin(const std::string& name, SceneData& staging) {
    staging.name = name;
    const std::string file = "scenes/" + name + ".json";
    const bool hasFile = scene::IsSafeName(name) && scene::ContentFileExists(root_, file);
    const int n = LevelNumber(name);
    if (n >= 1 && n <= static_cast<int>(levels().size())) {
        // A level is its ground with the row's values, or its own file built on the ground.
        std::string ground = levels()[static_cast<size_t>(n - 1)].ground;
        // For Level3 this is levels[2].ground, the place blamed when the ground scene does not
        // exist.
        scene::Origin groundAt = scene::Origin{scene::LevelTable::kFile, "levels"}
                                     .Index(static_cast<size_t>(n - 1))
                                     .Key("ground");
        // Names are captured by copy because the callback can run after Begin returns; this object
        // is captured by pointer and must outlive the build.
        return scene::MakeSceneBuild(*this, staging, [=, this](scene::SceneTree& tree) {
            scene::DocReader reader(root_, layerNames);
            if (hasFile)
                reader.ReadScene(name, tree, ground);
            else
                reader.ReadScene(ground, tree, {}, &groundAt);
            // Comes after the reading, since it works on the nodes now in the tree.
            table_->Apply(n, tree);
        });
    }
    if (!hasFile)
        return scene::MakeFailedBuild("no scene \"" + name + "\": " + file +
                                      " does not exist and it is not a level of " +
                                      scene::LevelTable::kFile);
    return scene::MakeSceneBuild(*this, staging, [this, name](auto& tree) {
        scene::DocReader(root_, layerNames).ReadScene(name, tree);
    });
}

GameObject* SceneFiles::Prefab(const std::string& name, std::string* error) {
    try {
        return prefabs_->Get(name, {"prefabs/" + name + ".json", ""});
    } catch (const SceneError& e) {
        if (error) *error = e.message;
        return nullptr;
    }
}

SceneFiles* InstallSceneFiles(Engine& engine, const std::string& contentRoot, std::string* error) {
    auto files = std::make_unique<SceneFiles>(engine, ContentRoot(contentRoot));
    // Both files are read before the engine is given anything, so a failure never replaces its
    // scene source or list.
    if (!files->LoadLevelTable(error) || !files->LoadLayerNames(error)) return nullptr;
    scene::AssetRegistry::Of(engine);
    // The engine takes ownership; the returned pointer is only borrowed.
    SceneFiles* raw = engine.Add(std::move(files));
    engine.SetSceneSource(raw);
    engine.SetSceneList(raw->SceneList());
    return raw;
}

namespace Levels {
namespace {
// Without an engine that has the scene files, the table of the default content folder.
const std::vector<LevelRow>& Table() {
    if (Engine* e = Engine::current())
        if (auto* files = e->Get<SceneFiles>()) return files->levels();
    // Read once, on first need: later changes to the folder or its file go unseen, and a failed
    // read stays an empty table.
    static const std::vector<LevelRow> fallback = [] {
        scene::LevelTable t;
        try {
            t.Read(ContentRoot());
        } catch (const SceneError&) {
            return std::vector<LevelRow>{};
        }
        return t.rows();
    }();
    return fallback;
}
}  // namespace

int count() { return static_cast<int>(Table().size()); }

LevelRow Row(int n) {
    const auto& rows = Table();
    // Levels count from 1: with 12 rows, Row(12) is rows[11], while Row(0) and Row(13) give a
    // default row.
    if (n < 1 || n > static_cast<int>(rows.size())) return {};
    return rows[static_cast<size_t>(n - 1)];
}
}  // namespace Levels

}  // namespace ws
