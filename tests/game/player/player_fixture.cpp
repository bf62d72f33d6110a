/*
 * Builds the player rig in code and steps the engine over it in fixed frames. The constructor
 * registers the types and installs the engine modules, then hands the engine a scene source that
 * calls back into the test. Load stores the tweak and asks for a scene; the engine calls the
 * source, whose build step runs PlayerTest::Build, which makes the rig, adds the guns and runs the
 * tweak last. Part, Arm and AddGun depend on staging_, which is set only for that final stretch.
 * After the load, tests advance time with Frames, RunFor or RunUntil.
 */
#include "tests/game/player/player_fixture.h"

#include <iterator>

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/register.h"
#include "engine/effects/effects_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "game/hunt/CameraShake2.h"
#include "game/hunt/raycastfire.h"
#include "game/hunt/register.h"
#include "game/level/GameManager.h"
#include "game/level/register.h"
#include "game/weapons/explosionForce.h"
#include "game/props/grenade.h"
#include "game/weapons/meleeWeapon.h"
#include "game/player/register.h"
#include "game/props/register.h"
#include "game/weapons/register.h"
#include "game/weapons/throwgrenade.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace wstest {

// The step is scaled by the frame time, so a speed of 3 moves the body 0.05 a frame. An object
// without a character controller stays put.
void Walker::Update() {
    if (auto* body = GetComponent<ws::CharacterController>())
        body->Move(transform()->forward() * speed * ws::Time::deltaTime());
}

void DamageLog::Reflect(ws::TypeBuilder<DamageLog>& t) {
    // Registers the method under the name senders use, so that SendMessage("Damage", x) can find
    // it.
    t.operation("Damage", &DamageLog::Damage);
}

// Gives the engine the same rig whatever scene name it asks for; the name is ignored here and
// matters only to the code under test.
class PlayerTest::Scenes final : public ws::SceneSource {
public:
    explicit Scenes(PlayerTest& test) : test_(test) {}
    std::unique_ptr<ws::SceneBuild> Begin(const std::string&, ws::SceneData& staging) override {
        // The staged scene is captured by reference, so it must outlive the returned build, which
        // uses it only when Advance is called.
        return std::make_unique<Build>([this, &staging] { test_.Build(staging); });
    }

private:
    class Build final : public ws::SceneBuild {
    public:
        explicit Build(std::function<void()> fn) : fn_(std::move(fn)) {}
        float Advance() override {
            // Emptying fn_ before the call makes the rig get built once, even if Advance is called
            // again; the 1.0 returned reports the work as complete.
            if (fn_) std::exchange(fn_, nullptr)();
            return 1.0f;
        }
        const std::string& error() const override { return error_; }

    private:
        std::function<void()> fn_;
        std::string error_;
    };
    PlayerTest& test_;
};

std::shared_ptr<ws::AnimationClip> Clip(const std::string& name, float length) {
    auto c = std::make_shared<ws::AnimationClip>();
    c->name = name;
    c->length = length;
    return c;
}

namespace {

ws::AudioSource* Source(ws::GameObject* go) {
    auto* s = go->AddComponent<ws::AudioSource>();
    s->playOnAwake = false;
    return s;
}

// `clip` may be null: Arm passes none, because a weapon's clips are assigned to its script
// afterwards.
ws::Animation* ClipPlayer(ws::GameObject* go, const std::shared_ptr<ws::AnimationClip>& clip) {
    auto* a = go->AddComponent<ws::Animation>();
    a->playAutomatically = false;
    a->clip = clip;
    return a;
}

// Clears two bits and leaves the rest set. The camera sits inside the player's capsule, so rays
// cast from it must leave out the player's own layer.
const ws::LayerMask kAllButPlayer{~((1u << kPlayerLayer) | (1u << ws::Layers::kIgnoreRaycast))};

}  // namespace

std::shared_ptr<ws::AnimationClip> TestClip(const std::string& name, float length) {
    return Clip(name, length);
}

PlayerTest::PlayerTest() {
    ws::RegisterCoreTypes();
    ws::RegisterPhysicsTypes();
    ws::RegisterAnimationTypes();
    ws::RegisterAudioTypes();
    ws::RegisterEffectsTypes();
    ws::RegisterUiTypes();
    RegisterLevelTypes();
    RegisterHuntTypes();
    RegisterPlayerTypes();
    RegisterWeaponsTypes();
    RegisterPropsTypes();
    ws::RegisterType<Walker>("Walker");
    ws::RegisterType<DamageLog>("DamageLog");

    auto* inputSystem = engine_.Add(std::make_unique<ws::InputSystem>(engine_));
    // "Fire1" and "Aim" are defined both here as axes and below as buttons, so code may read them
    // either way.
    for (const char* axis : {"Mouse X", "Mouse Y", "Horizontal", "Vertical", "Fire1", "Aim"})
        inputSystem->DefineAxis(axis);
    for (const char* button : {"Fire1", "Fire2", "Aim", "Jump", "Crouch", "Reload", "ThrowGrenade",
                               "Melee", "Inventory", "Action"})
        inputSystem->DefineButton(button);
    // The input system owns the source; input_ only borrows it to script the test's input.
    input_ = inputSystem->AddSource(std::make_unique<ws::ScriptedInput>());
    engine_.Add(std::make_unique<ws::EventSystem>(engine_));
    engine_.Add(std::make_unique<ws::PhysicsWorld>());
    engine_.Add(std::make_unique<ws::AnimationSystem>());
    ws::InstallAudio(engine_);
    ws::InstallEffects(engine_);
    scenes_ = std::make_unique<Scenes>(*this);
    // The engine gets a bare pointer, so scenes_ has to keep the source alive for as long as
    // scenes may be loaded.
    engine_.SetSceneSource(scenes_.get());
    engine_.SetSceneList({"MainMenu", "Level1", "Level2"});
}

PlayerTest::~PlayerTest() {
    // These flags are static and outlast the test, so a game over or a pause in one test would
    // otherwise carry into the next in the same process.
    GameManager::GameOver = GameManager::GamePaused = GameManager::LevelCleared = false;
}

void PlayerTest::Load(const std::string& scene, const std::function<void()>& tweak) {
    // Kept in a member because Build is reached through the engine and cannot take it as an
    // argument. A load without a tweak overwrites the earlier one with null.
    tweak_ = tweak;
    std::string error;
    // A fatal assertion in a helper leaves only the helper: the test fails, but its body goes on
    // after the call.
    ASSERT_TRUE(engine_.LoadSceneNow(scene, &error)) << error;
}

void PlayerTest::Build(ws::SceneData& scene) {
    auto make = [&](const std::string& name, ws::GameObject* parent) {
        return engine_.CreateObject(name, parent ? parent->transform() : nullptr, &scene);
    };
    ws::SceneData& library = engine_.prefabScene();
    // Same as `make`, but for the prefab library: these objects are templates for scripts to copy,
    // not parts of the level.
    auto templ = [&](const std::string& name, ws::GameObject* parent = nullptr) {
        return engine_.CreateObject(name, parent ? parent->transform() : nullptr, &library);
    };

    ground = make("Ground", nullptr);
    // The box is 1 thick, so a centre at -0.5 puts its top at y = 0, where the player's feet are.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<ws::BoxCollider>()->size = {40, 1, 40};

    // The play screen.
    ws::GameObject* canvas = make("Canvas", nullptr);
    canvas->AddComponent<ws::Canvas>();
    canvas->AddComponent<ws::RectTransform>();
    auto text = [&](const std::string& name) {
        ws::GameObject* go = make(name, canvas);
        go->AddComponent<ws::RectTransform>();
        return go->AddComponent<ws::Text>();
    };
    healthText = text("Health");
    ammoText = text("Ammo");
    grenadeText = text("Grenades");
    ws::GameObject* flash = make("PainFlash", canvas);
    flash->AddComponent<ws::RectTransform>();
    painFlash = flash->AddComponent<ws::Image>();
    painFlash->color = ws::Color::red();
    aim = make("AIM", canvas);
    aim->AddComponent<ws::RectTransform>();
    aim->AddComponent<ws::Image>();
    ws::GameObject* wheel = make("Wheel", canvas);
    wheel->AddComponent<ws::RectTransform>();
    ws::GameObject* item = templ("WheelItem");
    item->AddComponent<ws::RectTransform>();
    item->AddComponent<ws::Image>();

    // Templates the weapons copy.
    ws::GameObject* explosion = templ("Explosion");
    explosion->AddComponent<explosionForce>();
    ws::GameObject* grenadeTemplate = templ("Grenade");
    grenadeTemplate->AddComponent<ws::SphereCollider>()->radius = 0.08f;
    grenadeTemplate->AddComponent<ws::Rigidbody>()->mass = 0.4f;
    // The explosion template has to exist before the grenade that refers to it.
    grenadeTemplate->AddComponent<grenade>()->explosion = explosion;
    ws::GameObject* shell = templ("Shell");
    shell->AddComponent<ws::BoxCollider>()->size = {0.01f, 0.01f, 0.05f};
    shell->AddComponent<ws::Rigidbody>()->mass = 0.01f;

    // The body.
    player = make("Player", nullptr);
    player->set_tag("Player");
    player->set_layer(kPlayerLayer);
    auto* capsule = player->AddComponent<ws::CharacterController>();
    capsule->height = 2;
    capsule->radius = 0.4f;
    // Centre 1 and height 2 make the capsule span 0 to 2, standing on the ground with the object's
    // origin at its feet.
    capsule->center = {0, 1, 0};
    auto* body = player->AddComponent<playercontroller>();
    body->mask = kAllButPlayer;
    body->myAudioSource = Source(player);
    body->myAudioSource2 = Source(player);
    body->healthtext = healthText;
    body->painflashtexture = painFlash;
    player->AddComponent<playerrotate>();
    auto* inventory = player->AddComponent<weaponselector>();
    inventory->ammotext = ammoText;
    inventory->grenadetext = grenadeText;
    inventory->AIM = aim;
    inventory->mycanvas = wheel;
    inventory->weaponsprite = item;
    inventory->selectInterval = 0.2f;
    // The rows the player prefab gives the wheel.
    inventory->wheelRowSizes = {4, 5, 4, 7, 4, 7, 2};
    // 33 entries, the sum of the row sizes above, with each index from 0 to 32 once. Weapon 32
    // comes right after 18: the first three rows take 13 entries, so it is the seventh and last of
    // the fourth row. Change both lists together.
    inventory->wheelWeapons = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                               17, 18, 32, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    for (int i = 0; i < weaponselector::kSpriteCount; ++i) {
        auto sprite = std::make_shared<ws::Sprite>();
        sprite->name = "gun" + std::to_string(i);
        inventory->weaponsprites.push_back(sprite);
    }

    camera = make("Main Camera", player);
    camera->set_tag("MainCamera");
    camera->set_layer(kPlayerLayer);
    camera->transform()->SetLocalPosition({0, 1.75f, 0});
    camera->AddComponent<ws::Camera>()->fieldOfView = 65;
    // Only the pitch belongs to the camera; the horizontal turn is on the body, and the camera
    // follows it as a child.
    camera->AddComponent<camerarotate>();
    camera->AddComponent<CameraShake2>();
    camera->AddComponent<raycastfire>()->mask = kAllButPlayer;
    body->recoilCamera = camera;
    make("FirePosition", camera);

    ws::GameObject* weaponCamera = make("Weapon Camera", camera);
    weaponCamera->AddComponent<ws::Camera>()->fieldOfView = 32;

    grenadeArm = make("GrenadeArm", camera);
    grenadeArm->SetActive(false);
    // The clip takes its name from the script's own constant, so the two cannot drift apart.
    ClipPlayer(grenadeArm, Clip(throwgrenade::kThrowAnim, kThrowClip));
    auto* thrower = grenadeArm->AddComponent<throwgrenade>();
    thrower->projectile = grenadeTemplate;
    thrower->inventory = inventory;
    thrower->myAudioSource = Source(grenadeArm);

    meleeArm = make("MeleeArm", camera);
    meleeArm->SetActive(false);
    // The player and the attack list share this one clip object.
    auto swing = Clip("Swing", kSwingClip);
    ClipPlayer(meleeArm, swing);
    auto* melee = meleeArm->AddComponent<meleeWeapon>();
    melee->attackAnims = {swing};
    melee->rayfirer = camera;

    // A second load builds new guns, so the old pointers must go and the indexes start at 0 again.
    guns.clear();
    // These three must be set before the first AddGun, since it and the helpers it calls read
    // them.
    staging_ = &scene;
    shell_ = shell;
    weaponCamera_ = weaponCamera;
    for (int i = 0; i < static_cast<int>(std::size(kGuns)); ++i)
        AddGun("Gun" + std::to_string(i), kGuns[i], [](ws::GameObject* gun) -> FirearmScript* {
            return gun->AddComponent<genericShooter>();
        });
    // Runs last, when the whole rig can be changed, and while staging_ still points at the scene,
    // so that Part and AddWeapon work in it.
    if (tweak_) tweak_();
    staging_ = nullptr;
}

// A null parent makes a root object. A bare nullptr does not compile here, because it fits the
// Transform overload equally well; pass a typed pointer.
ws::GameObject* PlayerTest::Part(const std::string& name, ws::GameObject* parent) {
    return engine_.CreateObject(name, parent ? parent->transform() : nullptr, staging_);
}

FirearmScript* PlayerTest::Arm(const std::string& name,
                               const std::function<FirearmScript*(ws::GameObject*)>& script) {
    ws::GameObject* go = Part(name, camera);
    go->set_layer(kPlayerLayer);
    ClipPlayer(go, nullptr);
    // `script` must add the weapon's component and return it; the result is used at once, so it
    // may not be null.
    FirearmScript* weapon = script(go);
    weapon->myAudioSource = Source(go);
    weapon->fireAudioSource = Source(go);
    weapon->rayfirer = camera;
    weapon->player = player;
    weapon->recoilCamera = camera;
    weapon->weaponcamera = weaponCamera_;
    weapon->grenadethrower = grenadeArm;
    weapon->meleeweapon = meleeArm;
    weapon->normalposition = {0.2f, -0.2f, 0.4f};
    weapon->retractPos = {0.2f, -0.7f, 0.3f};
    go->transform()->SetLocalPosition(weapon->normalposition);
    // Both lists grow together, so an index means the same weapon in the inventory and in `guns`.
    Inventory()->Weapons.push_back(go);
    guns.push_back(go);
    return weapon;
}

ws::GameObject* PlayerTest::AddGun(const std::string& n, GunClips clips,
                                   const std::function<FirearmScript*(ws::GameObject*)>& script) {
    // Arm does the wiring common to all weapons first; what follows is only what a gun has
    // besides.
    FirearmScript* shooter = Arm(n, script);
    ws::GameObject* gun = shooter->gameObject();
    shooter->fireAnim = Clip(n + "Fire", clips.fireClip);
    shooter->reloadAnim = Clip(n + "Reload", clips.reloadClip);
    shooter->hideAnim = Clip(n + "Hide", 0.2f);
    shooter->shell = shell_;
    shooter->shellPos = Part("ShellPos", gun)->transform();
    shooter->clipShell = Part("Magazine", gun);
    ws::GameObject* muzzle = Part("Flash", gun);
    muzzle->SetActive(false);
    shooter->muzzle = muzzle;
    auto* particles = Part("Smoke", gun)->AddComponent<ws::ParticleSystem>();
    particles->playOnAwake = false;
    // With a rate of zero the smoke gives off nothing merely because time passes.
    particles->emissionRate = 0;
    shooter->muzzlesmoke = particles;
    shooter->shellejectdelay = 0.05f;
    return gun;
}

ws::GameObject* PlayerTest::Part(const std::string& name, ws::Transform* parent) {
    return engine_.CreateObject(name, parent, staging_);
}

void PlayerTest::LoadWithWeapon(int index, const std::function<void()>& tweak) {
    // The choice has to be stored before the load, so that the inventory finds it when the rig
    // starts.
    engine_.prefs().SetInt("GunSelected2", index);
    Load("Level2", tweak);
    // The weapon comes into the hand some frames after the load, so this waits up to a second for
    // it instead of counting frames.
    ASSERT_TRUE(RunUntil([&] { return guns[static_cast<size_t>(index)]->activeSelf(); }, 1.0f));
    Frames(1);
}

void PlayerTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kDt);
}

void PlayerTest::RunFor(float seconds) {
    // The small allowance keeps rounding in the summed clock from adding a frame: one second is 60
    // frames, not 61. A span between frames is rounded up, so 0.24 s takes 15. Unscaled time lets
    // the loop end even when the game has stopped its own clock.
    double end = engine_.clock().unscaledTime + seconds - 1e-6;
    while (engine_.clock().unscaledTime < end) engine_.Step(kDt);
}

bool PlayerTest::RunUntil(const std::function<bool()>& done, float limit) {
    double end = engine_.clock().unscaledTime + limit;
    // The condition is tested before the first frame, so nothing runs if it already holds, and
    // again after the last one, so a change in that frame still counts.
    while (!done()) {
        if (engine_.clock().unscaledTime >= end) return false;
        engine_.Step(kDt);
    }
    return true;
}

std::vector<int> PlayerTest::ActiveGuns() const {
    std::vector<int> on;
    for (size_t i = 0; i < guns.size(); ++i)
        if (guns[i]->activeSelf()) on.push_back(static_cast<int>(i));
    return on;
}

void PlayerTest::LoadWithGun(int index, const std::string& scene) {
    engine_.prefs().SetInt("GunSelected2", index);
    // Loads without a tweak, so only the five guns exist and `index` must be 0 to 4.
    Load(scene);
    ASSERT_TRUE(RunUntil([&] { return guns[static_cast<size_t>(index)]->activeSelf(); }, 1.0f));
    Frames(1);  // its first frame: started and readied
}

ws::GameObject* PlayerTest::Box(const std::string& name, ws::Vector3 centre, ws::Vector3 size) {
    // No scene is named, unlike in Part, so this is for use after Load; `centre` is the middle of
    // the box and `size` its full extent.
    ws::GameObject* go = engine_.CreateObject(name);
    go->transform()->SetPosition(centre);
    go->AddComponent<ws::BoxCollider>()->size = size;
    return go;
}

}  // namespace wstest
