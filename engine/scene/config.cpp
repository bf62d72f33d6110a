// ws::Config: content/config.json, a flat object of strings, numbers and switches, read once
// per content folder.
// The folder is the one the current engine's scene files read, else the default one.
#include "platform/config.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/scene/scene_doc.h"
#include "engine/scene/scene_files.h"
#include "platform/log.h"

namespace ws::Config {
namespace {
constexpr const char* kFile = "config.json";

// All or nothing: the result holds every entry of the file or, after an error, none. A missing
// file is only a warning and also gives an empty map.
std::map<std::string, scene::Json> Read(const std::string& root) {
    std::map<std::string, scene::Json> values;
    if (!scene::ContentFileExists(root, kFile)) {
        Log::Warning(std::string(kFile) + ": missing in " + root);
        return values;
    }
    try {
        scene::Json doc = scene::ReadJsonFile(root, kFile);
        if (!doc.is_object()) scene::Fail({kFile, ""}, "expected an object of strings");
        for (auto& [key, value] : doc.items()) {
            // Nested objects, arrays and null are refused.
            if (!value.is_string() && !value.is_number() && !value.is_boolean())
                scene::Fail({kFile, key}, "expected a string, a number or true/false");
            values[key] = value;
        }
    } catch (const scene::SceneError& e) {
        Log::Error(e.message);
        // Drops the entries read before the bad one, so that a half-read file is never used.
        values.clear();
    }
    return values;
}

// Each folder is read once, and an empty result is kept too, so later edits go unseen while the
// program runs. The reference outlives the lock because map nodes stay put and entries are never
// changed or erased.
const std::map<std::string, scene::Json>& ValuesFor(const std::string& root) {
    static std::mutex lock;
    static std::map<std::string, std::map<std::string, scene::Json>> byRoot;
    // Held during the read as well, so two threads cannot both load the same folder.
    std::lock_guard<std::mutex> hold(lock);
    auto it = byRoot.find(root);
    if (it == byRoot.end()) it = byRoot.emplace(root, Read(root)).first;
    return it->second;
}

std::string CurrentRoot() {
    if (Engine* e = Engine::current())
        if (auto* files = e->Get<SceneFiles>()) return files->contentRoot();
    return ContentRoot();
}

// The value under `key` if it has the wanted kind; a warning names what is wrong otherwise.
const scene::Json* Lookup(const std::string& key, bool (*kind)(const scene::Json&),
                          const char* wanted) {
    // The pointer returned below points into this cached map.
    const auto& values = ValuesFor(CurrentRoot());
    auto it = values.find(key);
    if (it == values.end()) {
        Log::Warning(std::string(kFile) + ": no value for \"" + key + "\"");
        return nullptr;
    }
    if (!kind(it->second)) {
        Log::Warning(std::string(kFile) + ": \"" + key + "\" should be " + wanted + ", not " +
                     it->second.dump());
        return nullptr;
    }
    return &it->second;
}
}  // namespace

// A missing or mistyped value gives an empty string, which callers cannot tell from a stored one.
std::string GetString(const std::string& key) {
    const scene::Json* v = Lookup(key, [](const scene::Json& j) { return j.is_string(); }, "a string");
    return v ? v->get<std::string>() : std::string();
}

// A quoted number such as "5" is a string, so it gives the fallback and a warning.
double GetNumber(const std::string& key, double fallback) {
    const scene::Json* v = Lookup(key, [](const scene::Json& j) { return j.is_number(); }, "a number");
    return v ? v->get<double>() : fallback;
}

// Only true and false count; 0 and 1 give the fallback.
bool GetFlag(const std::string& key, bool fallback) {
    const scene::Json* v = Lookup(key, [](const scene::Json& j) { return j.is_boolean(); }, "true or false");
    return v ? v->get<bool>() : fallback;
}

}  // namespace ws::Config
