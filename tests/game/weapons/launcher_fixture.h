// The small hunting ground of the hunt tests with the player's input, the weapons and the
// kit props registered, a bow in the hand on the camera (its clips of known lengths, a
// nocked arrow, the flying-arrow template), and templates of the projectiles and of an
// explosion that counts the "Damage" it hands out.
#pragma once

#include "engine/input/scripted_input.h"
#include "game/weapons/bow.h"
#include "tests/game/hunt/hunt_fixture.h"

namespace wstest {

inline constexpr float kAimClip = 0.6f, kUnaimClip = 0.4f, kFireClip = 0.55f, kReloadClip = 1.5f,
                       kReadyClip = 0.5f;

class LauncherTest : public HuntTest {
protected:
    LauncherTest();

    // Puts the bow on the camera (after Load); it starts on the next frame.
    bow* AddBow();
    // Turns the camera and its muzzle to look at a point.
    void LookAt(ws::Vector3 target);
    // A copy of `templ` at `from`, facing `to`.
    ws::GameObject* Launch(ws::GameObject* templ, ws::Vector3 from, ws::Vector3 to);
    ws::GameObject* Find(const std::string& name) const;  // in the running scene, active only
    int Count(const std::string& name) const;             // live objects of that name

    ws::ScriptedInput* input_ = nullptr;
    ws::GameObject* arrowTemplate = nullptr;
    ws::GameObject* boltTemplate = nullptr;
    ws::GameObject* rocketTemplate = nullptr;
    ws::GameObject* bombTemplate = nullptr;
    ws::GameObject* grenadeTemplate = nullptr;
    ws::GameObject* explosionTemplate = nullptr;  // radius 5, damage 150
};

}  // namespace wstest
