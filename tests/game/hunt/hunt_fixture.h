// A small hunting ground built in code: the level counters and rating, a spawner with a
// middle waypoint set and two entry sides, a test bird template, a player with a camera
// (with the hit shake) and a muzzle point, a dog with two waypoints, the aim marker, the
// floating text and the dog button. Physics and animation are the real modules; the random
// generator is seeded per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/hunt/BirdController.h"
#include "game/hunt/BirdsMoving.h"
#include "game/hunt/CameraShake2.h"
#include "game/hunt/DogAI.h"
#include "game/hunt/raycastfire.h"
#include "platform/gameobject.h"
#include "platform/math.h"

namespace wstest {

// Counts the "Damage" and "hitvector" messages its object receives.
class HitLog : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<HitLog>& t);
    std::vector<float> damage;
    std::vector<ws::Vector3> hitvectors;
    void Damage(float amount) { damage.push_back(amount); }
    void hitvector(ws::Vector3 point) { hitvectors.push_back(point); }
};

struct HuntLayout {
    int birdsOnSight = 0;
    bool suddenBird = false;
};

class HuntTest : public ::testing::Test {
protected:
    HuntTest();
    ~HuntTest() override;

    // Loads "Level<n>" at once; no frame runs, so the spawner has not started yet.
    void Load(int level);
    void Frames(int n, float dt = 1.0f / 60.0f);
    // Frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);

    ws::GameObject* Object(const std::string& path) const;
    BirdController* Spawner() const { return BirdController::instance.get(); }
    raycastfire* Shots() const { return raycastfire::instance.get(); }
    DogAI* Dog() const { return DogAI::instance.get(); }
    // Every bird of the scene, inactive ones included, in creation order.
    std::vector<BirdsMoving*> Birds() const;
    // Birds in the air: active and flying to a waypoint.
    int Flying() const;

    // A bird of the test template at `at`, started and parked in front of the player.
    BirdsMoving* PlaceBird(ws::Vector3 at, int randomColor = 0);
    // Points the muzzle at a world point and fires one shot.
    void ShootAt(ws::Vector3 target);
    // A static box with a tag, for the surface effects.
    ws::GameObject* PlaceBox(const std::string& name, const std::string& tag, ws::Vector3 at);

    std::string FloatingText() const;
    bool Animating() const;  // the floating text's "Animate" flag

    ws::Engine engine_;
    HuntLayout layout;
    ws::GameObject* birdTemplate = nullptr;
    ws::GameObject* featherTemplate = nullptr;
    // The impact templates by field name ("impactwood"...).
    std::vector<std::pair<std::string, ws::GameObject*>> impactTemplates;

private:
    class Scenes;
    std::unique_ptr<Scenes> scenes_;
};

}  // namespace wstest
