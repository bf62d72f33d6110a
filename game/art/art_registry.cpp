// The names of the art, and what makes each: providers asked by the asset registry.
#include <charconv>
#include <functional>
#include <vector>

#include "game/art/GroundCollider.h"
#include "game/art/MeadowGround.h"
#include "game/art/MeadowScenery.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/art/models.h"
#include "game/art/terrain.h"
#include "platform/assets.h"
#include "platform/ui.h"

namespace ws::art {

namespace {

// The result has at least one part, even for an empty string, so p[0] can be read without a check.
// A trailing slash yields an empty last part.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '/')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Accepts only a string that is a number from end to end and lies within lo and hi, so "", "1x"
// and "+1" all fail. A number out of range is still written to v before the call returns false, so
// v should be read only after success. If hi is below lo, no number passes.
bool ToInt(const std::string& s, int& v, int lo, int hi) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= lo && v <= hi;
}

// How to make the mesh of a name (empty for a name that is not ours): the art is named when a
// scene is built and made the first time something reads it.
using MeshRecipe = std::function<std::shared_ptr<Mesh>()>;

// Matches a name against each family of art and returns a function that builds the mesh later. The
// recipe outlives this call, so its lambdas capture by value; captured GroundLook pointers must
// stay valid until the mesh is made. The variable v is reused by many tests, and each recipe
// captures it right after the ToInt that set it.
MeshRecipe RecipeNamed(const std::string& name) {
    auto p = Split(name);
    int v = 0;
    // "<model>/Far": a coarser stand-in of a tree or rock, for far from the stand.
    const bool far = p.size() >= 3 && p.back() == "Far";
    // A far name has at least three parts, so p[1] still exists after "Far" is dropped. From here
    // on the name is handled entirely in this block.
    if (far) {
        p.pop_back();
        const GroundLook* g = FindGround(p[1]);
        // With "Far" gone, "Tree/Autumn/1/Far" has three parts and v = 1. The second argument
        // `true` asks the maker for the coarse model.
        if (p.size() == 3 && p[0] == "Tree" && ToInt(p[2], v, 0, 1)) {
            if (p[1] == "Broadleaf") return [v] { return MakeBroadleaf(v, true); };
            if (p[1] == "Autumn") return [v] { return MakeAutumnTree(v, true); };
        }
        if (p.size() == 2 && p[0] == "Rock" && ToInt(p[1], v, 0, 2)) return [v] { return MakeRock(v, true); };
        // The meadow is excluded because its rocks carry no ground name: they are "Rock/<v>/Far",
        // matched just above.
        if (p.size() == 3 && p[0] == "Rock" && g && g != &MeadowLook() && ToInt(p[2], v, 0, 2))
            return [g, v] { return MakeGroundRock(*g, v, true); };
        // Ends the search, so a far name without a coarse model gives no mesh instead of quietly
        // falling back on the detailed one.
        return nullptr;
    }
    // The grounds: "Terrain/<Look>", "Scenery/Hills/<Look>", "Scenery/Pool/<Look>/<i>", and
    // the other grounds' own "Bush/<Look>/<v>", "Rock/<Look>/<v>", "Grass/<Look>/<t>/<x>/<z>".
    const GroundLook* look = p.size() >= 2 ? FindGround(p[1]) : nullptr;
    // The meadow's bushes, rocks and grass have shorter names without a look, so "Bush/Meadow/0"
    // does not match the ground recipes below.
    const bool other = look && look != &MeadowLook();
    // Terrain is the exception: here the meadow is named like the rest, as "Terrain/Meadow".
    if (p.size() == 2 && p[0] == "Terrain" && look) return [look] { return MakeGroundTerrain(*look); };
    if (name == "Scenery/Hills") return [] { return MakeHills(MeadowLook()); };
    if (name == "Scenery/Pond") return [] { return MakePondWater(kPondRadius); };
    // Here the look is the third part, so it is looked up again; `look` above came from p[1],
    // which is "Hills".
    if (p.size() == 3 && p[0] == "Scenery" && p[1] == "Hills" && FindGround(p[2])) {
        const GroundLook* g = FindGround(p[2]);
        return [g] { return MakeHills(*g); };
    }
    if (p.size() == 4 && p[0] == "Scenery" && p[1] == "Pool") {
        const GroundLook* g = FindGround(p[2]);
        // Valid pools are 0 to pools - 1. On a ground with no pools the upper bound is -1 and
        // every index is refused.
        if (g && ToInt(p[3], v, 0, g->pools - 1)) {
            // Only the radius is copied into the recipe, as the water mesh depends on nothing else
            // about the ground.
            const float radius = g->pool[v].radius;
            return [radius] { return MakePondWater(radius); };
        }
    }
    if (p.size() == 3 && p[0] == "Bush" && other && ToInt(p[2], v, 0, 1))
        return [look, v] { return MakeGroundBush(*look, v); };
    if (p.size() == 3 && p[0] == "Rock" && other && ToInt(p[2], v, 0, 2))
        return [look, v] { return MakeGroundRock(*look, v); };
    // Pine and Broadleaf have the same three-part form but are matched further down; a name that
    // fits none of these four kinds simply falls through.
    if (p.size() == 3 && p[0] == "Tree" && ToInt(p[2], v, 0, 1)) {
        if (p[1] == "Autumn") return [v] { return MakeAutumnTree(v); };
        if (p[1] == "Willow") return [v] { return MakeWillow(v); };
        if (p[1] == "SnowPine") return [v] { return MakeSnowPine(v); };
        if (p[1] == "Dead") return [v] { return MakeDeadTree(v); };
    }
    if (p.size() == 3 && p[0] == "Scenery" && p[1] == "Cactus" && ToInt(p[2], v, 0, 1))
        return [v] { return MakeCactus(v); };
    if (name == "Scenery/Reeds") return [=] { return MakeReeds(); };
    if (name == "Scenery/Stand") return [=] { return MakeStand(); };
    if (name == "Bird/InMouth") return [=] { return MakeBirdInMouth(); };
    if (name == "Dog/Body") return [=] { return MakeDogBody(); };
    if (name == "Dog/Head") return [=] { return MakeDogHead(); };
    if (name == "Dog/Leg") return [=] { return MakeDogLeg(); };
    if (name == "Dog/Tail") return [=] { return MakeDogTail(); };
    if (name == "Gun/Magazine") return [=] { return MakeMagazine(); };
    if (name == "Gun/Pump") return [=] { return MakePump(); };
    if (name == "Gun/Shell") return [=] { return MakeShell(false); };
    if (name == "Gun/ShotgunShell") return [=] { return MakeShell(true); };
    if (name == "Gun/Grenade") return [=] { return MakeGrenade(); };
    if (name == "Effects/MuzzleFlash") return [=] { return MakeMuzzleFlash(); };
    if (name == "Primitive/Cube")
        return [name] {
            MeshBuilder b;
            b.Box({}, {1, 1, 1}, Color::white());
            return b.Build(name);
        };
    if (name == "Primitive/Sphere")
        return [name] {
            MeshBuilder b;
            b.Blob({}, {0.5f, 0.5f, 0.5f}, Color::white(), 0, 1, 2);
            return b.Build(name);
        };
    if (p.size() == 3 && p[0] == "Tree" && p[1] == "Pine" && ToInt(p[2], v, 0, 1)) return [=] { return MakePine(v); };
    if (p.size() == 3 && p[0] == "Tree" && p[1] == "Broadleaf" && ToInt(p[2], v, 0, 1))
        return [=] { return MakeBroadleaf(v); };
    if (p.size() == 2 && p[0] == "Bush" && ToInt(p[1], v, 0, 1)) return [=] { return MakeBush(v); };
    if (p.size() == 2 && p[0] == "Rock" && ToInt(p[1], v, 0, 2)) return [=] { return MakeRock(v); };
    int x = 0, z = 0;
    // The number of parts tells the grasses apart: "Grass/0/3/5" is the meadow's tier 0 at tile 3,
    // 5, while another ground has five parts, as in "Grass/Wetland/0/3/5".
    if (p.size() == 4 && p[0] == "Grass" && ToInt(p[1], v, 0, 2) && ToInt(p[2], x, 0, kGrassTiles - 1) &&
        ToInt(p[3], z, 0, kGrassTiles - 1))
        return [x, z, v] { return MakeGrassTile(MeadowLook(), x, z, v); };
    if (p.size() == 5 && p[0] == "Grass" && other && ToInt(p[2], v, 0, 2) &&
        ToInt(p[3], x, 0, kGrassTiles - 1) && ToInt(p[4], z, 0, kGrassTiles - 1))
        return [look, x, z, v] { return MakeGrassTile(*look, x, z, v); };
    // The type check matters because the bird makers fall back on the mallard for a type they
    // don't know; without it, any made-up bird name would yield a mallard.
    if (p.size() == 3 && p[0] == "Bird" && IsBirdType(p[1])) {
        if (p[2] == "Body") return [=] { return MakeBirdBody(p[1]); };
        if (p[2] == "Head") return [=] { return MakeBirdHead(p[1]); };
        if (p[2] == "WingL" || p[2] == "WingR") return [=] { return MakeBirdWing(p[1], p[2] == "WingL"); };
    }
    // Comes after the exact names such as "Gun/Magazine" and "Gun/Pump", so those have already
    // been taken by their own makers.
    if (p.size() == 2 && p[0] == "Gun" && IsGunType(p[1])) return [=] { return MakeGun(p[1]); };
    // The remaining families are asked in turn and the first to return a maker wins, so a name
    // known to two of them goes to the earlier one.
    if (MeshMaker make = FirearmMeshMaker(name)) return make;
    if (MeshMaker make = PropMeshMaker(name)) return make;
    if (MeshMaker make = LauncherMeshMaker(name)) return make;
    if (MeshMaker make = MeleeMeshMaker(name)) return make;
    // An empty recipe, which the mesh provider in RegisterArt turns into a null asset.
    return nullptr;
}

// Materials are faceted unless `flat` is passed as false; water, particles and the muzzle flash
// ask for smooth shading.
std::shared_ptr<Material> Mat(const std::string& name, Color c, bool flat = true) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = c;
    m->flatShading = flat;
    return m;
}

// Particle materials are smooth and transparent. The texture is looked up by its own name, so
// several materials can share one picture under different tints.
std::shared_ptr<Material> ParticleMat(const std::string& name, const std::string& tex, Color c, float emission = 0) {
    auto m = Mat(name, c, false);
    m->mainTexture = Assets::Find<Texture>(tex);
    m->transparent = true;
    m->emission = emission;
    return m;
}

// Tries the names built here first and hands the rest to MakePropMaterial.
std::shared_ptr<Material> MakeMaterialNamed(const std::string& name) {
    const auto p = Split(name);
    int v = 0;
    // White leaves the mesh's own vertex colours as they are.
    if (name == "Scenery" || name == "Default" || name == "Bird/Detail" || name == "Gun")
        return Mat(name, Color::white());
    if (name == "Grass") {
        auto m = Mat(name, Color::white());
        // Lets a blade be seen from behind as well as from in front.
        m->doubleSided = true;
        return m;
    }
    if (name == "Water") {
        auto m = Mat(name, {0.32f, 0.52f, 0.62f, 0.78f}, false);
        m->transparent = true;
        return m;
    }
    // These names come from PoolMaterialName, so a new ground with pools needs a colour here for
    // its "Water/<ground>".
    if (p.size() == 2 && p[0] == "Water") {
        // Marsh water brown-green, a forest pond dark, a highland tarn frozen over (opaque).
        if (p[1] == "Wetland") {
            auto m = Mat(name, {0.36f, 0.42f, 0.30f, 0.82f}, false);
            m->transparent = true;
            return m;
        }
        if (p[1] == "Autumn") {
            auto m = Mat(name, {0.24f, 0.34f, 0.36f, 0.84f}, false);
            m->transparent = true;
            return m;
        }
        if (p[1] == "Highland") return Mat(name, Hex(0x9cc4dc));
    }
    if (name == "Effects/MuzzleFlash") {
        auto m = Mat(name, Color::white(), false);
        // Unlit and emitting, so the flash looks equally bright in shade and at dusk.
        m->unlit = true;
        m->emission = 1.5f;
        return m;
    }
    if (p.size() == 3 && p[0] == "Bird" && p[2] == "Plumage" && IsBirdType(p[1])) return Mat(name, BirdPlumage(p[1]));
    // The plain "Dog/Coat" has two parts, so the test stops before ToInt, v stays 0 and it wears
    // skin 0.
    if ((p.size() == 3 && p[0] == "Dog" && p[1] == "Coat" && ToInt(p[2], v, 0, kDogCount - 1)) || name == "Dog/Coat") {
        auto m = Mat(name, Color::white());
        m->mainTexture = Assets::Find<Texture>("Dog/Skin/" + std::to_string(v));
        return m;
    }
    if (name == "Particle/Feather") return ParticleMat(name, name, Hex(0xf0ebe0));
    if (name == "Particle/Smoke") return ParticleMat(name, name, {0.85f, 0.85f, 0.85f, 0.6f});
    if (name == "Particle/Flash") return ParticleMat(name, name, Hex(0xffd27a), 1.0f);
    // Fire, like the splash and impacts below, reuses the smoke picture and differs only in tint
    // and glow.
    if (name == "Particle/Fire") return ParticleMat(name, "Particle/Smoke", Hex(0xff8a2a), 1.0f);
    if (name == "Particle/Spark") return ParticleMat(name, name, Hex(0xffe0a0), 1.0f);
    if (name == "Particle/Splash") return ParticleMat(name, "Particle/Smoke", {0.8f, 0.9f, 1.0f, 0.8f});
    if (p.size() == 3 && p[0] == "Particle" && p[1] == "Impact") {
        static const std::pair<const char*, Color> kSurfaces[] = {
            {"Dirt", {0.55f, 0.45f, 0.32f, 0.8f}},   {"Wood", {0.6f, 0.42f, 0.26f, 0.8f}},
            {"Metal", {0.75f, 0.75f, 0.78f, 0.7f}},  {"Water", {0.8f, 0.9f, 1.0f, 0.8f}},
            {"Concrete", {0.7f, 0.7f, 0.68f, 0.8f}}, {"Glass", {0.85f, 0.95f, 1.0f, 0.6f}},
            {"Flesh", {0.6f, 0.1f, 0.08f, 0.8f}},    {"Snow", {0.95f, 0.97f, 1.0f, 0.85f}}};
        // A surface missing from the table falls through to MakePropMaterial.
        for (const auto& [surface, color] : kSurfaces)
            if (p[2] == surface) return ParticleMat(name, "Particle/Smoke", color);
    }
    return MakePropMaterial(name);
}

// Dog skins and weapon icons come back as textures with a name, a size and a maker but no pixels
// yet; other names go to NamePicture.
std::shared_ptr<Texture> MakeTextureNamed(const std::string& name) {
    const auto p = Split(name);
    int v = 0;
    // Named now, painted when first drawn.
    if (p.size() == 3 && p[0] == "Dog" && p[1] == "Skin" && ToInt(p[2], v, 0, kDogCount - 1)) {
        auto t = std::make_shared<Texture>();
        t->name = name;
        // The size must be set now, before painting, because MakeSpriteNamed reads width and
        // height to lay out its rectangle.
        t->width = t->height = kDogSkinSize;
        t->maker = [v] { return MakeDogSkin(v); };
        return t;
    }
    if (p.size() == 3 && p[0] == "Icon" && (p[1] == "Gun" || p[1] == "Melee")) {
        // "Icon/Gun/Pistol" is drawn from mesh "Gun/Pistol". Finding the mesh does not build it; a
        // name without a mesh has no icon.
        auto mesh = Assets::Find<Mesh>(p[1] + "/" + p[2]);
        if (!mesh) return nullptr;
        // Traced from the model when first drawn: a level names every gun's icon for its
        // wheel, and the first frame shows none of them.
        auto t = std::make_shared<Texture>();
        t->name = name;
        t->width = kGunIconWidth;
        t->height = kGunIconHeight;
        // The maker holds a shared pointer, so the mesh lives until the icon is drawn. Make() has
        // to run first, because nothing may yet have asked for the geometry that MakeGunIcon
        // traces.
        t->maker = [mesh, name] {
            mesh->Make();
            return MakeGunIcon(mesh, name);
        };
        return t;
    }
    return NamePicture(name);
}

// A sprite shares its texture's name and covers the whole picture.
std::shared_ptr<Sprite> MakeSpriteNamed(const std::string& name) {
    auto tex = Assets::Find<Texture>(name);
    // Dog skins are wrapped round a model, not shown as pictures, so they are refused here
    // although their textures exist.
    if (!tex || name.rfind("Dog/", 0) == 0) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texture = name;
    s->textureRect = Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height));
    s->border = PictureBorder(name);
    return s;
}

}  // namespace

// Returns a mesh that has only a name; `make` is stored to supply the geometry when it is first
// needed.
std::shared_ptr<Mesh> NameMesh(const std::string& name, std::function<std::shared_ptr<Mesh>()> make) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->maker = std::move(make);
    return mesh;
}

// Must stay in step with the pool names RecipeNamed parses: pool 1 of the Wetland is
// "Scenery/Pool/Wetland/1". The meadow ignores the index, and its water has the radius
// kPondRadius.
std::string PoolMeshName(const GroundLook& g, int pool) {
    if (&g == &MeadowLook()) return "Scenery/Pond";
    return std::string("Scenery/Pool/") + g.name + "/" + std::to_string(pool);
}

// Must match the water names in MakeMaterialNamed: "Water" for the meadow, "Water/Autumn" for the
// autumn ground.
std::string PoolMaterialName(const GroundLook& g) {
    if (&g == &MeadowLook()) return "Water";
    return std::string("Water/") + g.name;
}

void RegisterArt() {
    Assets::AddProvider(Mesh::kAssetKind, [](const std::string& n) -> std::shared_ptr<Asset> {
        MeshRecipe recipe = RecipeNamed(n);
        // Null tells callers that the name is unknown, which is how MakeTextureNamed knows to
        // refuse an icon. A known name costs only the small mesh object until its maker runs.
        return recipe ? NameMesh(n, std::move(recipe)) : nullptr;
    });
    Assets::AddProvider(Material::kAssetKind, [](const std::string& n) { return MakeMaterialNamed(n); });
    Assets::AddProvider(Texture::kAssetKind, [](const std::string& n) { return MakeTextureNamed(n); });
    Assets::AddProvider(Sprite::kAssetKind, [](const std::string& n) { return MakeSpriteNamed(n); });
    RegisterLauncherArt();
    RegisterMeleeArt();
}

void RegisterArtTypes() {
    RegisterType<MeadowScenery>("MeadowScenery");
    RegisterType<MeadowGround>("MeadowGround");
    RegisterType<GroundCollider>("GroundCollider");
}

}  // namespace ws::art
