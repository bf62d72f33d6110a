// A fresh engine per test, with a few recording components.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "platform/camera.h"
#include "platform/gameobject.h"
#include "platform/time.h"

namespace wstest {

// Every callback appends "<object>.<callback>" to one shared journal.
inline std::vector<std::string>& Journal() {
    // A static in an inline function is one object for the whole program, so entries outlive a
    // test until something clears them.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label).operation("Ping", &Recorder::Ping);
    }
    std::string label;
    // Updates are counted rather than journalled, so exact comparisons of the journal don't depend
    // on how many frames ran.
    int updates = 0, lateUpdates = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }

private:
    void Note(const char* what) {
        // A label replaces the object's name, so a copy of "Bird" labelled "copy" notes
        // "copy.Awake", not "Bird(Clone).Awake".
        Journal().push_back((label.empty() ? gameObject()->name() : label) + "." + what);
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is new for each test because it is a fixture member, but the journal is
        // shared and must be emptied here.
        Journal().clear();
        ws::RegisterCoreTypes();
        ws::RegisterType<Recorder>("Recorder");
    }
    // At the default step 60 frames make one second of unscaled time.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    ws::GameObject* Make(const std::string& name, ws::Transform* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
    ws::Engine engine;
};

}  // namespace wstest
