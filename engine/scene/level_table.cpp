/*
 * Loads the level table from JSON, stopping at the first fault with an error that names its place,
 * and later writes one row into a level's object tree. Read checks the column map, then the rows,
 * then the trailing scene list. It keeps the rows twice: as typed values for callers, and as raw
 * JSON that Apply hands to component fields. Both copies must come from the same Read, because
 * Apply takes its bound from rows_ but its values from raw_. Apply changes descriptions, not live
 * objects, so it has to run before the tree is built.
 */
#include "engine/scene/level_table.h"

#include <algorithm>
#include <limits>

namespace ws::scene {

namespace {

// Number may have a fraction; Int runs from 0 to the largest int, so -1 is refused.
enum class Kind { String, Number, Int, Bool };
struct ColumnDef {
    const char* name;
    Kind kind;
};
// Every row gives every column, so a missing value is a typo, not a silent zero.
constexpr ColumnDef kColumns[] = {
    {"ground", Kind::String}, {"timer", Kind::Number}, {"hunt", Kind::Int},
    {"points", Kind::Int},    {"fetched", Kind::Int},  {"birdsOnSight", Kind::Int},
    {"redBirds", Kind::Bool}, {"bonus", Kind::Bool},
};

// The pointer leads into the static table and stays valid. Null means an unknown name, which Read
// turns into an error for map keys and row keys alike.
const ColumnDef* FindColumn(std::string_view name) {
    for (const auto& c : kColumns)
        if (name == c.name) return &c;
    return nullptr;
}

// Returns normally only for a value that fits its kind. The typed get calls in Read do no checking
// of their own and depend on this having run first.
void Check(const Json& v, Kind kind, const Origin& at) {
    switch (kind) {
        case Kind::String:
            if (!v.is_string() || v.get_ref<const std::string&>().empty())
                Fail(at, "expected a scene name, got " + Describe(v));
            return;
        case Kind::Number:
            // Only FloatOf's check is wanted here; the result is dropped and Read converts the
            // value again.
            FloatOf(v, at);
            return;
        case Kind::Int: {
            int64_t n = 0;
            // The upper bound matches the int that Read stores into, so 2147483648 is an error
            // here instead of a wrapped value there.
            if (!WholeIn(v, 0, std::numeric_limits<int>::max(), n))
                Fail(at, "expected a whole number 0 or more, got " + Describe(v));
            return;
        }
        case Kind::Bool:
            if (!v.is_boolean()) Fail(at, "expected true or false, got " + Describe(v));
            return;
    }
}

}  // namespace

void LevelTable::Read(const std::string& root) {
    Json doc = ReadJsonFile(root, kFile);
    Origin top{kFile, ""};
    if (!doc.is_object()) Fail(top, "expected an object with \"columns\" and \"levels\"");
    // Checked first because two of the sections are optional: a misspelled "columns" would
    // otherwise pass for an absent one and its fields would quietly stay unset.
    for (auto& [key, v] : doc.items())
        if (key != "columns" && key != "levels" && key != "afterLevels")
            Fail(top.Key(key),
                 "unknown key; the table has \"columns\", \"levels\" and \"afterLevels\"");

    columns_.clear();
    if (doc.contains("columns")) {
        const Json& cols = doc["columns"];
        Origin oc = top.Key("columns");
        if (!cols.is_object()) Fail(oc, "expected an object of column: \"Type.field\"");
        for (auto& [name, target] : cols.items()) {
            Origin at = oc.Key(name);
            // "ground" is a real column, but it names the scene file itself, so mapping it to a
            // component field is refused.
            if (!FindColumn(name) || name == "ground") Fail(at, "not a column that sets a field");
            // A null target leaves type empty, and Apply takes that as a column to pass over.
            Column c{name, {}, {}};
            if (target.is_string()) {
                const std::string& s = target.get_ref<const std::string&>();
                // The split is at the first dot, so "A.b.c" gives type "A" and field "b.c"; ".b"
                // and "A." are refused because one side would be empty.
                size_t dot = s.find('.');
                if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
                    Fail(at, "expected \"Type.field\", got " + Describe(target));
                c.type = s.substr(0, dot);
                c.field = s.substr(dot + 1);
            } else if (!target.is_null()) {
                Fail(at, "expected \"Type.field\" or null, got " + Describe(target));
            }
            columns_.push_back(c);
        }
    }

    rows_.clear();
    Origin ol = top.Key("levels");
    if (!doc.contains("levels") || !doc["levels"].is_array()) Fail(ol, "expected an array of rows");
    // Copied out of the local document, since Apply reads these values long after it is gone.
    raw_ = doc["levels"];
    for (size_t i = 0; i < raw_.size(); ++i) {
        const Json& r = raw_[i];
        Origin at = ol.Index(i);
        if (!r.is_object()) Fail(at, "expected a row object, got " + Describe(r));
        // This pass refuses extra keys and the next demands each column, so an accepted row has
        // exactly the eight in kColumns.
        for (auto& [key, v] : r.items())
            if (!FindColumn(key)) Fail(at.Key(key), "unknown column");
        for (const auto& c : kColumns) {
            if (!r.contains(c.name)) Fail(at, std::string("expected a \"") + c.name + "\" value");
            Check(r[c.name], c.kind, at.Key(c.name));
        }
        LevelRow row;
        // Levels count from 1: the row at index 0 is level 1, and Apply subtracts the 1 again.
        row.number = static_cast<int>(i) + 1;
        row.ground = r["ground"].get<std::string>();
        // A ground is a scene file; a row naming none would only fail when its level loads.
        if (!IsSafeName(row.ground) || !ContentFileExists(root, "scenes/" + row.ground + ".json"))
            Fail(at.Key("ground"),
                 "no scene \"" + row.ground + "\": scenes/" + row.ground + ".json does not exist");
        row.timer = r["timer"].get<float>();
        row.hunt = r["hunt"].get<int>();
        row.points = r["points"].get<int>();
        row.fetched = r["fetched"].get<int>();
        row.birdsOnSight = r["birdsOnSight"].get<int>();
        row.redBirds = r["redBirds"].get<bool>();
        row.bonus = r["bonus"].get<bool>();
        rows_.push_back(row);
    }

    // Scenes listed after the levels (the practice range): they never take a level's place.
    afterLevels_.clear();
    if (doc.contains("afterLevels")) {
        const Json& after = doc["afterLevels"];
        Origin oa = top.Key("afterLevels");
        if (!after.is_array()) Fail(oa, "expected an array of scene names");
        for (size_t i = 0; i < after.size(); ++i) {
            const Json& n = after[i];
            if (!n.is_string() || !IsSafeName(n.get<std::string>()))
                Fail(oa.Index(i), "expected a scene name, got " + Describe(n));
            const std::string name = n.get<std::string>();
            // The prefix test takes in more than numbered levels: "LevelExtra" is refused too.
            // rfind with position 0 matches only at the start, so "MyLevel" passes.
            if (name == "MainMenu" || name.rfind("Level", 0) == 0 ||
                std::find(afterLevels_.begin(), afterLevels_.end(), name) != afterLevels_.end())
                Fail(oa.Index(i), "\"" + name + "\" is already in the scene list");
            afterLevels_.push_back(name);
        }
    }
}

// A number outside the table leaves the tree as it is: with 3 rows, 0 and 4 do nothing and 3 reads
// raw_[2].
void LevelTable::Apply(int n, SceneTree& tree) const {
    if (n < 1 || n > static_cast<int>(rows_.size())) return;
    const Json& row = raw_[static_cast<size_t>(n - 1)];
    Origin rowAt = Origin{kFile, "levels"}.Index(static_cast<size_t>(n - 1));
    std::vector<Node*> nodes = tree.Flatten();
    for (const Column& c : columns_) {
        if (c.type.empty()) continue;
        const TypeInfo* type = FindType(c.type);
        if (!type) continue;  // the component does not exist yet
        // Looked up before the nodes are walked, so a wrong field name is reported even when this
        // level has no such component.
        const FieldInfo* field = type->FindField(c.field);
        if (!field)
            Fail({kFile, "columns." + c.name}, c.type + " has no field \"" + c.field + "\"");
        for (Node* node : nodes)
            for (ComponentDesc& desc : node->components)
                if (desc.type->IsA(type))
                    desc.Set({field, row[c.name], rowAt.Key(c.name), nullptr});
    }
}

}  // namespace ws::scene
