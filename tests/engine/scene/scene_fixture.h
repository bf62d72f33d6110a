// A throwaway content folder, an engine with the scene files on it, and two small
// components whose fields cover every kind the scene files can set.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene_files.h"
#include "platform/gameobject.h"
#include "platform/transform.h"

namespace wstest {

class TestClip : public ws::Asset {
public:
    static constexpr const char* kAssetKind = "TestClip";
};

class Marker : public ws::Component {
public:
    int value = 0;
    static void Reflect(ws::TypeBuilder<Marker>& t) { t.field("value", &Marker::value); }
};

class Kinds : public ws::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    ws::Vector2 v2;
    ws::Vector3 v3;
    ws::Vector4 v4;
    ws::Quaternion turn;
    ws::Color tint;
    ws::LayerMask mask;
    ws::Ref<ws::GameObject> target;
    ws::Ref<ws::Transform> anchor;
    ws::Ref<Marker> marker;
    std::shared_ptr<TestClip> clip;
    ws::CallBinding onClick;
    std::vector<int> numbers;
    std::vector<ws::Ref<ws::GameObject>> points;
    std::vector<ws::Vector3> path;

    int pings = 0;
    Marker* marked = nullptr;
    void Ping() { ++pings; }
    void Add(int) {}
    void Mark(Marker* m) { marked = m; }
    static void Reflect(ws::TypeBuilder<Kinds>& t);
};

// Stand-ins for the level components the level table writes into.
class LevelTimer : public ws::Component {
public:
    float seconds = 60;
    static void Reflect(ws::TypeBuilder<LevelTimer>& t) {
        t.field("seconds", &LevelTimer::seconds);
    }
};

class LevelGoals : public ws::Component {
public:
    int hunt = 0, points = 0, fetched = 0, birds = 0;
    bool red = false;
    std::string note;
    static void Reflect(ws::TypeBuilder<LevelGoals>& t);
};

void RegisterTestTypes();

class SceneTest : public ::testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    void Write(const std::string& relPath, const std::string& text);
    // Loads at once; on failure returns false and fills `error`.
    bool Load(const std::string& name, std::string* error = nullptr);
    // An object of the active scene by path from its roots, inactive ones included.
    ws::GameObject* Find(const std::string& path) const;
    template <typename T>
    T* Get(const std::string& path) const {
        ws::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    std::filesystem::path dir_;
    ws::Engine engine_;
    ws::SceneFiles* files_ = nullptr;
};

// An object among `roots` by path, inactive ones included.
ws::GameObject* FindIn(const std::vector<ws::GameObject*>& roots, const std::string& path);

}  // namespace wstest
