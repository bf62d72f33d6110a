// An engine with the animation system, and a stand-in for the interface's CanvasGroup
// (same type name and "alpha" field) so that alpha tracks can be seen without the UI.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/animation_files.h"
#include "engine/core/register.h"
#include "platform/gameobject.h"
#include "platform/time.h"

namespace wstest {

class FakeCanvasGroup : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<FakeCanvasGroup>& t) {
        t.field("alpha", &FakeCanvasGroup::alpha);
    }
    float alpha = 1;
};

// A clip moving the object along x from 0 to `distance` over `length` seconds.
inline std::shared_ptr<ws::AnimationClip> Slide(const std::string& name, float length,
                                                float distance = 1,
                                                ws::WrapMode wrap = ws::WrapMode::Once) {
    auto c = std::make_shared<ws::AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    c->AddTrack("", ws::AnimatedProperty::LocalPosition)
        .Key(0, ws::Vector3{0, 0, 0})
        .Key(length, ws::Vector3{distance, 0, 0});
    return c;
}

class AnimTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        ws::RegisterCoreTypes();
        ws::RegisterAnimationTypes();
        if (!ws::FindType("CanvasGroup")) ws::RegisterType<FakeCanvasGroup>("CanvasGroup");
        system = ws::InstallAnimation(engine, WS_CONTENT_DIR);
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Steps until `done` holds; the number of frames it took, or -1 after `limit`.
    template <typename F>
    int FramesUntil(F done, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            engine.Step(kDt);
            if (done()) return i;
        }
        return -1;
    }
    ws::GameObject* Make(const std::string& name, ws::Transform* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
    ws::Engine engine;
    ws::AnimationSystem* system = nullptr;
};

}  // namespace wstest
