/*
 * Builds a hunting ground as child objects when the component wakes, then keeps its grass density
 * in step with the quality level. Awake settles on a ground, places its fixed pieces, and scatters
 * reeds, trees, bushes and rocks from one random sequence, so a draw added or removed anywhere
 * changes everything placed after it. Place only attaches assets by name, which means the strings
 * put together here must match the names the asset providers understand. The grass layers are
 * remembered in tier order, and Update switches them by that index.
 */
#include "game/art/MeadowScenery.h"

#include "game/art/mesh_builder.h"
#include "game/art/models.h"
#include "game/art/terrain.h"
#include "platform/app.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/renderer.h"

namespace ws::art {

void MeadowScenery::Reflect(TypeBuilder<MeadowScenery>& t) {
    t.field("seed", &MeadowScenery::seed)
        .field("trees", &MeadowScenery::trees)
        .field("bushes", &MeadowScenery::bushes)
        .field("rocks", &MeadowScenery::rocks)
        .field("grass", &MeadowScenery::grass)
        .field("ground", &MeadowScenery::ground)
        .field("look", &MeadowScenery::look)
        .field("clearField", &MeadowScenery::clearField);
}

namespace {

// What grows on each ground: two kinds of tree (each with variants 0 and 1) and the share
// of the first, and the names of its bushes and rocks.
struct Growth {
    // Compared with GroundLook::name to pick the row.
    const char* look;
    // A prefix ending in a slash; Awake appends the variant digit, giving for example
    // "Tree/Pine/0".
    const char* firstTree;
    const char* secondTree;
    // Chance from 0 to 1 that a tree is of the first kind; at 0.85 the Highland gets about 17 snow
    // pines for every 3 dead trees.
    float firstShare;
    const char* bush;
    const char* rock;
};
// The meadow has to stay in row 0, because GrowthOf falls back on that row. Each prefix plus a
// variant digit must be a mesh name that RecipeNamed can resolve.
constexpr Growth kGrowth[] = {
    {"Meadow", "Tree/Pine/", "Tree/Broadleaf/", 0.55f, "Bush/", "Rock/"},
    {"Wetland", "Tree/Dead/", "Tree/Willow/", 0.3f, "Bush/Wetland/", "Rock/Wetland/"},
    {"Autumn", "Tree/Pine/", "Tree/Autumn/", 0.3f, "Bush/Autumn/", "Rock/Autumn/"},
    {"Highland", "Tree/SnowPine/", "Tree/Dead/", 0.85f, "Bush/Highland/", "Rock/Highland/"},
    {"Canyon", "Tree/Dead/", "Scenery/Cactus/", 0.45f, "Bush/Canyon/", "Rock/Canyon/"},
};

// A ground without a row of its own grows what the meadow grows.
const Growth& GrowthOf(const GroundLook& g) {
    for (const Growth& k : kGrowth)
        if (std::string_view(k.look) == g.name) return k;
    return kGrowth[0];
}

// Beyond this distance from the stand a tree or rock is a few pixels tall: it is placed as
// its coarser stand-in ("<mesh>/Far") where it has one.
constexpr float kFarFromStand = 70.0f;
bool HasFarStandIn(const std::string& mesh) {
    // These prefixes must agree with the "/Far" names RecipeNamed accepts, as it gives no mesh for
    // others. "Rock/" also covers the rocks of the other grounds, such as "Rock/Canyon/2".
    for (const char* kind : {"Tree/Broadleaf/", "Tree/Autumn/", "Rock/"})
        if (mesh.starts_with(kind)) return true;
    return false;
}
std::string AtDistance(const std::string& mesh, Vector3 p) {
    // Distance is measured flat from the local origin, ignoring height. A rock at x 60, z 40 is
    // about 72 away and becomes "Rock/2/Far"; a pine there keeps its full mesh.
    const bool far = Vector2{p.x, p.z}.magnitude() > kFarFromStand && HasFarStandIn(mesh);
    return far ? mesh + "/Far" : mesh;
}

// The field in front of the stand that birds cross and fall into.
bool InField(float x, float z) { return std::fabs(x) < 50.0f && z > -4.0f && z < 62.0f; }

}  // namespace

// Position, yaw and the uniform scale are all local to the parent.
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
    // An unknown look is logged and replaced by the meadow, so the level still gets a complete
    // ground.
    const GroundLook* found = FindGround(look);
    if (!found) Log::Error("MeadowScenery: no ground \"" + look + "\"; making the meadow");
    const GroundLook& g = found ? *found : MeadowLook();
    const Growth& growth = GrowthOf(g);
    // Compares addresses, not names, so MeadowLook() has to be the very object that FindGround
    // returns for the meadow.
    const bool meadow = &g == &MeadowLook();
    const std::string own =
        meadow ? "" : std::string(g.name) + "/";  // the meadow's names have none
    auto height = [&](float x, float z) { return GroundHeight(g, x, z); };
    Transform* root = transform();
    if (ground) {
        Place("Terrain", std::string("Terrain/") + g.name, {}, 0, 1, root);
        Place("Hills", meadow ? "Scenery/Hills" : "Scenery/Hills/" + std::string(g.name), {}, 0, 1,
              root);
        Place("Stand", "Scenery/Stand", {}, 0, 1, root);
        for (int i = 0; i < g.pools; ++i)
            Place("Pond", PoolMeshName(g, i),
                  {g.pool[i].center.x, g.waterLevel, g.pool[i].center.z}, 0, 1, root,
                  PoolMaterialName(g));
    }
    // One generator serves all the scattering below. Seed 1 starts it at 7936.
    Rng rng(static_cast<uint64_t>(seed) * 7919u + 17u);
    // This stands outside the `ground` test, so a level that places its own pools still gets reeds
    // here. Frozen pools get none.
    for (int k = 0; k < g.pools && !g.frozen; ++k) {
        const Pool& pool = g.pool[k];
        // The number grows with the radius: 7 at kPondRadius, and 3 at half of it because the
        // fraction is dropped.
        const int reeds = static_cast<int>(7.0f * pool.radius / kPondRadius);
        for (int i = 0; i < reeds; ++i) {
            float a = rng.Range(0, 6.283f), r = pool.radius * rng.Range(0.95f, 1.15f);
            float x = pool.center.x + std::cos(a) * r, z = pool.center.z + std::sin(a) * r;
            Place("Reeds", "Scenery/Reeds", {x, height(x, z) - 0.05f, z}, rng.Range(0, 360),
                  rng.Range(0.8f, 1.2f), root);
        }
    }

    // Scatter: nothing on the stand, in a pool, or right in front of the hunter, where it
    // would hide the birds; trees gather towards the edge.
    auto spot = [&](float minR, float maxR, bool solid, Vector3& out) {
        // After 20 refused positions the search gives up and leaves `out` as it was. Callers then
        // place nothing, so `trees`, `bushes` and `rocks` are upper limits.
        for (int tries = 0; tries < 20; ++tries) {
            float a = rng.Range(0, 6.283f);
            float t = rng.Value();
            // The square root pushes spots outwards. For trees, t = 0.25 gives 32 + 153 * 0.5 =
            // 108.5, so three quarters of the draws land beyond the middle of the range.
            float r = minR + (maxR - minR) * std::sqrt(t);
            // Sine goes to x and cosine to z, so angle 0 points along +z, straight into the field.
            float x = std::sin(a) * r, z = std::cos(a) * r;
            if (PoolAt(g, x, z, 1.4f)) continue;
            // Keeps a wedge ahead of the stand open out to 45 units: at z = 20, anything with x
            // between -7 and 7 is refused.
            if (z > 0 && std::fabs(x) < z * 0.35f && r < 45.0f) continue;
            // Trees and rocks pass `solid` as true; bushes pass false and may grow in the field.
            if (clearField && solid && InField(x, z)) continue;
            out = {x, height(x, z), z};
            return true;
        }
        return false;
    };
    GameObject* group = CreateGameObject("Trees", root);
    Vector3 p;
    for (int i = 0; i < trees; ++i) {
        if (!spot(32.0f, 185.0f, true, p)) continue;
        bool first = rng.Value() < growth.firstShare;
        std::string mesh = std::string(first ? growth.firstTree : growth.secondTree) +
                           (rng.Value() < 0.5f ? "0" : "1");
        // Takes the part between the first and last slash as the object name: "Scenery/Cactus/1"
        // gives "Cactus".
        std::string name = mesh.substr(mesh.find('/') + 1, mesh.rfind('/') - mesh.find('/') - 1);
        // The trunk is sunk 0.15 so its base does not hang in the air where the ground slopes away
        // under it.
        Place(name, AtDistance(mesh, p), p - Vector3{0, 0.15f, 0}, rng.Range(0, 360),
              rng.Range(0.8f, 1.35f), group->transform());
    }
    group = CreateGameObject("Bushes", root);
    for (int i = 0; i < bushes; ++i)
        if (spot(12.0f, 150.0f, false, p))
            Place("Bush", growth.bush + std::string(rng.Value() < 0.6f ? "0" : "1"),
                  p - Vector3{0, 0.1f, 0}, rng.Range(0, 360), rng.Range(0.7f, 1.5f),
                  group->transform());
    group = CreateGameObject("Rocks", root);
    for (int i = 0; i < rocks; ++i)
        if (spot(10.0f, 170.0f, true, p)) {
            // Gives 0, 1 or 2, the three rock variants that have recipes.
            int v = static_cast<int>(rng.Next() % 3);
            Place("Rock", AtDistance(growth.rock + std::to_string(v), p), p - Vector3{0, 0.2f, 0},
                  rng.Range(0, 360), rng.Range(0.6f, 1.4f), group->transform());
        }
    if (grass) {
        GameObject* gr = CreateGameObject("Grass", root);
        for (int tier = 0; tier < 3; ++tier) {
            GameObject* layer = CreateGameObject("Layer" + std::to_string(tier), gr->transform());
            // All tiles sit at the origin; x and z go only into the mesh name. RecipeNamed checks
            // them against the same kGrassTiles.
            for (int x = 0; x < kGrassTiles; ++x)
                for (int z = 0; z < kGrassTiles; ++z)
                    Place("Tile",
                          "Grass/" + own + std::to_string(tier) + "/" + std::to_string(x) + "/" +
                              std::to_string(z),
                          {}, 0, 1, layer->transform(), "Grass");
            // Shadows from blades are noise at this size; they only cost.
            for (MeshRenderer* mr : layer->GetComponentsInChildren<MeshRenderer>(true)) mr->castShadows = false;
            // Pushed in tier order, since Update reads the index as the tier.
            grassTiers_.push_back(layer);
        }
    }
    // Hides the layers above the current quality at once; shownQuality_ starts at -1, so this
    // first call does not return early at quality 0 or above.
    Update();
}

void MeadowScenery::Update() {
    int q = App::qualityLevel();
    if (q == shownQuality_) return;
    shownQuality_ = q;
    // At quality 1, layers 0 and 1 show and layer 2 is hidden. With `grass` off the list is empty
    // and nothing happens.
    for (size_t i = 0; i < grassTiers_.size(); ++i)
        if (GameObject* layer = grassTiers_[i].get()) layer->SetActive(static_cast<int>(i) <= q);
}

}  // namespace ws::art
