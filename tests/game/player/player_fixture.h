// A player rig built in code, wired the way the player prefab is: the body on a ground box
// (capsule, movement, horizontal look, inventory), the camera (vertical look, hit shake,
// shot resolution, muzzle point), five guns with their own firing and reload clips, the
// grenade and melee arms, and the play screen's read-outs, crosshair, pain flash and wheel.
// Physics, animation, audio, input and UI are the real modules; input comes from the
// scripted source only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "game/player/camerarotate.h"
#include "game/weapons/genericShooter.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "platform/animation.h"
#include "platform/gameobject.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace wstest {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kPlayerLayer = 10;

// Moves the body forward at a steady speed, as something pushing it would.
class Walker : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<Walker>&) {}
    float speed = 0;
    void Update() override;
};

// Counts the "Damage" messages its object receives.
class DamageLog : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<DamageLog>& t);
    std::vector<float> received;
    void Damage(float amount) { received.push_back(amount); }
};

// Firing and reload clip lengths of one gun; the firing clip plays at the gun's speed.
struct GunClips {
    float fireClip;
    float reloadClip;
};
inline const GunClips kGuns[] = {
    {0.11f, 1.0f}, {0.55f, 1.5f}, {0.22f, 0.8f}, {0.33f, 1.2f}, {0.44f, 2.0f}};
// A clip of that name and length with no tracks: only its timing matters here.
std::shared_ptr<ws::AnimationClip> Clip(const std::string& name, float length);
inline constexpr float kThrowClip = 0.8f;
inline constexpr float kSwingClip = 0.5f;

// A clip of that name and length, with no tracks.
std::shared_ptr<ws::AnimationClip> TestClip(const std::string& name, float length);

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest();
    ~PlayerTest() override;

    // Builds the rig in a scene of that name (the tutorial is "Level1") and loads it; no
    // frame runs. `tweak` may change the rig before anything in it wakes.
    void Load(const std::string& scene = "Level2", const std::function<void()>& tweak = nullptr);
    void Frames(int n);
    void RunFor(float seconds);
    // Frames until `done` holds, at most `limit` seconds; false when it never did.
    bool RunUntil(const std::function<bool()>& done, float limit);

    ws::GameObject* player = nullptr;
    ws::GameObject* camera = nullptr;
    std::vector<ws::GameObject*> guns;
    ws::GameObject* grenadeArm = nullptr;
    ws::GameObject* meleeArm = nullptr;
    ws::GameObject* ground = nullptr;
    ws::Text* healthText = nullptr;
    ws::Text* ammoText = nullptr;
    ws::Text* grenadeText = nullptr;
    ws::Image* painFlash = nullptr;
    ws::GameObject* aim = nullptr;

    playercontroller* Body() const { return player->GetComponent<playercontroller>(); }
    playerrotate* Turn() const { return player->GetComponent<playerrotate>(); }
    weaponselector* Inventory() const { return player->GetComponent<weaponselector>(); }
    camerarotate* Look() const { return camera->GetComponent<camerarotate>(); }
    genericShooter* Gun(int i) const {
        return guns[static_cast<size_t>(i)]->GetComponent<genericShooter>();
    }
    // Indexes of the guns that are active.
    std::vector<int> ActiveGuns() const;
    // Loads with the shop's gun `index` and waits until it is in the hand.
    void LoadWithGun(int index, const std::string& scene = "Level2");
    // Adds a gun under the camera, wired as the five are (its clips, shell ejector, magazine,
    // muzzle flash and smoke besides what every weapon gets), with the script `script` puts
    // on it; only from a Load tweak. It takes the next weapon index.
    ws::GameObject* AddGun(const std::string& name, GunClips clips,
                           const std::function<FirearmScript*(ws::GameObject*)>& script);
    // An empty object under `parent` in the scene being built; only from a Load tweak.
    ws::GameObject* Part(const std::string& name, ws::GameObject* parent);
    // In a Load tweak: a weapon with script T after the guns, wired as every weapon is (shot
    // resolution, body, cameras, partner arms, poses, its clip player and two sources).
    template <typename T>
    T* AddWeapon(const std::string& name) {
        T* made = nullptr;
        Arm(name, [&made](ws::GameObject* go) -> FirearmScript* {
            made = go->AddComponent<T>();
            return made;
        });
        return made;
    }
    // In a Load tweak: an object of the scene being built, under `parent`.
    ws::GameObject* Part(const std::string& name, ws::Transform* parent);
    // Loads with the weapon a tweak adds at `index` and waits until it is in the hand.
    void LoadWithWeapon(int index, const std::function<void()>& tweak);
    // A static box in the running scene.
    ws::GameObject* Box(const std::string& name, ws::Vector3 centre, ws::Vector3 size);

    ws::Engine engine_;
    ws::ScriptedInput* input_ = nullptr;

private:
    class Scenes;
    std::unique_ptr<Scenes> scenes_;
    ws::SceneData* staging_ = nullptr;  // the scene being built, for tweaks
    void Build(ws::SceneData& scene);
    // Every weapon's wiring: the object under the camera with the script `script` puts on
    // it, in the inventory and in `guns`.
    FirearmScript* Arm(const std::string& name,
                       const std::function<FirearmScript*(ws::GameObject*)>& script);
    std::function<void()> tweak_;
    ws::GameObject* shell_ = nullptr;
    ws::GameObject* weaponCamera_ = nullptr;
};

}  // namespace wstest
