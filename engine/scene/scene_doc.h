// The middle stage of a load: scene and prefab files, with their bases, prefab copies and
// overrides merged into one tree of object descriptions. Nothing here touches the engine;
// the builder turns the tree into objects.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_files.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ws::scene {

// Ordered, so overrides apply and errors report in the order the file gives them.
using Json = nlohmann::ordered_json;

// A content file's name as the places in it carry it. A load names thousands of places in
// a few hundred files, so each name is kept once for the run and a copy is a pointer.
class FileName {
public:
    FileName() = default;
    FileName(std::string_view name);
    FileName(const std::string& name) : FileName(std::string_view(name)) {}
    FileName(const char* name) : FileName(std::string_view(name)) {}
    const std::string& str() const { return *name_; }
    operator const std::string&() const { return *name_; }

private:
    const std::string* name_ = &kNone;
    static const std::string kNone;
};

// Where a value was written: a file under the content folder and a JSON path in it.
struct Origin {
    FileName file;     // "scenes/Level3.json"
    std::string path;  // "objects[3].components[0].timer"
    Origin Key(std::string_view key) const;
    Origin Index(size_t i) const;
    Origin Quoted(std::string_view key) const;  // overrides["Canvas/Pause"]
};

// Rejects the load. Thrown inside the scene module only; the build reports it as its error.
struct SceneError {
    std::string message;
};
[[noreturn]] void Fail(const Origin& at, std::string_view what);

struct Node;

// What the paths in a stretch of data are relative to: the scene's roots, or, for data
// written in a prefab file, the copy of that prefab (whose first path segment is the
// prefab's own name as that file gives it, whatever the copy was renamed to).
struct Scope {
    const Node* root = nullptr;  // null: the scene
    std::string rootName;
};

struct FieldDesc {
    const FieldInfo* info;
    Json value;
    Origin origin;
    const Scope* scope;
};

struct ComponentDesc {
    const TypeInfo* type;
    bool enabled = true;
    std::vector<FieldDesc> fields;
    Origin origin;
    void Set(FieldDesc f);  // replaces an earlier value of the same field
};

struct Node {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{}, euler{}, scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;
    GameObject* object = nullptr;  // once built

    Node* Child(std::string_view childName) const;
    // A descendant by a relative path ("Holder/Star1"); "" is this node.
    Node* Descendant(std::string_view path) const;
};

struct SceneTree {
    std::vector<std::unique_ptr<Node>> roots;
    std::deque<Scope> scopes;  // stable addresses: field values point at their scope

    // Indexes the roots by name once the tree is complete, for the many lookups of the
    // references; until then lookups walk the roots.
    void IndexRoots();
    Node* FindFromRoot(std::string_view path) const;
    // A path as written in data of `scope`.
    Node* Find(std::string_view path, const Scope* scope) const;
    // Every node, parents before children.
    std::vector<Node*> Flatten() const;

private:
    std::unordered_map<std::string_view, Node*> rootIndex_;
};

// True for names that stay inside their content folder.
bool IsSafeName(std::string_view name);
// Reads a JSON file under the content folder; throws SceneError with line and column.
Json ReadJsonFile(const std::string& root, const std::string& relPath);
// The quick reading of JSON text that ReadJsonFile tries first: true with `out` as the
// library would parse it, false (nothing promised about `out`) for text it leaves to the
// library: anything malformed, and the few forms listed in json_quick.cpp.
bool ReadJsonQuickly(std::string_view text, Json& out);
bool ContentFileExists(const std::string& root, const std::string& relPath);

class DocReader {
public:
    DocReader(const std::string& root, const LayerNames& layers) : root_(root), layers_(layers) {}

    // Scene `name` with its bases, objects and overrides, appended to the tree. A scene
    // file with no "extends" of its own extends `implicitBase` when that is given. `askedAt`
    // is named when the scene does not exist (default: the scene's own file).
    void ReadScene(const std::string& name, SceneTree& tree, const std::string& implicitBase = {},
                   const Origin* askedAt = nullptr);
    // A fresh copy of a prefab's objects; `at` is where the prefab was asked for.
    std::unique_ptr<Node> ReadPrefab(const std::string& name, SceneTree& tree, const Origin& at);

private:
    void ReadChain(const std::string& name, SceneTree& tree, std::vector<std::string>& chain,
                   const std::string& implicitBase, const Origin& at);
    std::unique_ptr<Node> ParseObject(const Json& j, const Origin& at, const Scope* scope,
                                      SceneTree& tree);
    // `isOverride`: the changes land on an existing object (override, placement, "set").
    void ApplyProps(Node& node, const Json& j, const Origin& at, const Scope* scope,
                    SceneTree& tree, bool isOverride);
    void ApplyComponents(Node& node, const Json& list, const Origin& at, const Scope* scope,
                         bool merge);
    const Json& Load(const std::string& relPath);

    std::string root_;
    const LayerNames& layers_;
    std::map<std::string, Json> docs_;
    std::vector<std::string> prefabChain_;
};

int LayerIndex(const LayerNames& layers, std::string_view name);  // -1 when unknown
std::string Describe(const Json& j);  // a short account of a value, for messages
// Rejects a value that is not what the place wants: "expected <what>, got <account>".
[[noreturn]] void Expected(const Origin& at, std::string_view what, const Json& v);
// A number that must fit a float: rejects anything else ("expected a number") and numbers
// beyond a float's range, which would otherwise turn into infinity.
float FloatOf(const Json& v, const Origin& at);
// FloatOf without the message: false where FloatOf rejects the value.
bool TryFloat(const Json& v, float& out);
// True, with `out`, for a whole number from `lo` to `hi` (unsigned ones included, which a
// plain conversion to a signed type would wrap).
bool WholeIn(const Json& v, int64_t lo, int64_t hi, int64_t& out);
// Turns the parser's error (a syntax error, or a number too large for a double) into the
// rejection of `file`, with the line and column where the parser gave one.
[[noreturn]] void FailParse(const std::string& file, std::string_view text,
                            const nlohmann::ordered_json::exception& e);

// "line L, column C" of a byte offset in a text, as people count (the parser counts bytes).
std::string LineAndColumn(std::string_view text, size_t byte);

}  // namespace ws::scene
