/*
 * Builds the shared equipment for launcher tests. The constructor registers the component types,
 * wires a scripted input source and assembles the projectile templates in the prefab scene, all
 * without a loaded level. AddBow and LookAt look up objects under Player/Main Camera and use the
 * result directly, so the level must be loaded before either is called. Launch then puts turned
 * copies of a template into play, and Find and Count look at the outcome by name.
 */
#include "tests/game/weapons/launcher_fixture.h"

#include "engine/input/input_system.h"
#include "game/props/grenade.h"
#include "game/props/register.h"
#include "game/props/remotebomb.h"
#include "game/props/rocket.h"
#include "game/weapons/arrow.h"
#include "game/weapons/explosionForce.h"
#include "game/weapons/register.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace wstest {

namespace {
std::shared_ptr<ws::AnimationClip> Clip(const std::string& name, float length) {
    auto c = std::make_shared<ws::AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = ws::WrapMode::Once;
    return c;
}
}  // namespace

LauncherTest::LauncherTest() {
    RegisterWeaponsTypes();
    RegisterPropsTypes();
    auto* inputSystem = engine_.Add(std::make_unique<ws::InputSystem>(engine_));
    // Fire1 and Aim stand in both lists, because axes and buttons are defined separately.
    for (const char* axis : {"Mouse X", "Mouse Y", "Horizontal", "Vertical", "Fire1", "Aim"})
        inputSystem->DefineAxis(axis);
    for (const char* button : {"Fire1", "Aim", "Reload", "ThrowGrenade", "Melee", "Inventory"})
        inputSystem->DefineButton(button);
    // The input system takes ownership of the source; input_ only borrows it and must not be
    // deleted.
    input_ = inputSystem->AddSource(std::make_unique<ws::ScriptedInput>());

    ws::SceneData& library = engine_.prefabScene();
    auto body = [](ws::GameObject* go, float mass, float drag, bool gravity) {
        auto* rb = go->AddComponent<ws::Rigidbody>();
        rb->mass = mass;
        rb->drag = drag;
        rb->useGravity = gravity;
    };
    // Made first, because the rocket, bomb and grenade templates below store this pointer.
    explosionTemplate = engine_.CreateObject("Explosion", nullptr, &library);
    explosionTemplate->AddComponent<explosionForce>();

    arrowTemplate = engine_.CreateObject("FlyingArrow", nullptr, &library);
    arrowTemplate->AddComponent<ws::BoxCollider>()->size = {0.02f, 0.02f, 0.7f};
    body(arrowTemplate, 0.25f, 4, true);
    arrowTemplate->AddComponent<arrow>();

    boltTemplate = engine_.CreateObject("Bolt", nullptr, &library);
    boltTemplate->AddComponent<ws::BoxCollider>()->size = {0.02f, 0.02f, 0.36f};
    body(boltTemplate, 0.25f, 4, true);
    // The bolt has the arrow's mass and drag but about half its length (0.36 against 0.7), and it
    // is the one with scoresBirds switched on.
    boltTemplate->AddComponent<arrow>()->scoresBirds = true;

    rocketTemplate = engine_.CreateObject("Rocket", nullptr, &library);
    rocketTemplate->AddComponent<ws::SphereCollider>()->radius = 0.05f;
    body(rocketTemplate, 1, 1, false);
    rocketTemplate->AddComponent<rocket>()->explosion = explosionTemplate;

    bombTemplate = engine_.CreateObject("Bomb", nullptr, &library);
    bombTemplate->AddComponent<remotebomb>()->explosion = explosionTemplate;

    grenadeTemplate = engine_.CreateObject("Grenade", nullptr, &library);
    grenadeTemplate->AddComponent<ws::SphereCollider>()->radius = 0.07f;
    body(grenadeTemplate, 0.4f, 0, true);
    grenadeTemplate->AddComponent<grenade>()->explosion = explosionTemplate;
}

bow* LauncherTest::AddBow() {
    ws::Transform* camera = Object("Player/Main Camera")->transform();
    ws::GameObject* go = engine_.CreateObject("Bow", camera);
    // Kept inactive while the fields are filled and switched on last, so the bow does not start
    // with missing clips or no launch point.
    go->SetActive(false);
    auto* clips = go->AddComponent<ws::Animation>();
    auto* b = go->AddComponent<bow>();
    b->aimAnim = Clip("BowAim", kAimClip);
    b->unaimAnim = Clip("BowUnaim", kUnaimClip);
    b->fireAnim = Clip("BowFire", kFireClip);
    b->reloadAnim = Clip("BowReload", kReloadClip);
    b->readyAnim = Clip("BowReady", kReadyClip);
    for (const auto& c : {b->aimAnim, b->unaimAnim, b->fireAnim, b->reloadAnim, b->readyAnim})
        clips->AddClip(c);
    ws::GameObject* nocked = engine_.CreateObject("NockedArrow", go->transform());
    b->arrow = nocked;
    ws::GameObject* start = engine_.CreateObject("ArrowStart", go->transform());
    start->transform()->SetLocalPosition({0, 0, 0.6f});
    b->projectilePos = start->transform();
    b->projectile = arrowTemplate;
    b->recoilCamera = Object("Player/Main Camera");
    b->textShoot = {"Fine archery!"};
    go->SetActive(true);
    return b;
}

void LauncherTest::LookAt(ws::Vector3 target) {
    Object("Player/Main Camera")->transform()->LookAt(target);
    // Turned after the camera, because it is the camera's child: a later camera turn would swing
    // it off the target again.
    Object("Player/Main Camera/FirePosition")->transform()->LookAt(target);
}

// The two points must differ, since their difference is the facing: from {0, 2, 2} to {0, 2, 30}
// gives {0, 0, 28}, straight along z. No speed is set here.
ws::GameObject* LauncherTest::Launch(ws::GameObject* templ, ws::Vector3 from, ws::Vector3 to) {
    return ws::Instantiate(templ, from, ws::Quaternion::LookRotation(to - from));
}

ws::GameObject* LauncherTest::Find(const std::string& name) const { return ws::GameObject::Find(name); }

// An object under an inactive parent is left out even if it is active itself.
int LauncherTest::Count(const std::string& name) const {
    int n = 0;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (go->name() == name && go->activeInHierarchy()) ++n;
    });
    return n;
}

}  // namespace wstest
