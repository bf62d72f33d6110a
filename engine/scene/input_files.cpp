/*
 * Turns a JSON bindings file into an InputBindings table, strictly: unknown sections, settings and
 * entry fields are errors. The loader first checks the section names, then reads the optional
 * number sections over the table's defaults and validates them, and last converts the entries one
 * by one. Helpers report trouble by throwing SceneError with the place in the file, and the loader
 * turns that into a false result and a message. Everything is gathered in a local table, so the
 * caller's is replaced only after full success.
 */
#include "engine/scene/input_files.h"

#include <array>
#include <string_view>

#include "engine/scene/scene_doc.h"

namespace ws {
namespace {

using scene::Expected;
using scene::Fail;
using scene::Json;
using scene::Origin;

float Number(const Json& v, const Origin& at) { return scene::FloatOf(v, at); }

// Reads the numbers of a settings section; every key must be one it knows.
void Settings(const Json& doc, const Origin& root, const char* section,
              std::initializer_list<std::pair<const char*, float*>> fields) {
    // An absent section is no error: the floats keep the values they already had.
    auto it = doc.find(section);
    if (it == doc.end()) return;
    const Origin at = root.Key(section);
    if (!it->is_object()) Expected(at, "an object", *it);
    // Loops over the file's keys, not the known names, so that a misspelt setting is noticed.
    for (const auto& [key, value] : it->items()) {
        float* target = nullptr;
        for (const auto& [name, field] : fields)
            if (key == name) target = field;
        if (!target) Fail(at.Key(key), "unknown setting");
        *target = Number(value, at.Key(key));
    }
}

// Converts one entry. Fields may come in any order, so the rules that span several fields are
// checked after the loop.
Binding Entry(const Json& e, const Origin& at) {
    if (!e.is_object())
        Expected(at, "an object such as {\"key\": \"Space\", \"button\": \"Jump\"}", e);
    Binding b;
    // Counted because the single `device` and `target` would otherwise silently keep the last one
    // read: {"key": ..., "mouse": ...} gives sources = 2 and is refused.
    int sources = 0, targets = 0;
    for (const auto& [key, value] : e.items()) {
        const Origin here = at.Key(key);
        const Json& given = value;  // a lambda may not name a structured binding in clang 14
        auto text = [&] {
            if (!given.is_string()) Expected(here, "a string", given);
            return given.get<std::string>();
        };
        if (key == "key" || key == "mouse" || key == "pad") {
            ++sources;
            b.device = key == "key"     ? Binding::Device::Key
                       : key == "mouse" ? Binding::Device::Mouse
                                        : Binding::Device::Pad;
            b.input = text();
        } else if (key == "axis" || key == "button" || key == "keyQuery") {
            ++targets;
            b.target = key == "axis"     ? Binding::Target::Axis
                       : key == "button" ? Binding::Target::Button
                                         : Binding::Target::KeyQuery;
            b.name = text();
            // The key code is stored only for "keyQuery"; for an axis or button the name alone is
            // kept, even if it is also a key's name.
            if (auto code = KeyCodeNamed(b.name); code && key == "keyQuery") b.key = *code;
        } else if (key == "value") {
            b.value = Number(value, here);
        } else if (key == "scale") {
            b.scale = Number(value, here);
        } else if (key == "threshold") {
            b.threshold = Number(value, here);
        } else if (key == "look") {
            if (!value.is_boolean()) Expected(here, "true or false", value);
            b.look = value.get<bool>();
        } else {
            Fail(here,
                 "unknown field; an entry has one of \"key\", \"mouse\", \"pad\", one of "
                 "\"axis\", \"button\", \"keyQuery\", and may have \"value\", \"scale\", "
                 "\"threshold\", \"look\"");
        }
    }
    if (sources != 1) Fail(at, "needs exactly one of \"key\", \"mouse\" or \"pad\"");
    if (targets != 1) Fail(at, "needs exactly one of \"axis\", \"button\" or \"keyQuery\"");
    // Runs last, when every field of the binding has its final value.
    if (std::string why = Validate(b); !why.empty()) Fail(at, why);
    return b;
}

}  // namespace

bool LoadInputBindings(const std::string& contentRoot, InputBindings* out, std::string* error,
                       const std::string& relPath) {
    try {
        const Json doc = scene::ReadJsonFile(contentRoot, relPath);
        const Origin root{relPath, ""};
        if (!doc.is_object()) Expected(root, "an object with \"bindings\"", doc);
        // The defaults come from here, and a failure halfway discards this copy, not the caller's
        // table.
        InputBindings t;
        for (const auto& [key, value] : doc.items())
            if (key != "bindings" && key != "mouse" && key != "gamepad" && key != "touch")
                Fail(root.Key(key),
                     "unknown section; expected \"bindings\", \"mouse\", \"gamepad\" or \"touch\"");
        Settings(doc, root, "mouse", {{"sensitivity", &t.mouseSensitivity}});
        Settings(doc, root, "gamepad",
                 {{"lookDeadZone", &t.lookDeadZone},
                  {"lookCurve", &t.lookCurve},
                  {"lookSpeed", &t.lookSpeed},
                  {"moveDeadZone", &t.moveDeadZone},
                  {"triggerDeadZone", &t.triggerDeadZone}});
        Settings(doc, root, "touch",
                 {{"lookFrom", &t.touchLookFrom}, {"lookScale", &t.touchLookScale}});
        // Done before the entries are read, so a bad setting is reported ahead of a bad binding.
        if (std::string why = ValidateSettings(t); !why.empty()) Fail(root, why);

        auto list = doc.find("bindings");
        // Unlike the settings sections, "bindings" must be present, though an empty list passes.
        if (list == doc.end()) Fail(root, "has no \"bindings\"");
        if (!list->is_array()) Expected(root.Key("bindings"), "a list of entries", *list);
        for (size_t i = 0; i < list->size(); ++i)
            t.bindings.push_back(Entry((*list)[i], root.Key("bindings").Index(i)));
        *out = std::move(t);
        return true;
    } catch (const scene::SceneError& e) {
        // Only SceneError becomes a false result; other exceptions, such as a failed allocation,
        // pass through to the caller.
        if (error) *error = e.message;
        return false;
    }
}

}  // namespace ws
