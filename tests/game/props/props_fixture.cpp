/*
 * Sets up the whole game without real time passing and gives the props tests the means to drive
 * it. The constructor registers the types and adds the game's modules; a test then loads a scene,
 * and its clock moves only when Frames or RunFor steps the engine. The other helpers look up,
 * place or move objects in the active scene, so they need a loaded scene first. Problems are
 * reported as test failures.
 */
#include "tests/game/props/props_fixture.h"

#include "engine/scene/scene_files.h"
#include "game/hunt/raycastfire.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/transform.h"

namespace wstest {

void DamageCount::Reflect(ws::TypeBuilder<DamageCount>& t) {
    t.operation("Damage", &DamageCount::Damage);
}

PropsTest::PropsTest() {
    wsapp::RegisterAllTypes();
    ws::RegisterType<DamageCount>("DamageCount");
    std::string error;
    EXPECT_TRUE(wsapp::AddModules(game_, ws::ContentRoot(WS_CONTENT_DIR), error)) << error;
    // A fixed seed makes the random draws repeat from run to run.
    ws::Random::InitState(11);
}

void PropsTest::Load(const std::string& scene) {
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(engine_.LoadSceneNow(scene, &error)) << error;
}

void PropsTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kDt);
}

void PropsTest::RunFor(float seconds) {
    // The microsecond taken off keeps rounding in the summed clock from adding a step: one second
    // is 60 steps, not 61.
    double end = engine_.clock().unscaledTime + seconds - 1e-6;
    while (engine_.clock().unscaledTime < end) engine_.Step(kDt);
}

std::vector<ws::GameObject*> PropsTest::RootsNow() const {
    std::vector<ws::GameObject*> out;
    for (ws::GameObject* root : engine_.activeScene()->roots) out.push_back(root);
    return out;
}

ws::GameObject* PropsTest::Find(const std::string& path) const {
    for (ws::GameObject* root : engine_.activeScene()->roots) {
        size_t slash = path.find('/');
        if (root->name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return root;
        // The part before the first slash names a root, the rest a path below it. If this root
        // lacks the path, the search goes on to the next root of the same name.
        if (ws::Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

ws::GameObject* PropsTest::Place(const std::string& prefab, ws::Vector3 at) {
    std::string error;
    ws::GameObject* templ = game_.scenes->Prefab(prefab, &error);
    EXPECT_NE(templ, nullptr) << error;
    return templ ? ws::Instantiate(templ, at, ws::Quaternion::identity()) : nullptr;
}

void PropsTest::PutPlayer(ws::Vector3 at, float yaw) {
    ws::GameObject* player = Find("Player");
    ASSERT_NE(player, nullptr);
    player->transform()->SetPositionAndRotation(at, ws::Quaternion::Euler(0, yaw, 0));
}

void PropsTest::ShootAt(ws::Vector3 target) {
    ws::GameObject* muzzle = ws::GameObject::Find("FirePosition");
    ASSERT_NE(muzzle, nullptr);
    muzzle->transform()->LookAt(target);
    ASSERT_NE(raycastfire::instance.get(), nullptr);
    raycastfire::instance->fire();
}

}  // namespace wstest
