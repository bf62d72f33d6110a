// The shipped content with every type of the game: the meadow with its props and the
// practice range, loaded at once, stepped at 60 frames a second, with scripted input.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "platform/gameobject.h"
#include "platform/math.h"

namespace wstest {

// Counts the "Damage" messages its object receives.
class DamageCount : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<DamageCount>& t);
    std::vector<float> received;
    void Damage(float amount) { received.push_back(amount); }
};

class PropsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    PropsTest();
    void Load(const std::string& scene);
    void Frames(int n);
    void RunFor(float seconds);
    ws::GameObject* Find(const std::string& path) const;
    // A copy of a shipped prefab at `at` in the running scene.
    ws::GameObject* Place(const std::string& prefab, ws::Vector3 at);
    // Root objects of the running scene that carry a component of type T.
    template <typename T>
    int CountWith() const {
        int n = 0;
        for (ws::GameObject* root : RootsNow())
            if (root->GetComponent<T>()) ++n;
        return n;
    }
    // Moves the player's body (feet) to `at`, facing along +z turned by `yaw` degrees.
    void PutPlayer(ws::Vector3 at, float yaw = 0);
    // Points the muzzle at a world point and fires one shot of the gun's bullet.
    void ShootAt(ws::Vector3 target);

    std::vector<ws::GameObject*> RootsNow() const;

    wsapp::Game game_{std::make_unique<ws::Engine>()};
    ws::Engine& engine_ = *game_.engine;
};

}  // namespace wstest
