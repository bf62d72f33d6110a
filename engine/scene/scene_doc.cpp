// Scene and prefab files into one tree of object descriptions: bases first, then the
// scene's own objects, then its overrides; prefab placements become fresh copies.
#include "engine/scene/scene_doc.h"

#include <algorithm>

#include "platform/transform.h"

namespace ws::scene {

namespace {

// The keys ApplyProps understands. "prefab" and "set" are left out on purpose of the list:
// ParseObject admits them for placements, and overrides refuse them.
constexpr std::string_view kObjectKeys[] = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};

bool IsObjectKey(std::string_view k) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), k) != std::end(kObjectKeys);
}

// The readers below take the place of the object holding the value and the value's key:
// the key's own place is named only when a message needs it.
Vector3 ReadVector3(const Json& j, const Origin& object, std::string_view key) {
    // A good value returns from here without an Origin being made.
    float v[3];
    if (j.is_array() && j.size() == 3 && TryFloat(j[0], v[0]) && TryFloat(j[1], v[1]) &&
        TryFloat(j[2], v[2]))
        return {v[0], v[1], v[2]};
    // From here on the value is known to be bad. A wrong shape, such as [1, "a", 2], is reported
    // for the whole array; a number that will not convert is reported by FloatOf at its own index.
    const Origin at = object.Key(key);
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
        Fail(at, "expected an array of 3 numbers, got " + Describe(j));
    return {FloatOf(j[0], at.Index(0)), FloatOf(j[1], at.Index(1)), FloatOf(j[2], at.Index(2))};
}

std::string ReadString(const Json& j, const Origin& object, std::string_view key,
                       bool allowEmpty = false) {
    // The type test must come first, as get_ref is valid only on a string.
    if (!j.is_string() || (!allowEmpty && j.get_ref<const std::string&>().empty()))
        Fail(object.Key(key), "expected a non-empty string, got " + Describe(j));
    return j.get<std::string>();
}

void RequireObject(const Json& j, const Origin& at, std::string_view what) {
    if (!j.is_object()) Fail(at, "expected " + std::string(what) + ", got " + Describe(j));
}

}  // namespace

// Keeps one value per field. A later value takes over the earlier one's slot along with its origin
// and scope, so errors and object paths follow whoever wrote last.
void ComponentDesc::Set(FieldDesc f) {
    for (auto& old : fields)
        if (old.info == f.info) {
            old = std::move(f);
            return;
        }
    fields.push_back(std::move(f));
}

// Among siblings of the same name the first is found; the others cannot be reached by path.
Node* Node::Child(std::string_view childName) const {
    for (auto& c : children)
        if (c->name == childName) return c.get();
    return nullptr;
}

// The path is relative and leaves out this node's own name. "Arm/Hand" steps to child "Arm", then
// to its child "Hand"; an empty path gives the node itself, and a missing step gives null.
Node* Node::Descendant(std::string_view path) const {
    Node* at = const_cast<Node*>(this);
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        // Without a slash, substr takes the whole remainder, which makes this the last step.
        at = at->Child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// Call again if roots are added or renamed later, since the index does not follow such changes.
void SceneTree::IndexRoots() {
    rootIndex_.clear();
    for (auto& r : roots) rootIndex_.emplace(r->name, r.get());  // the first of a name wins
}

// With or without the index, the first root of a name is the one found. The scan serves lookups
// made while roots are still being added, such as those for overrides.
Node* SceneTree::FindFromRoot(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    Node* root = nullptr;
    if (!rootIndex_.empty()) {
        auto it = rootIndex_.find(first);
        root = it == rootIndex_.end() ? nullptr : it->second;
    } else {
        for (auto& r : roots)
            if (r->name == first) {
                root = r.get();
                break;
            }
    }
    if (!root || slash == std::string_view::npos) return root;
    return root->Descendant(path.substr(slash + 1));
}

// Inside a prefab, paths start with the root name written in the prefab's file, even if the
// placement renamed it: for a prefab root "Bird" placed as "Bird2", a field in the prefab still
// says "Bird/Wing". A path starting with another name gives null and does not fall back to the
// scene.
Node* SceneTree::Find(std::string_view path, const Scope* scope) const {
    if (!scope || !scope->root) return FindFromRoot(path);
    size_t slash = path.find('/');
    if (path.substr(0, slash) != scope->rootName) return nullptr;
    Node* root = const_cast<Node*>(scope->root);
    return slash == std::string_view::npos ? root : root->Descendant(path.substr(slash + 1));
}

// Lists parents before their children and siblings in file order, as TreeBuilder::Build needs.
// Pushing in reverse makes the stack give them back in order: roots A (with children B, C) and D
// come out as A, B, C, D.
std::vector<Node*> SceneTree::Flatten() const {
    std::vector<Node*> out;
    std::vector<Node*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

// Parses each path once per reader. Callers hold on to the returned reference while nested reads
// add more documents, so docs_ must keep its elements in place as it grows.
const Json& DocReader::Load(const std::string& relPath) {
    auto it = docs_.find(relPath);
    if (it == docs_.end()) it = docs_.emplace(relPath, ReadJsonFile(root_, relPath)).first;
    return it->second;
}

// askedAt is the place blamed when the scene is missing; without it, the scene's own file is
// named.
void DocReader::ReadScene(const std::string& name, SceneTree& tree, const std::string& implicitBase,
                          const Origin* askedAt) {
    std::vector<std::string> chain;
    ReadChain(name, tree, chain, implicitBase,
              askedAt ? *askedAt : Origin{"scenes/" + name + ".json", ""});
}

// Works from the deepest base outward. If C extends B and B extends A, then A's objects and
// overrides are done first, then B's, then C's, so each scene can override what it inherits.
void DocReader::ReadChain(const std::string& name, SceneTree& tree, std::vector<std::string>& chain,
                          const std::string& implicitBase, const Origin& at) {
    // Tested before the file is opened; if A extends B and B extends A, the message reads A -> B
    // -> A.
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
        std::string cycle;
        for (auto& c : chain) cycle += c + " -> ";
        Fail(at, "\"extends\" cycle: " + cycle + name);
    }
    std::string file = "scenes/" + name + ".json";
    if (!IsSafeName(name) || !ContentFileExists(root_, file))
        Fail(at, "no scene \"" + name + "\" (expected " + file + ")");
    const Json& doc = Load(file);
    Origin top{file, ""};
    RequireObject(doc, top, "an object with \"objects\"");
    for (auto& [key, value] : doc.items())
        if (key != "extends" && key != "objects" && key != "overrides")
            Fail(top.Key(key), "unknown key; a scene has \"extends\", \"objects\", \"overrides\"");

    // An "extends" in the file replaces the implicit base. The recursion passes an empty one, so
    // the implicit base applies only to the scene first asked for and cannot be added to itself.
    std::string base = implicitBase;
    if (doc.contains("extends")) base = ReadString(doc["extends"], top, "extends");
    // Has to precede the recursion, or a scene that extends itself would not be caught. Nothing is
    // popped, because each scene has at most one base and the chain never branches.
    chain.push_back(name);
    if (!base.empty()) ReadChain(base, tree, chain, {}, top.Key("extends"));

    if (doc.contains("objects")) {
        const Json& objects = doc["objects"];
        Origin o = top.Key("objects");
        if (!objects.is_array()) Fail(o, "expected an array of objects, got " + Describe(objects));
        for (size_t i = 0; i < objects.size(); ++i)
            tree.roots.push_back(ParseObject(objects[i], o.Index(i), nullptr, tree));
    }
    // Comes after "objects", so a scene may also override objects of its own.
    if (doc.contains("overrides")) {
        const Json& overrides = doc["overrides"];
        Origin o = top.Key("overrides");
        RequireObject(overrides, o, "an object of paths");
        for (auto& [path, block] : overrides.items()) {
            Origin ob = o.Quoted(path);
            // Looked up one block at a time against the tree as it now stands: a block that
            // renames an object changes the path under which later blocks find it.
            Node* target = tree.FindFromRoot(path);
            if (!target) Fail(ob, "no object at \"" + path + "\"");
            RequireObject(block, ob, "an object of changes");
            for (auto& [key, v] : block.items())
                if (!IsObjectKey(key)) Fail(ob.Key(key), "unknown key for an override");
            ApplyProps(*target, block, ob, nullptr, tree, true);
        }
    }
}

// Only the parsed document is shared between placements. The nodes are made anew on each call, so
// changes to one placement do not reach another.
std::unique_ptr<Node> DocReader::ReadPrefab(const std::string& name, SceneTree& tree,
                                            const Origin& at) {
    std::string file = "prefabs/" + name + ".json";
    if (!IsSafeName(name) || !ContentFileExists(root_, file))
        Fail(at, "unknown prefab \"" + name + "\" (expected " + file + ")");
    // prefabChain_ holds the prefabs now being parsed, so this catches placement inside itself,
    // direct or through others. A field that merely refers to its own prefab is a different
    // matter, handled by PrefabLibrary.
    if (std::find(prefabChain_.begin(), prefabChain_.end(), name) != prefabChain_.end()) {
        std::string cycle;
        for (auto& c : prefabChain_) cycle += c + " -> ";
        Fail(at, "prefab placed inside itself: " + cycle + name);
    }
    const Json& doc = Load(file);
    Origin top{file, ""};
    RequireObject(doc, top, "one object");
    prefabChain_.push_back(name);
    // Fields store this address during the parse, before root and rootName are known, and nested
    // prefabs add scopes meanwhile. The container must therefore not move its elements.
    Scope& scope = tree.scopes.emplace_back();
    std::unique_ptr<Node> node = ParseObject(doc, top, &scope, tree);
    scope.root = node.get();
    // Taken before the placement applies its own "name", which keeps the prefab's internal paths
    // working after a rename.
    scope.rootName = node->name;
    prefabChain_.pop_back();
    return node;
}

// `scope` belongs to the file that contains this text. For a placement, the prefab's inside gets a
// scope of its own from ReadPrefab, while the values written at the placement resolve in the
// surrounding file.
std::unique_ptr<Node> DocReader::ParseObject(const Json& j, const Origin& at, const Scope* scope,
                                             SceneTree& tree) {
    RequireObject(j, at, "an object");
    std::unique_ptr<Node> node;
    if (j.contains("prefab")) {
        for (auto& [key, v] : j.items())
            if (!IsObjectKey(key) && key != "prefab" && key != "set")
                Fail(at.Key(key), "unknown key for a prefab placement");
        node = ReadPrefab(ReadString(j["prefab"], at, "prefab"), tree, at.Key("prefab"));
    } else {
        for (auto& [key, v] : j.items())
            if (!IsObjectKey(key)) Fail(at.Key(key), "unknown key for an object");
        // Asked only of plain objects; a placement already has the name from its prefab.
        if (!j.contains("name")) Fail(at, "expected a \"name\"");
        node = std::make_unique<Node>();
    }
    // A placement counts as an override, so its components merge into the prefab's instead of
    // being added beside them.
    ApplyProps(*node, j, at, scope, tree, j.contains("prefab"));
    // Reached only for placements, since the key check above refuses "set" on a plain object. It
    // runs after the placement's own keys, so a path may also lead to a child the placement has
    // just added.
    if (j.contains("set")) {
        const Json& set = j["set"];
        Origin os = at.Key("set");
        RequireObject(set, os, "an object of relative paths");
        for (auto& [path, block] : set.items()) {
            Origin ob = os.Quoted(path);
            Node* target = node->Descendant(path);
            if (!target) Fail(ob, "no object \"" + path + "\" in this prefab");
            RequireObject(block, ob, "an object of changes");
            for (auto& [key, v] : block.items())
                if (!IsObjectKey(key)) Fail(ob.Key(key), "unknown key for an override");
            ApplyProps(*target, block, ob, scope, tree, true);
        }
    }
    return node;
}

// Keys that are absent leave the node as it was, which lets the same code fill a new object and
// change an existing one. Simple values are replaced, but children are always appended, even in an
// override.
void DocReader::ApplyProps(Node& node, const Json& j, const Origin& at, const Scope* scope,
                           SceneTree& tree, bool isOverride) {
    if (j.contains("name")) node.name = ReadString(j["name"], at, "name");
    if (j.contains("tag")) node.tag = ReadString(j["tag"], at, "tag");
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // -1 stays unless a number or a name replaces it, so the single range test below covers a
        // wrong type, a number such as 32 and a name that gives no valid layer.
        int layer = -1;
        if (int64_t n = 0; WholeIn(l, 0, 31, n))
            layer = static_cast<int>(n);
        else if (l.is_string())
            layer = LayerIndex(layers_, l.get<std::string>());
        if (layer < 0 || layer > 31)
            Fail(at.Key("layer"), "expected a layer 0..31 or a layer name, got " + Describe(l));
        node.layer = layer;
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean())
            Fail(at.Key("active"), "expected true or false, got " + Describe(j["active"]));
        node.active = j["active"].get<bool>();
    }
    if (j.contains("position")) node.position = ReadVector3(j["position"], at, "position");
    if (j.contains("rotation")) node.euler = ReadVector3(j["rotation"], at, "rotation");
    if (j.contains("scale")) node.scale = ReadVector3(j["scale"], at, "scale");
    if (j.contains("components"))
        ApplyComponents(node, j["components"], at.Key("components"), scope, isOverride);
    if (j.contains("children")) {
        const Json& children = j["children"];
        Origin oc = at.Key("children");
        if (!children.is_array())
            Fail(oc, "expected an array of objects, got " + Describe(children));
        for (size_t i = 0; i < children.size(); ++i) {
            auto child = ParseObject(children[i], oc.Index(i), scope, tree);
            // The address stays good while the tree grows or is handed on, because nodes are held
            // by unique_ptr and do not move.
            child->parent = &node;
            node.children.push_back(std::move(child));
        }
    }
}

void DocReader::ApplyComponents(Node& node, const Json& list, const Origin& at, const Scope* scope,
                                bool merge) {
    if (!list.is_array()) Fail(at, "expected an array of components, got " + Describe(list));
    // Entries added by this same list are not merge targets. If an object has Body and Light, and
    // an override lists Light, Sound, Sound, then `before` is 2: the existing Light is changed and
    // two Sound components are added.
    const size_t before = node.components.size();
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        Origin oc = at.Index(i);
        RequireObject(c, oc, "a component {\"type\": ...}");
        if (!c.contains("type")) Fail(oc, "expected a component \"type\"");
        std::string typeName = ReadString(c["type"], oc, "type");
        const TypeInfo* type = FindType(typeName);
        if (!type) Fail(oc.Key("type"), "unknown component type \"" + typeName + "\"");

        // In an override, the object's earlier entry of a type takes the changes; otherwise
        // (and on a new object) each entry is a component of its own.
        ComponentDesc* desc = nullptr;
        // The type must match exactly, and the first such entry takes the changes, so a second
        // component of the same type cannot be reached by an override.
        for (size_t k = 0; merge && k < before && !desc; ++k)
            if (node.components[k].type == type) desc = &node.components[k];
        if (!desc) {
            // Adding may move the earlier entries, so a desc pointer is good only within its own
            // turn of the loop.
            desc = &node.components.emplace_back();
            desc->type = type;
            desc->origin = oc;
        }
        // Stores the scope with the value, so an object path is later looked up from the file that
        // wrote it, not from the prefab it changes.
        auto addField = [&](const std::string& key, const Json& value, const Origin& of) {
            const FieldInfo* f = type->FindField(key);
            if (!f) Fail(of, typeName + " has no field \"" + key + "\"");
            desc->Set({f, value, of, scope});
        };
        for (auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean())
                    Fail(oc.Key(key), "expected true or false, got " + Describe(value));
                // An entry without "enabled" keeps the component's present state.
                desc->enabled = value.get<bool>();
            } else if (key == "fields") {
                // For fields whose names the entry itself uses ("type", "enabled").
                RequireObject(value, oc.Key(key), "an object of field values");
                for (auto& [fk, fv] : value.items()) addField(fk, fv, oc.Key(key).Key(fk));
            } else {
                addField(key, value, oc.Key(key));
            }
        }
    }
}

}  // namespace ws::scene
