// The game as it loads from content, for tests of a hunting ground: every module, the real
// scenes and the level table; frames at 60 a second; objects found by path from a root.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_files.h"
#include "platform/gameobject.h"
#include "platform/transform.h"

namespace wstest {

class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        wsapp::RegisterAllTypes();
        std::string error;
        EXPECT_TRUE(wsapp::AddModules(game_, ws::ContentRoot(WS_CONTENT_DIR), error)) << error;
        files_ = game_.scenes;
    }

    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow(name, &error)) << error;
    }
    void Step() { engine_.Step(1.0f / 60.0f); }
    void RunFor(float seconds) {
        double end = engine_.clock().unscaledTime + seconds - 1e-6;
        while (engine_.clock().unscaledTime < end) Step();
    }
    ws::GameObject* Find(const std::string& path) {
        for (ws::GameObject* root : engine_.activeScene()->roots) {
            size_t slash = path.find('/');
            if (root->name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return root;
            ws::Transform* t = root->transform()->Find(path.substr(slash + 1));
            if (t) return t->gameObject();
        }
        return nullptr;
    }
    ws::Vector3 Eye() { return Find("Player/Main Camera")->transform()->position(); }

    wsapp::Game game_{std::make_unique<ws::Engine>()};
    ws::Engine& engine_ = *game_.engine;
    ws::SceneFiles* files_ = nullptr;
};

}  // namespace wstest
