/*
 * Turns a tree of object descriptions into live engine objects. Build creates an object and writes
 * its fields, setting aside references to other objects; Resolve fills those in once the tree's
 * objects exist. A scene build spreads this over repeated Advance calls, while the prefab library
 * does it in one go when a template is first needed. The two meet in the write environment:
 * writing a field can ask for a prefab, which builds a second tree in the middle of the first.
 */
#include "engine/scene/scene_builder.h"

#include <algorithm>

#include "engine/scene/asset_registry.h"
#include "platform/transform.h"

namespace ws::scene {

// The environment holds pointers to `files`, its layer names and its engine, so it must not
// outlive them.
WriteEnv MakeWriteEnv(SceneFiles& files) {
    WriteEnv env;
    env.layers = &files.layerNames;
    Engine* engine = &files.engine();
    env.findAsset = [engine](const std::string& kind, const std::string& name) {
        return AssetRegistry::Of(*engine).Find(kind, name);
    };
    SceneFiles* f = &files;
    env.prefab = [f](const std::string& name, const Origin& at) {
        return f->prefabLibrary().Get(name, at);
    };
    return env;
}

TreeBuilder::TreeBuilder(SceneFiles& files, SceneData* target)
    : files_(files), target_(target), env_(MakeWriteEnv(files)) {}

// Parents have to come before their children: a child built first would find no parent object and
// be created as a root in the target scene.
void TreeBuilder::Build(Node& n) {
    Transform* parent = n.parent && n.parent->object ? n.parent->object->transform() : nullptr;
    GameObject* go = files_.engine().CreateObject(n.name, parent, parent ? nullptr : target_);
    // Set before the fields are written, because a field may ask for the prefab being built and
    // PrefabLibrary::Get then hands out this object.
    n.object = go;
    go->set_tag(n.tag);
    go->set_layer(n.layer);
    Transform* t = go->transform();
    t->SetLocalPosition(n.position);
    t->SetLocalRotation(Quaternion::Euler(n.euler));
    t->SetLocalScale(n.scale);
    if (!n.active) go->SetActive(false);
    for (const ComponentDesc& desc : n.components) {
        // The object already has its transform, so a Transform entry writes to that one instead of
        // adding another.
        Component* c = desc.type == TypeOf<Transform>() ? t : go->AddComponent(desc.type);
        if (!desc.enabled) c->set_enabled(false);
        for (const FieldDesc& f : desc.fields)
            WriteField(env_, f.value, *f.info->type, f.info->access(c), f.origin, f.scope,
                       &pending_);
    }
}

// A path that matches no node, or a node without an object yet, gives null. Clearing the list
// afterwards keeps a second call from resolving the same references again.
void TreeBuilder::Resolve(const SceneTree& tree) {
    ResolveRefs(pending_, [&tree](const std::string& path, const Scope* scope) -> GameObject* {
        Node* n = tree.Find(path, scope);
        return n ? n->object : nullptr;
    });
    pending_.clear();
}

// A stored template whose Ref has gone empty counts as a miss and is built again.
GameObject* PrefabLibrary::Get(const std::string& name, const Origin& at) {
    if (auto it = templates_.find(name); it != templates_.end() && it->second)
        return it->second.get();
    // Ends the recursion when prefab A refers to B and B back to A: the inner request for A gets
    // A's root object, which exists although its fields are not finished.
    if (auto it = building_.find(name); it != building_.end()) return it->second->object;

    SceneTree tree;
    DocReader reader(files_.contentRoot(), files_.layerNames);
    tree.roots.push_back(reader.ReadPrefab(name, tree, at));
    Node* root = tree.roots.front().get();
    TreeBuilder builder(files_, &files_.engine().prefabScene());
    // building_ points into the local tree, so the entry must be gone on both ways out of this
    // function.
    building_[name] = root;
    try {
        for (Node* n : tree.Flatten()) builder.Build(*n);
        builder.Resolve(tree);
    } catch (...) {
        building_.erase(name);
        // The root is null if the failure came before it was created. templates_ is still
        // untouched, so a later request tries again.
        if (root->object) files_.engine().ScheduleDestroy(root->object, 0.0f);
        throw;
    }
    building_.erase(name);
    templates_[name] = root->object;
    return root->object;
}

namespace {

// A small state machine. order_ holds pointers into tree_, so the tree's nodes must stay in place
// once the Read stage is over.
class JsonSceneBuild final : public SceneBuild {
public:
    JsonSceneBuild(SceneFiles& files, SceneData& staging, std::function<void(SceneTree&)> read)
        : files_(files), builder_(files, &staging), read_(std::move(read)) {}

    // One step per call. A failure becomes text in error_, after which further calls do nothing
    // and return the last progress.
    float Advance() override {
        if (!error_.empty() || stage_ == Stage::Done) return progress_;
        try {
            Step();
        } catch (const SceneError& e) {
            error_ = e.message;
        } catch (const std::exception& e) {
            error_ = std::string("scene data: ") + e.what();
        }
        return progress_;
    }
    const std::string& error() const override { return error_; }

private:
    enum class Stage { Read, Objects, Refs, Done };

    void Step() {
        switch (stage_) {
            case Stage::Read:
                read_(tree_);
                // Needs the complete list of roots: once the index has entries, lookups no longer
                // scan the roots themselves.
                tree_.IndexRoots();
                order_ = tree_.Flatten();
                // An empty scene skips Objects, whose progress formula would divide by zero.
                stage_ = order_.empty() ? Stage::Refs : Stage::Objects;
                progress_ = 0.05f;
                return;
            case Stage::Objects: {
                // At least one object per call, so a setting of 0 still advances. With 10 objects
                // and a slice of 4, the calls build 4, 4 and 2, and progress goes 0.41, 0.77,
                // 0.95.
                size_t slice = static_cast<size_t>(std::max(1, files_.objectsPerStep));
                for (size_t k = 0; k < slice && next_ < order_.size(); ++k)
                    builder_.Build(*order_[next_++]);
                if (next_ == order_.size()) stage_ = Stage::Refs;
                progress_ =
                    0.05f + 0.9f * static_cast<float>(next_) / static_cast<float>(order_.size());
                return;
            }
            case Stage::Refs:
                builder_.Resolve(tree_);
                stage_ = Stage::Done;
                progress_ = 1.0f;
                return;
            case Stage::Done:
                return;
        }
    }

    SceneFiles& files_;
    TreeBuilder builder_;
    std::function<void(SceneTree&)> read_;
    SceneTree tree_;
    std::vector<Node*> order_;
    size_t next_ = 0;
    Stage stage_ = Stage::Read;
    float progress_ = 0;
    std::string error_;
};

// Reports a failure known before any build began through the same interface, with the error set
// from the start.
class FailedBuild final : public SceneBuild {
public:
    explicit FailedBuild(std::string error) : error_(std::move(error)) {}
    float Advance() override { return 0; }
    const std::string& error() const override { return error_; }

private:
    std::string error_;
};

}  // namespace

// The build keeps references to `files` and `staging`, so both must outlive it.
std::unique_ptr<SceneBuild> MakeSceneBuild(SceneFiles& files, SceneData& staging,
                                           std::function<void(SceneTree&)> read) {
    return std::make_unique<JsonSceneBuild>(files, staging, std::move(read));
}

std::unique_ptr<SceneBuild> MakeFailedBuild(std::string error) {
    return std::make_unique<FailedBuild>(std::move(error));
}

}  // namespace ws::scene
