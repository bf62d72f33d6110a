#include "game/art/MeadowScenery.h"

#include "game/art/mesh_builder.h"
#include "game/art/models.h"
#include "game/art/terrain.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/renderer.h"

namespace ws::art {

void MeadowScenery::Reflect(TypeBuilder<MeadowScenery>& t) {
    t.field("seed", &MeadowScenery::seed)
        .field("trees", &MeadowScenery::trees)
        .field("bushes", &MeadowScenery::bushes)
        .field("rocks", &MeadowScenery::rocks)
        .field("grass", &MeadowScenery::grass)
        .field("ground", &MeadowScenery::ground);
}

void MeadowScenery::Place(const std::string& name, const std::string& mesh, Vector3 pos, float yaw, float scale,
                          Transform* parent, const std::string& material) {
    GameObject* go = CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    go->transform()->SetLocalScale({scale, scale, scale});
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = Assets::Find<Mesh>(mesh);
    mr->sharedMaterial = Assets::Find<Material>(material);
}

void MeadowScenery::Awake() {
    Transform* root = transform();
    if (ground) {
        Place("Terrain", "Terrain/Meadow", {}, 0, 1, root);
        Place("Hills", "Scenery/Hills", {}, 0, 1, root);
        Place("Stand", "Scenery/Stand", {}, 0, 1, root);
        Place("Pond", "Scenery/Pond", {kPondCenter.x, kWaterLevel, kPondCenter.z}, 0, 1, root, "Water");
    }
    Rng rng(static_cast<uint64_t>(seed) * 7919u + 17u);
    for (int i = 0; i < 7; ++i) {
        float a = rng.Range(0, 6.283f), r = kPondRadius * rng.Range(0.95f, 1.15f);
        float x = kPondCenter.x + std::cos(a) * r, z = kPondCenter.z + std::sin(a) * r;
        Place("Reeds", "Scenery/Reeds", {x, MeadowHeight(x, z) - 0.05f, z}, rng.Range(0, 360), rng.Range(0.8f, 1.2f), root);
    }

    // Scatter: nothing on the stand, in the pond, or right in front of the hunter, where it
    // would hide the birds; trees gather towards the edge.
    auto spot = [&](float minR, float maxR, Vector3& out) {
        for (int tries = 0; tries < 20; ++tries) {
            float a = rng.Range(0, 6.283f);
            float t = rng.Value();
            float r = minR + (maxR - minR) * std::sqrt(t);
            float x = std::sin(a) * r, z = std::cos(a) * r;
            if (Vector2::Distance({x, z}, {kPondCenter.x, kPondCenter.z}) < kPondRadius * 1.4f) continue;
            if (z > 0 && std::fabs(x) < z * 0.35f && r < 45.0f) continue;
            out = {x, MeadowHeight(x, z), z};
            return true;
        }
        return false;
    };
    GameObject* group = CreateGameObject("Trees", root);
    Vector3 p;
    for (int i = 0; i < trees; ++i) {
        if (!spot(32.0f, 185.0f, p)) continue;
        bool pine = rng.Value() < 0.55f;
        std::string mesh = std::string(pine ? "Tree/Pine/" : "Tree/Broadleaf/") + (rng.Value() < 0.5f ? "0" : "1");
        Place(pine ? "Pine" : "Broadleaf", mesh, p - Vector3{0, 0.15f, 0}, rng.Range(0, 360), rng.Range(0.8f, 1.35f),
              group->transform());
    }
    group = CreateGameObject("Bushes", root);
    for (int i = 0; i < bushes; ++i)
        if (spot(12.0f, 150.0f, p))
            Place("Bush", std::string("Bush/") + (rng.Value() < 0.6f ? "0" : "1"), p - Vector3{0, 0.1f, 0},
                  rng.Range(0, 360), rng.Range(0.7f, 1.5f), group->transform());
    group = CreateGameObject("Rocks", root);
    for (int i = 0; i < rocks; ++i)
        if (spot(10.0f, 170.0f, p)) {
            int v = static_cast<int>(rng.Next() % 3);
            Place("Rock", "Rock/" + std::to_string(v), p - Vector3{0, 0.2f, 0}, rng.Range(0, 360), rng.Range(0.6f, 1.4f),
                  group->transform());
        }
    if (grass) {
        GameObject* g = CreateGameObject("Grass", root);
        for (int tier = 0; tier < 3; ++tier) {
            GameObject* layer = CreateGameObject("Layer" + std::to_string(tier), g->transform());
            for (int x = 0; x < kGrassTiles; ++x)
                for (int z = 0; z < kGrassTiles; ++z)
                    Place("Tile", "Grass/" + std::to_string(tier) + "/" + std::to_string(x) + "/" + std::to_string(z), {},
                          0, 1, layer->transform());
            // Shadows from blades are noise at this size; they only cost.
            for (MeshRenderer* mr : layer->GetComponentsInChildren<MeshRenderer>(true)) mr->castShadows = false;
            grassTiers_.push_back(layer);
        }
    }
    Update();
}

void MeadowScenery::Update() {
    int q = App::qualityLevel();
    if (q == shownQuality_) return;
    shownQuality_ = q;
    for (size_t i = 0; i < grassTiers_.size(); ++i)
        if (GameObject* layer = grassTiers_[i].get()) layer->SetActive(static_cast<int>(i) <= q);
}

}  // namespace ws::art
