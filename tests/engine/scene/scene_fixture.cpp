#include "tests/engine/scene/scene_fixture.h"

#include <stdlib.h>

#include <fstream>

#include "engine/core/register.h"

namespace wstest {

void Kinds::Reflect(ws::TypeBuilder<Kinds>& t) {
    t.field("flag", &Kinds::flag)
        .field("count", &Kinds::count)
        .field("speed", &Kinds::speed)
        .field("label", &Kinds::label)
        .field("v2", &Kinds::v2)
        .field("v3", &Kinds::v3)
        .field("v4", &Kinds::v4)
        .field("turn", &Kinds::turn)
        .field("tint", &Kinds::tint)
        .field("mask", &Kinds::mask)
        .field("target", &Kinds::target)
        .field("anchor", &Kinds::anchor)
        .field("marker", &Kinds::marker)
        .field("clip", &Kinds::clip)
        .field("onClick", &Kinds::onClick)
        .field("numbers", &Kinds::numbers)
        .field("points", &Kinds::points)
        .field("path", &Kinds::path)
        .operation("Ping", &Kinds::Ping)
        .operation("Add", &Kinds::Add)
        .operation("Mark", &Kinds::Mark);
}

void LevelGoals::Reflect(ws::TypeBuilder<LevelGoals>& t) {
    t.field("hunt", &LevelGoals::hunt)
        .field("points", &LevelGoals::points)
        .field("fetched", &LevelGoals::fetched)
        .field("birds", &LevelGoals::birds)
        .field("red", &LevelGoals::red)
        .field("note", &LevelGoals::note);
}

void RegisterTestTypes() {
    ws::RegisterCoreTypes();
    ws::RegisterType<Marker>("Marker");
    ws::RegisterType<Kinds>("Kinds");
    ws::RegisterType<LevelTimer>("LevelTimer");
    ws::RegisterType<LevelGoals>("LevelGoals");
}

SceneTest::SceneTest() {
    RegisterTestTypes();
    std::string pattern = (std::filesystem::temp_directory_path() / "ws_scene_XXXXXX").string();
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
