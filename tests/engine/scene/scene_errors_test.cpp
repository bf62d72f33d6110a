/*
 * Feeds faulty scene files to the loader and checks that each is refused with an error saying
 * where the fault is and what was expected. Cases builds the table of faults, and the
 * parameterised test runs once per entry: it writes the entry's files, loads the scene "Bad",
 * searches the error for the expected text and confirms that the active scene has not changed. A
 * new kind of fault needs just another entry, as long as its label gives a test name of its own.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tests/engine/scene/scene_fixture.h"

namespace wstest {
namespace {

// One faulty scene together with the files it needs. Each pair in files holds a path below the
// content folder and the text to write there; the list may be empty, which stands for a scene that
// does not exist.
struct BadScene {
    // Becomes the test's name, so two labels must still differ once their spaces and punctuation
    // have turned into underscores.
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // the scene to load is "Bad"
    std::string message;  // expected in the error: file, JSON path and what was expected
};

// A valid object to surround the faulty one, so the paths have to count.
const std::string kOk = R"({"name": "Ok", "components": [{"type": "Marker"}]})";

// The faults run from single values through references, prefabs and overrides to whole files. The
// expected path names the file that holds the fault, not always the one being loaded: a bad count
// inside a placed prefab is reported in prefabs/Broken.json, with its path starting at the
// prefab's root. A cycle is reported where it closes, so when Bad extends Mid and Mid extends Bad,
// the error is in Mid.json and the chain reads Bad -> Mid -> Bad.
std::vector<BadScene> Cases() {
    // Wraps a list of objects as the file for "Bad", so an entry shows little beyond its fault.
    // Entries that need a key beside "objects", or text that is not valid JSON, spell out the
    // whole file.
    auto scene = [](const std::string& objects) {
        return std::make_pair(std::string("scenes/Bad.json"), R"({"objects": [)" + objects + "]}");
    };
    return {
        {"wrong value type",
         {scene(
             kOk +
             R"(, {"name": "X", "components": [{"type": "Marker"}, {"type": "Kinds", "speed": "fast"}]})")},
         "scenes/Bad.json: objects[1].components[1].speed: expected a number, got the string "
         "\"fast\""},
        {"float for an int",
         {scene(R"({"name": "X", "components": [{"type": "Kinds", "count": 2.5}]})")},
         "scenes/Bad.json: objects[0].components[0].count: expected an integer"},
        {"bad list element",
         {scene(R"({"name": "X", "components": [{"type": "Kinds", "numbers": [1, 2, "3"]}]})")},
         "scenes/Bad.json: objects[0].components[0].numbers[2]: expected an integer"},
        {"bad colour",
         {scene(R"({"name": "X", "components": [{"type": "Kinds", "tint": "#12345"}]})")},
         "scenes/Bad.json: objects[0].components[0].tint: expected a colour"},
        {"unknown layer in a mask",
         {scene(
             R"({"name": "X", "components": [{"type": "Kinds", "mask": ["Default", "Birds"]}]})")},
         "scenes/Bad.json: objects[0].components[0].mask[1]: expected a layer name"},
        {"unknown object layer",
         {scene(R"({"name": "X", "layer": 40})")},
         "scenes/Bad.json: objects[0].layer: expected a layer 0..31 or a layer name"},
        {"unknown component type",
         {scene(kOk + R"(, {"name": "X", "components": [{"type": "Marker"}, {"type": "Nope"}]})")},
         "scenes/Bad.json: objects[1].components[1].type: unknown component type \"Nope\""},
        {"unknown field",
         {scene(R"({"name": "X", "components": [{"type": "Kinds", "timer": 5}]})")},
         "scenes/Bad.json: objects[0].components[0].timer: Kinds has no field \"timer\""},
        {"unknown object key",
         {scene(R"({"name": "X", "positon": [0, 0, 0]})")},
         "scenes/Bad.json: objects[0].positon: unknown key"},
        {"object without a name",
         {scene(R"({"tag": "Player"})")},
         "scenes/Bad.json: objects[0]: expected a \"name\""},
        {"empty name",
         {scene(kOk + R"(, {"name": ""})")},
         "scenes/Bad.json: objects[1].name: expected a non-empty string, got the string \"\""},
        {"tag that is not a string",
         {scene(R"({"name": "X", "tag": 3})")},
         "scenes/Bad.json: objects[0].tag: expected a non-empty string, got the number 3"},
        {"component type that is not a string",
         {scene(R"({"name": "X", "components": [{"type": "Marker"}, {"type": 7}]})")},
         "scenes/Bad.json: objects[0].components[1].type: expected a non-empty string, got the number 7"},
        {"position of two numbers",
         {scene(R"({"name": "X", "position": [1, 2]})")},
         "scenes/Bad.json: objects[0].position: expected an array of 3 numbers"},
        {"scale with a word in it",
         {scene(R"({"name": "X", "scale": [1, "big", 1]})")},
         "scenes/Bad.json: objects[0].scale: expected an array of 3 numbers"},
        {"rotation beyond a float",
         {scene(R"({"name": "X", "children": [{"name": "Y", "rotation": [0, 1e300, 0]}]})")},
         "scenes/Bad.json: objects[0].children[0].rotation[1]: the number 1e+300 is too large"},
        {"reference to nothing",
         {scene(
             kOk +
             R"(, {"name": "X", "children": [{"name": "Y", "components": [{"type": "Kinds", "target": "Ok/Missing"}]}]})")},
         "scenes/Bad.json: objects[1].children[0].components[0].target: no object at "
         "\"Ok/Missing\""},
        {"component reference to an object without it",
         {scene(R"({"name": "X", "components": [{"type": "Kinds", "marker": "X"}]})")},
         "scenes/Bad.json: objects[0].components[0].marker: \"X\" has no Marker component"},
        {"binding to a missing operation",
         {scene(
             R"({"name": "X", "components": [{"type": "Kinds", "onClick": {"target": "X", "operation": "Jump"}}]})")},
         "scenes/Bad.json: objects[0].components[0].onClick.target: no operation \"Jump\" taking "
         "no argument on \"X\""},
        {"binding argument the operation does not take",
         {scene(
             R"({"name": "X", "components": [{"type": "Kinds", "onClick": {"target": "X", "operation": "Add", "argument": "two"}}]})")},
         "no operation \"Add\" taking a string on \"X\""},
        {"object argument without the component",
         {scene(
             R"({"name": "X", "components": [{"type": "Kinds", "onClick": {"target": "X", "operation": "Mark", "argument": {"object": "X", "component": "Marker"}}}]})")},
         "scenes/Bad.json: objects[0].components[0].onClick.argument.object: \"X\" has no Marker "
         "component"},
        {"missing asset",
         {scene(R"({"name": "X", "components": [{"type": "Kinds", "clip": "nothing"}]})")},
         "scenes/Bad.json: objects[0].components[0].clip: no TestClip named \"nothing\""},
        {"unknown prefab placed",
         {scene(kOk + R"(, {"prefab": "Ghost", "name": "G"})")},
         "scenes/Bad.json: objects[1].prefab: unknown prefab \"Ghost\""},
        {"unknown prefab referred to",
         {scene(
             R"({"name": "X", "components": [{"type": "Kinds", "target": {"prefab": "Ghost"}}]})")},
         "scenes/Bad.json: objects[0].components[0].target.prefab: unknown prefab \"Ghost\""},
        {"fault inside a prefab file",
         {scene(R"({"prefab": "Broken"})"),
          {"prefabs/Broken.json",
           R"({"name": "Broken", "children": [{"name": "C", "components": [{"type": "Kinds", "count": "x"}]}]})"}},
         "prefabs/Broken.json: children[0].components[0].count: expected an integer"},
        {"set path not in the prefab",
         {scene(R"({"prefab": "P", "set": {"Nope": {"active": false}}})"),
          {"prefabs/P.json", R"({"name": "P"})"}},
         "scenes/Bad.json: objects[0].set[\"Nope\"]: no object \"Nope\" in this prefab"},
        {"prefab placed inside itself",
         {scene(R"({"prefab": "Loop"})"),
          {"prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})"}},
         "prefabs/Loop.json: children[0].prefab: prefab placed inside itself: Loop -> Loop"},
        {"override of a missing object",
         {{"scenes/Base.json", R"({"objects": [{"name": "Root"}]})"},
          {"scenes/Bad.json",
           R"({"extends": "Base", "overrides": {"Root/Nope": {"active": false}}})"}},
         "scenes/Bad.json: overrides[\"Root/Nope\"]: no object at \"Root/Nope\""},
        {"override with a bad value",
         {{"scenes/Base.json",
           R"({"objects": [{"name": "Root", "components": [{"type": "Marker"}]}]})"},
          {"scenes/Bad.json",
           R"({"extends": "Base", "overrides": {"Root": {"components": [{"type": "Marker", "value": true}]}}})"}},
         "scenes/Bad.json: overrides[\"Root\"].components[0].value: expected an integer, got true"},
        {"missing base scene",
         {{"scenes/Bad.json", R"({"extends": "Nowhere", "objects": []})"}},
         "scenes/Bad.json: extends: no scene \"Nowhere\""},
        {"extends cycle",
         {{"scenes/Bad.json", R"({"extends": "Mid", "objects": []})"},
          {"scenes/Mid.json", R"({"extends": "Bad", "objects": []})"}},
         "scenes/Mid.json: extends: \"extends\" cycle: Bad -> Mid -> Bad"},
        {"scene extending itself",
         {{"scenes/Bad.json", R"({"extends": "Bad"})"}},
         "scenes/Bad.json: extends: \"extends\" cycle: Bad -> Bad"},
        {"malformed JSON",
         {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\" \"B\"}\n]}"}},
         "scenes/Bad.json: malformed JSON at line 3, column 13: syntax error"},
        {"number beyond a double",
         {scene(R"({"name": "X", "position": [1e999, 0, 0]})")},
         "scenes/Bad.json: malformed JSON: number overflow parsing '1e999'"},
        {"number beyond a float",
         {scene(R"({"name": "X", "components": [{"type": "Kinds", "speed": 1e300}]})")},
         "scenes/Bad.json: objects[0].components[0].speed: the number 1e+300 is too large"},
        {"integer that would wrap",
         {scene(
             R"({"name": "X", "components": [{"type": "Kinds", "count": 18446744073709551615}]})")},
         "scenes/Bad.json: objects[0].components[0].count: expected a 32-bit integer"},
        {"layer that would wrap",
         {scene(R"({"name": "X", "layer": 4294967297})")},
         "scenes/Bad.json: objects[0].layer: expected a layer 0..31"},
        {"scene file that is not an object",
         {{"scenes/Bad.json", "[1, 2]"}},
         "scenes/Bad.json: expected an object"},
        {"no such scene", {}, "no scene \"Bad\": scenes/Bad.json does not exist"},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScene. Without it a failing case would be printed as raw bytes instead of its label.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.label; }

// SceneTest is already a test fixture, so only the parameter interface is added. Deriving from
// TestWithParam as well would bring in a second ::testing::Test base.
class BadSceneTest : public SceneTest, public ::testing::WithParamInterface<BadScene> {};

// The load must fail and also leave the engine as it was, so both the message and the active scene
// are checked.
TEST_P(BadSceneTest, IsRejectedWithTheFileThePlaceAndTheExpectation) {
    // The files must be on disk before the load. For the "no such scene" entry the loop writes
    // nothing.
    for (const auto& [path, text] : GetParam().files) Write(path, text);
    std::string error;
    EXPECT_FALSE(Load("Bad", &error));
    // A search rather than a comparison, so an entry may give just part of the error. The one for
    // the "Add" operation leaves out the file and path, and the malformed JSON one stops at
    // "syntax error".
    EXPECT_NE(error.find(GetParam().message), std::string::npos)
        << "expected: " << GetParam().message << "\n     got: " << error;
    // "Untitled" is the scene active before the load. Another name would mean that a half-built
    // scene had replaced it.
    EXPECT_EQ(engine_.activeScene()->name, "Untitled");
}

// Test names may hold only letters, digits and underscores, and must be unique within the suite.
// The lambda builds them from the labels: "float for an int" becomes float_for_an_int, which can
// then be used in a test filter.
INSTANTIATE_TEST_SUITE_P(Scenes, BadSceneTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string n;
    // The cast below matters because isalnum is undefined for negative values, which a plain char
    // can hold for bytes beyond ASCII.
    for (char c : std::string(info.param.label))
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
});

}  // namespace
}  // namespace wstest
