// Small components whose fields cover every kind the scene files can set, and stand-ins for
// the level components the level table writes into. Free of the test framework, so that the
// fuzz targets load scenes with them too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/assets.h"
#include "platform/component.h"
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

}  // namespace wstest
