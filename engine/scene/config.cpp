// ws::Config: content/config.json, a flat object of strings, read once per content folder.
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

std::map<std::string, std::string> Read(const std::string& root) {
    std::map<std::string, std::string> values;
    if (!scene::ContentFileExists(root, kFile)) {
        Log::Warning(std::string(kFile) + ": missing in " + root);
        return values;
    }
    try {
        scene::Json doc = scene::ReadJsonFile(root, kFile);
        if (!doc.is_object()) scene::Fail({kFile, ""}, "expected an object of strings");
        for (auto& [key, value] : doc.items()) {
            if (!value.is_string()) scene::Fail({kFile, key}, "expected a string");
            values[key] = value.get<std::string>();
        }
    } catch (const scene::SceneError& e) {
        Log::Error(e.message);
        values.clear();
    }
    return values;
}

const std::map<std::string, std::string>& ValuesFor(const std::string& root) {
    static std::mutex lock;
    static std::map<std::string, std::map<std::string, std::string>> byRoot;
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
}  // namespace

std::string GetString(const std::string& key) {
    const auto& values = ValuesFor(CurrentRoot());
    auto it = values.find(key);
    if (it == values.end()) {
        Log::Warning(std::string(kFile) + ": no value for \"" + key + "\"");
        return {};
    }
    return it->second;
}

}  // namespace ws::Config
