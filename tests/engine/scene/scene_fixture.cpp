/*
 * Gives each test its own temporary content folder and an engine that reads scenes from it, and
 * deletes the folder afterwards. Scenes load by name through the engine, and objects are then
 * found by path from the active scene's roots.
 */
#include "tests/engine/scene/scene_fixture.h"

#include <stdlib.h>

#include <fstream>

namespace wstest {

SceneTest::SceneTest() {
    RegisterTestTypes();
    std::string pattern = (std::filesystem::temp_directory_path() / "ws_scene_XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so dir_ can be set only afterwards.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temp folder";
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "prefabs");
    files_ = engine_.Add(std::make_unique<ws::SceneFiles>(engine_, dir_.string()));
    engine_.SetSceneSource(files_);
}

SceneTest::~SceneTest() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void SceneTest::Write(const std::string& relPath, const std::string& text) {
    std::filesystem::create_directories((dir_ / relPath).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // following Load.
    std::ofstream(dir_ / relPath) << text;
}

bool SceneTest::Load(const std::string& name, std::string* error) {
    std::string ignored;
    return engine_.LoadSceneNow(name, error ? error : &ignored);
}

ws::GameObject* FindIn(const std::vector<ws::GameObject*>& roots, const std::string& path) {
    size_t slash = path.find('/');
    for (ws::GameObject* r : roots) {
        if (r->name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return r;
        ws::Transform* t = r->transform()->Find(std::string_view(path).substr(slash + 1));
        if (t) return t->gameObject();
    }
    return nullptr;
}

ws::GameObject* SceneTest::Find(const std::string& path) const {
    return FindIn(engine_.activeScene()->roots, path);
}

}  // namespace wstest
