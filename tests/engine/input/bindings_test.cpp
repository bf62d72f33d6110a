// The bindings table of content/input.json: the shipped one parses and covers the game's
// commands on every device; a bad entry is refused with the file, the entry and the fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/input_files.h"

namespace wstest {
namespace {

// Tells whether at least one entry matches device, target and exact name together. Several entries
// may bind the same name, so the first match is enough.
bool Bound(const ws::InputBindings& t, ws::Binding::Device d, ws::Binding::Target target,
           std::string_view name) {
    for (const ws::Binding& b : t.bindings)
        if (b.device == d && b.target == target && b.name == name) return true;
    return false;
}

TEST(InputBindingsFile, ShippedTableBindsEveryCommandOnKeyboardMouseAndController) {
    ws::InputBindings t;
    std::string error;
    ASSERT_TRUE(ws::LoadInputBindings(WS_CONTENT_DIR, &t, &error)) << error;
    using D = ws::Binding::Device;
    using T = ws::Binding::Target;
    // Keyboard and mouse count as one set, so either may carry a button, while the controller must
    // offer each button by itself. The axes below follow the same rule.
    for (const char* b : {"Fire1", "Fire2", "Aim", "Jump", "Crouch", "Reload", "ThrowGrenade",
                          "Melee", "Inventory", "Action", "SendDog"}) {
        EXPECT_TRUE(Bound(t, D::Key, T::Button, b) || Bound(t, D::Mouse, T::Button, b)) << b;
        EXPECT_TRUE(Bound(t, D::Pad, T::Button, b)) << b;
    }
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) {
        EXPECT_TRUE(Bound(t, D::Key, T::Axis, a) || Bound(t, D::Mouse, T::Axis, a)) << a;
        EXPECT_TRUE(Bound(t, D::Pad, T::Axis, a)) << a;
    }
    // Key queries are a target of their own beside buttons and axes, so a button bound to the same
    // key would not satisfy these checks.
    EXPECT_TRUE(Bound(t, D::Key, T::KeyQuery, "Escape"));
    EXPECT_TRUE(Bound(t, D::Key, T::KeyQuery, "Q"));
    EXPECT_TRUE(Bound(t, D::Pad, T::KeyQuery, "Escape"));  // Start pauses
    EXPECT_GT(t.touchLookScale, 0.0f);
}

// Gives each test an empty directory to write a faulty input.json into. Load does the writing,
// expects the refusal and hands back the message for comparison.
class BadTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory. Tests within one process use the same path in turn, since TearDown removes it
        // after each.
        dir = std::filesystem::temp_directory_path() / ("ws_input_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes the text as input.json, replacing that of the previous case, and returns the loader's
    // message. The checks that hold for every bad file sit here: the load fails and the caller's
    // table is untouched.
    std::string Load(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(dir / "input.json") << text;
        ws::InputBindings t;
        t.mouseSensitivity = 7;  // a refused file leaves the table as it was
        std::string error;
        EXPECT_FALSE(ws::LoadInputBindings(dir.string(), &t, &error)) << text;
        // The value set above must survive, so a loader that fills the table while still parsing
        // would fail here for a file that sets the sensitivity before its fault.
        EXPECT_EQ(t.mouseSensitivity, 7.0f);
        return error;
    }
    std::filesystem::path dir;
};

TEST_F(BadTable, ErrorNamesTheFileTheEntryAndTheFault) {
    // Pairs a file's text with a piece of the expected message. Only that piece has to occur, so
    // the loader may add further detail before or after it.
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row has one fault. Entries are counted from zero: in the first row the valid Space
    // entry is 0 and the misspelt key is reported at bindings[1]. A fault in one field adds that
    // field's name, as in bindings[0].value, and a setting is named with its section. The two
    // "exactly one" rows cover both ways to break the rule, with no target given and with two
    // devices given.
    const Case cases[] = {
        {R"({"bindings": [{"key": "Space", "button": "Jump"}, {"key": "Shfit", "button": "Fire2"}]})",
         "input.json: bindings[1]: unknown key \"Shfit\""},
        {R"({"bindings": [{"mouse": "x", "axis": "Mouse Z"}]})",
         "input.json: bindings[0]: unknown axis \"Mouse Z\""},
        {R"({"bindings": [{"pad": "a", "button": "Jmup"}]})",
         "input.json: bindings[0]: unknown button \"Jmup\""},
        {R"({"bindings": [{"pad": "triangle", "button": "Jump"}]})",
         "input.json: bindings[0]: unknown controller input \"triangle\""},
        {R"({"bindings": [{"key": "E", "buton": "Action"}]})",
         "input.json: bindings[0].buton: unknown field"},
        {R"({"bindings": [{"key": "E"}]})",
         "input.json: bindings[0]: needs exactly one of \"axis\""},
        {R"({"bindings": [{"key": "E", "pad": "a", "button": "Action"}]})",
         "input.json: bindings[0]: needs exactly one of \"key\""},
        {R"({"bindings": [{"key": "W", "axis": "Vertical", "value": "up"}]})",
         "input.json: bindings[0].value: expected a number"},
        {R"({"bindings": [{"key": "W", "axis": "Vertical", "value": 2}]})",
         "input.json: bindings[0]: value must lie in -1..1"},
        {R"({"bindings": [{"mouse": "y", "button": "Aim"}]})",
         "input.json: bindings[0]: mouse motion cannot hold a button"},
        {R"({"bindings": [{"key": "F", "keyQuery": "F"}]})",
         "input.json: bindings[0]: unknown key query \"F\""},
        {R"({"bindings": [{"key": "A", "axis": "Horizontal", "look": true}]})",
         "input.json: bindings[0]: \"look\" is for controller sticks"},
        {R"({"bindings": ["Space"]})", "input.json: bindings[0]: expected an object"},
        {R"({"bindings": {}})", "input.json: bindings: expected a list"},
        {R"({"mouse": {"sensitivty": 2}, "bindings": []})",
         "input.json: mouse.sensitivty: unknown setting"},
        {R"({"gamepad": {"lookDeadZone": 1.5}, "bindings": []})",
         "gamepad.lookDeadZone must lie in 0..1"},
        {R"({"keys": [], "bindings": []})", "input.json: keys: unknown section"},
        {R"({"mouse": {}})", "input.json: has no \"bindings\""},
        {"{\"bindings\": [\n  {\"key\": \"W\",, }]}", "input.json: malformed JSON at line 2"},
        // Numbers no double holds, and ones no float holds.
        {R"({"mouse": {"sensitivity": 1e999}, "bindings": []})",
         "input.json: malformed JSON: number overflow parsing '1e999'"},
        {R"({"bindings": [{"mouse": "x", "axis": "Mouse X", "scale": -1e300}]})",
         "input.json: bindings[0].scale: the number -1e+300 is too large"},
    };
    for (const Case& c : cases) {
        std::string error = Load(c.json);
        // The search looks for the piece anywhere in the message, and on failure both texts are
        // printed, since the row itself would not show what the loader said.
        EXPECT_NE(error.find(c.error), std::string::npos)
            << "got: " << error << "\nwanted: " << c.error;
    }
}

TEST_F(BadTable, MissingFileIsNamed) {
    ws::InputBindings t;
    std::string error;
    // SetUp makes the directory but only Load writes a file, so here the loader finds the
    // directory without input.json in it.
    EXPECT_FALSE(ws::LoadInputBindings(dir.string(), &t, &error));
    EXPECT_NE(error.find("input.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace wstest
