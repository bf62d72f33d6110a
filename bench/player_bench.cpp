// What the player costs per frame: the body, both look halves, the inventory and a gun
// held on full fire against a wall, with the real physics and clip players. Reports frames
// per second of simulated play (shots ray-cast through the shot resolution included).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "game/hunt/raycastfire.h"
#include "game/hunt/register.h"
#include "game/player/camerarotate.h"
#include "game/weapons/genericShooter.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/register.h"
#include "game/weapons/register.h"
#include "game/player/weaponselector.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace {

// Builds a small scene by hand, a player with a camera and a gun between a floor and a wall, and
// times engine steps with the trigger either released or held. Scripted input drives the scene
// through the same input system a real source would feed, so the components run their ordinary
// per-frame code. The types are registered and the input, physics and animation modules added
// before any object exists. The gun's clips carry just a name and a length, which is enough to
// time a shot or a reload without animating anything.
std::shared_ptr<ws::AnimationClip> Clip(const char* name, float length) {
    auto c = std::make_shared<ws::AnimationClip>();
    c->name = name;
    c->length = length;
    return c;
}

void BM_PlayerFrame(benchmark::State& state) {
    const bool firing = state.range(0) != 0;
    ws::RegisterCoreTypes();
    ws::RegisterPhysicsTypes();
    ws::RegisterAnimationTypes();
    RegisterHuntTypes();
    RegisterPlayerTypes();
    RegisterWeaponsTypes();
    ws::Engine engine;
    auto* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    auto* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
    engine.Add(std::make_unique<ws::PhysicsWorld>());
    engine.Add(std::make_unique<ws::AnimationSystem>());

    ws::GameObject* ground = engine.CreateObject("Ground");
    // The box is 1 thick, so its top face lies at -0.5 + 0.5 = 0, the height the player starts at.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<ws::BoxCollider>()->size = {40, 1, 40};
    ws::GameObject* wall = engine.CreateObject("Wall");
    wall->transform()->SetPosition({0, 1.75f, 20});
    wall->AddComponent<ws::BoxCollider>()->size = {40, 10, 1};

    ws::GameObject* player = engine.CreateObject("Player");
    player->set_layer(10);
    // Kept inactive until the gun's references and the inventory are filled in, so that the
    // components do not start up half wired. Activation has to stay after the last of these
    // assignments.
    player->SetActive(false);
    player->AddComponent<ws::CharacterController>()->center = {0, 1, 0};
    player->AddComponent<playercontroller>();
    player->AddComponent<playerrotate>();
    auto* inventory = player->AddComponent<weaponselector>();
    ws::GameObject* camera = engine.CreateObject("Main Camera", player->transform());
    camera->set_tag("MainCamera");
    camera->transform()->SetLocalPosition({0, 1.75f, 0});
    camera->AddComponent<ws::Camera>();
    camera->AddComponent<camerarotate>();
    // Clears bit 10, the layer given to the player above, so that a shot starting at the camera
    // does not hit the player's own body.
    camera->AddComponent<raycastfire>()->mask = ws::LayerMask{~(1u << 10)};
    engine.CreateObject("FirePosition", camera->transform());
    ws::GameObject* gun = engine.CreateObject("Gun", camera->transform());
    gun->AddComponent<ws::Animation>()->playAutomatically = false;
    auto* shooter = gun->AddComponent<genericShooter>();
    shooter->fireAnim = Clip("Fire", 0.11f);
    shooter->reloadAnim = Clip("Reload", 1.0f);
    shooter->rayfirer = camera;
    shooter->player = player;
    shooter->recoilCamera = camera;
    inventory->Weapons.push_back(gun);
    player->SetActive(true);

    // Turned in both cases, so the two differ only in the trigger.
    script->SetAxis("Mouse X", 0.2f);
    if (firing) script->HoldButton("Fire1");
    // One simulated second before timing, so that start-up work is left out of the measurement.
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerFrame)->Arg(0)->Arg(1)->ArgNames({"firing"});

}  // namespace
