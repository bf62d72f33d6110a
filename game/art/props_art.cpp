// The kit props and the practice range, in the scenery's faceted style: the red explosive
// barrel and its torn wreck, the crate and its planks, the hanging lantern and its broken
// copy, the campfire, the pickups (cartridge box, gun case, grenade crate) with the chevron
// that floats over them, and the range's ground, tower, ladder, door, targets and cans.
// Each mesh stands on its local origin (y up) and faces +z.
#include <cmath>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"

namespace ws::art {

namespace {
const Color kRed = Hex(0xb4362a), kRedDark = Hex(0x7e241c), kSteel = Hex(0x5c6166),
            kHazard = Hex(0xe8c040), kWood = Hex(0xa47443), kWoodDark = Hex(0x6e4a2a),
            kIron = Hex(0x3a3a3c), kGlass = Hex(0xffd887), kStone = Hex(0x85817a),
            kAsh = Hex(0x3b342e), kOlive = Hex(0x55623a), kBrass = Hex(0xc9a24a),
            kGrass = Hex(0x6d9640), kEarth = Hex(0x8a6b46), kCanvas = Hex(0xe6dcc3);

// Steel drum: a tall prism with two raised hoops and a hazard band.
std::shared_ptr<Mesh> Barrel() {
    MeshBuilder b;
    b.SetJitter(0.04f);
    b.Prism({0, 0, 0}, 0.3f, 0.3f, 0.9f, 12, kRed);
    for (float y : {0.22f, 0.66f}) b.Prism({0, y, 0}, 0.315f, 0.315f, 0.04f, 12, kRedDark, 0, false);
    b.Prism({0, 0.42f, 0}, 0.305f, 0.305f, 0.09f, 12, kHazard, 0, false);
    b.Prism({0.12f, 0.9f, 0.05f}, 0.045f, 0.045f, 0.03f, 6, kSteel);  // the bung
    return b.Build("Prop/Barrel");
}

// What a blast leaves: the burst lower half, its rim torn into petals, blackened inside.
std::shared_ptr<Mesh> BarrelWreck() {
    MeshBuilder b;
    b.SetJitter(0.1f);
    b.Prism({0, 0, 0}, 0.3f, 0.32f, 0.32f, 12, kRedDark);
    b.Prism({0, 0.01f, 0}, 0.25f, 0.25f, 0.02f, 10, kAsh);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * Mathf::PI / 4;
        b.SetTransform({std::cos(a) * 0.3f, 0.32f, std::sin(a) * 0.3f},
                       {0, -a * Mathf::Rad2Deg, 35.0f + 10.0f * static_cast<float>(i % 3)});
        b.Box({0, 0.08f, 0}, {0.02f, 0.18f, 0.16f}, i % 2 ? kRed : kAsh);
    }
    return b.Build("Prop/BarrelWreck");
}

// A nailed wooden crate: a box with darker edge battens and a diagonal brace.
std::shared_ptr<Mesh> Crate() {
    MeshBuilder b;
    b.SetJitter(0.06f);
    b.Box({0, 0.4f, 0}, {0.78f, 0.78f, 0.78f}, kWood);
    for (float s : {-1.0f, 1.0f})
        for (float t : {-1.0f, 1.0f}) {
            b.Box({s * 0.39f, 0.4f, t * 0.39f}, {0.07f, 0.82f, 0.07f}, kWoodDark);
            b.Box({0, 0.4f + s * 0.39f, t * 0.39f}, {0.82f, 0.07f, 0.07f}, kWoodDark);
            b.Box({s * 0.39f, 0.4f + t * 0.39f, 0}, {0.07f, 0.07f, 0.82f}, kWoodDark);
        }
    for (float z : {-0.395f, 0.395f}) {
        b.SetTransform({0, 0.4f, z}, {0, 0, 45});
        b.Box({}, {1.0f, 0.07f, 0.03f}, Shade(kWoodDark, 0.1f));
    }
    return b.Build("Prop/Crate");
}

std::shared_ptr<Mesh> Plank() {
    MeshBuilder b;
    b.SetJitter(0.08f);
    b.Box({}, {0.78f, 0.06f, 0.16f}, kWood);
    b.Box({0.3f, 0.031f, 0}, {0.04f, 0.01f, 0.04f}, kIron);  // a bent nail head
    return b.Build("Prop/Plank");
}

// A storm lantern on a post: iron frame, glowing glass, a ring to hang it by.
std::shared_ptr<Mesh> Lantern(bool broken) {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Prism({0, 0, 0}, 0.07f, 0.06f, 1.6f, 6, kWoodDark);  // post
    b.Box({0.16f, 1.55f, 0}, {0.36f, 0.05f, 0.05f}, kWoodDark);  // arm
    const Vector3 c{0.3f, 1.2f, 0};
    b.Prism(c, 0.1f, 0.1f, 0.03f, 8, kIron);
    b.Prism(c + Vector3(0, 0.25f, 0), 0.1f, 0.03f, 0.08f, 8, kIron);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * Mathf::PI / 2 + Mathf::PI / 4;
        b.Box(c + Vector3(std::cos(a) * 0.085f, 0.14f, std::sin(a) * 0.085f), {0.02f, 0.24f, 0.02f}, kIron);
    }
    b.Prism(c + Vector3(0, 0.33f, 0), 0.03f, 0.03f, 0.02f, 6, kIron, 0, false);
    b.Box(c + Vector3(0, 0.34f, 0), {0.01f, 0.03f, 0.01f}, kIron);
    if (!broken) {
        b.Prism(c + Vector3(0, 0.03f, 0), 0.075f, 0.075f, 0.22f, 8, kGlass);
    } else {
        // A jagged stump of dark glass and shards at the foot of the post.
        b.Prism(c + Vector3(0, 0.03f, 0), 0.075f, 0.05f, 0.06f, 8, Hex(0x6b6250));
        Rng rng(61);
        for (int i = 0; i < 6; ++i) {
            b.SetTransform({rng.Range(-0.3f, 0.5f), 0.01f, rng.Range(-0.3f, 0.3f)}, {0, rng.Range(0, 360), 0});
            b.Triangle({0, 0, 0}, {0.06f, 0, 0.02f}, {0.02f, 0, 0.07f}, Hex(0xcfc4a0), Vector3::up());
        }
    }
    return b.Build(broken ? "Prop/LanternBroken" : "Prop/Lantern");
}

// A ring of stones around crossed logs and a bed of embers.
std::shared_ptr<Mesh> Campfire() {
    MeshBuilder b;
    Rng rng(71);
    b.SetJitter(0.08f);
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) * 2 * Mathf::PI / 9;
        b.Blob({std::cos(a) * 0.55f, 0.08f, std::sin(a) * 0.55f}, {0.14f, 0.1f, 0.12f}, kStone, 0.2f,
               static_cast<uint64_t>(80 + i));
    }
    b.Prism({0, 0, 0}, 0.42f, 0.4f, 0.04f, 9, kAsh);
    b.Prism({0, 0.04f, 0}, 0.3f, 0.22f, 0.03f, 7, Hex(0xd8641e));  // embers
    for (int i = 0; i < 4; ++i) {
        b.SetTransform({0, 0.18f, 0}, {0, static_cast<float>(i) * 45.0f + rng.Range(-8, 8), 62});
        b.Prism({0, -0.35f, 0}, 0.06f, 0.05f, 0.7f, 6, i % 2 ? kWoodDark : Hex(0x4a3422));
    }
    return b.Build("Prop/Campfire");
}

// A cartridge box: green card with a brass row showing at the open end.
std::shared_ptr<Mesh> AmmoBox() {
    MeshBuilder b;
    b.Box({0, 0.09f, 0}, {0.36f, 0.18f, 0.24f}, Hex(0x3d6b3a));
    b.Box({0, 0.181f, 0}, {0.3f, 0.005f, 0.18f}, kHazard);
    for (int i = 0; i < 5; ++i) b.Prism({-0.12f + 0.06f * static_cast<float>(i), 0.18f, 0.07f}, 0.02f, 0.02f, 0.05f, 6, kBrass);
    return b.Build("Prop/AmmoBox");
}

// A long canvas gun case with leather straps.
std::shared_ptr<Mesh> GunCase() {
    MeshBuilder b;
    b.SetJitter(0.04f);
    b.Box({0, 0.08f, 0}, {1.1f, 0.16f, 0.3f}, kCanvas);
    for (float x : {-0.3f, 0.3f}) b.Box({x, 0.08f, 0}, {0.05f, 0.17f, 0.31f}, Hex(0x6b3f22));
    b.Box({0, 0.17f, 0}, {0.2f, 0.03f, 0.05f}, Hex(0x6b3f22));  // handle
    return b.Build("Prop/GunCase");
}

// An olive crate of grenades with its lid off and two grenades showing.
std::shared_ptr<Mesh> GrenadeCrate() {
    MeshBuilder b;
    b.Box({0, 0.1f, 0}, {0.4f, 0.2f, 0.3f}, kOlive);
    b.Box({0, 0.2f, 0}, {0.36f, 0.005f, 0.26f}, Shade(kOlive, -0.3f));
    for (float x : {-0.08f, 0.08f}) b.Blob({x, 0.22f, 0}, {0.045f, 0.055f, 0.045f}, Hex(0x4b5a2e), 0.06f, 41);
    b.Box({0, 0.1f, 0.151f}, {0.2f, 0.05f, 0.005f}, kHazard);
    return b.Build("Prop/GrenadeCrate");
}

// The marker over a pickup: a flat chevron pointing down, facing +z (it is turned to the
// view), in the colour of what it marks.
std::shared_ptr<Mesh> Marker(const std::string& name, Color c) {
    MeshBuilder b;
    const Color rim = Shade(c, -0.35f);
    auto chevron = [&](float s, float z, Color col) {
        b.TriangleCw({-0.18f * s, 0.16f * s, z}, {0, -0.04f * s, z}, {0, 0.06f * s, z}, col);
        b.TriangleCw({0, 0.06f * s, z}, {0, -0.04f * s, z}, {0.18f * s, 0.16f * s, z}, col);
        b.TriangleCw({-0.18f * s, 0.16f * s, z}, {0, 0.06f * s, z}, {-0.1f * s, 0.16f * s, z}, col);
        b.TriangleCw({0.1f * s, 0.16f * s, z}, {0, 0.06f * s, z}, {0.18f * s, 0.16f * s, z}, col);
    };
    chevron(1.25f, -0.005f, rim);
    chevron(1.0f, 0.0f, c);
    return b.Build(name);
}

// The range's field: mown grass, a sand backstop berm and a gravel path.
std::shared_ptr<Mesh> RangeGround() {
    MeshBuilder b;
    b.SetJitter(0.05f);
    for (int x = -6; x < 6; ++x)
        for (int z = -4; z < 8; ++z)
            b.Box({static_cast<float>(x) * 5 + 2.5f, -0.1f, static_cast<float>(z) * 5 + 2.5f}, {5, 0.2f, 5},
                  (x + z) % 2 ? kGrass : Shade(kGrass, 0.06f));
    b.Box({0, 0.005f, 8}, {2, 0.01f, 30}, Hex(0xb8a98a));  // path
    b.SetTransform({0, 0, 38}, {-30, 0, 0});
    b.Box({0, 1.5f, 0}, {60, 4, 3}, kEarth);  // the berm behind the targets
    return b.Build("Range/Ground");
}

// A square lookout tower on four legs with a railed platform at 4 m, open at the ladder side.
std::shared_ptr<Mesh> Tower() {
    MeshBuilder b;
    b.SetJitter(0.07f);
    for (float x : {-1.4f, 1.4f})
        for (float z : {-1.4f, 1.4f}) b.Box({x, 2.5f, z}, {0.2f, 5.0f, 0.2f}, kWoodDark);
    b.Box({0, 3.95f, 0}, {3.2f, 0.1f, 3.2f}, kWood);  // floor
    for (float z : {-1.5f, 1.5f}) b.Box({0, 4.9f, z}, {3.1f, 0.08f, 0.08f}, kWood);
    b.Box({1.5f, 4.9f, 0}, {0.08f, 0.08f, 3.1f}, kWood);
    for (float z : {-1.5f, 1.5f}) b.Box({-1.5f, 4.9f, z * 0.75f}, {0.08f, 0.08f, 0.8f}, kWood);  // gap at the ladder
    b.SetTransform({0, 2, 1.4f}, {0, 0, 52});
    b.Box({}, {4.2f, 0.12f, 0.08f}, Shade(kWoodDark, 0.1f));  // cross brace
    return b.Build("Range/Tower");
}

// A ladder 4.5 m long: two rails and rungs every 30 cm, in its own +y.
std::shared_ptr<Mesh> LadderMesh() {
    MeshBuilder b;
    b.SetJitter(0.05f);
    for (float x : {-0.25f, 0.25f}) b.Box({x, 2.25f, 0}, {0.07f, 4.5f, 0.07f}, kWoodDark);
    for (int i = 1; i < 15; ++i) b.Box({0, static_cast<float>(i) * 0.3f, 0}, {0.5f, 0.05f, 0.05f}, kWood);
    return b.Build("Range/Ladder");
}

// A shed wall with a door opening, and the door that slides along it.
std::shared_ptr<Mesh> Shed() {
    MeshBuilder b;
    b.SetJitter(0.06f);
    b.Box({-2.0f, 1.3f, 0}, {2.4f, 2.6f, 0.2f}, Hex(0x8c5a3a));
    b.Box({2.0f, 1.3f, 0}, {2.4f, 2.6f, 0.2f}, Hex(0x8c5a3a));
    b.Box({0, 2.4f, 0}, {1.6f, 0.4f, 0.2f}, Hex(0x8c5a3a));
    b.Box({0, 2.7f, -1.4f}, {5.4f, 0.15f, 3.2f}, Hex(0x5b4a3e));  // roof
    for (float x : {-3.1f, 3.1f}) b.Box({x, 1.3f, -1.4f}, {0.2f, 2.6f, 2.8f}, Hex(0x7f5034));
    b.Box({0, 1.3f, -2.8f}, {6.4f, 2.6f, 0.2f}, Hex(0x7f5034));
    b.Box({0, 2.6f, 0.14f}, {3.2f, 0.08f, 0.06f}, kIron);  // the rail the door hangs on
    return b.Build("Range/Shed");
}

std::shared_ptr<Mesh> Door() {
    MeshBuilder b;
    b.SetJitter(0.05f);
    for (int i = 0; i < 5; ++i)
        b.Box({-0.64f + static_cast<float>(i) * 0.32f, 1.1f, 0}, {0.3f, 2.2f, 0.06f}, i % 2 ? kWood : Shade(kWood, -0.07f));
    for (float y : {0.4f, 1.8f}) b.Box({0, y, 0.04f}, {1.6f, 0.12f, 0.03f}, kWoodDark);
    b.Box({0.55f, 1.1f, 0.07f}, {0.05f, 0.2f, 0.04f}, kIron);  // handle
    return b.Build("Range/Door");
}

// A round target on legs: rings of white, black and red.
std::shared_ptr<Mesh> Target() {
    MeshBuilder b;
    for (float x : {-0.35f, 0.35f}) b.Box({x, 0.6f, -0.05f}, {0.06f, 1.2f, 0.06f}, kWoodDark);
    const Color rings[] = {Hex(0xf2ede0), Hex(0x2a2a2a), Hex(0xf2ede0), Hex(0xc0392b)};
    for (int i = 0; i < 4; ++i) {
        b.SetTransform({0, 1.3f, static_cast<float>(i) * 0.01f}, {90, 0, 0});
        b.Prism({0, 0, 0}, 0.5f - 0.12f * static_cast<float>(i), 0.5f - 0.12f * static_cast<float>(i), 0.02f, 16, rings[i]);
    }
    return b.Build("Range/Target");
}

// A tin can, label and all.
std::shared_ptr<Mesh> Can() {
    MeshBuilder b;
    b.Prism({0, 0, 0}, 0.05f, 0.05f, 0.12f, 10, Hex(0xb9bcc0));
    b.Prism({0, 0.025f, 0}, 0.052f, 0.052f, 0.07f, 10, Hex(0x3a6db0), 0, false);
    return b.Build("Range/Can");
}

// A low bench to set cans and barrels on.
std::shared_ptr<Mesh> Bench() {
    MeshBuilder b;
    b.SetJitter(0.06f);
    b.Box({0, 0.8f, 0}, {3.0f, 0.08f, 0.6f}, kWood);
    for (float x : {-1.3f, 1.3f}) b.Box({x, 0.4f, 0}, {0.1f, 0.8f, 0.5f}, kWoodDark);
    return b.Build("Range/Bench");
}

}  // namespace

MeshMaker PropMeshMaker(const std::string& name) {
    static const NamedMeshMaker kProps[] = {
        {"Prop/Barrel", Barrel},
        {"Prop/BarrelWreck", BarrelWreck},
        {"Prop/Crate", Crate},
        {"Prop/Plank", Plank},
        {"Prop/Lantern", [] { return Lantern(false); }},
        {"Prop/LanternBroken", [] { return Lantern(true); }},
        {"Prop/Campfire", Campfire},
        {"Prop/AmmoBox", AmmoBox},
        {"Prop/GunCase", GunCase},
        {"Prop/GrenadeCrate", GrenadeCrate},
        {"Prop/Marker/Ammo", [] { return Marker("Prop/Marker/Ammo", Hex(0xf2c744)); }},
        {"Prop/Marker/Gun", [] { return Marker("Prop/Marker/Gun", Hex(0x6fc3e8)); }},
        {"Prop/Marker/Grenade", [] { return Marker("Prop/Marker/Grenade", Hex(0x9ad16a)); }},
        {"Range/Ground", RangeGround},
        {"Range/Tower", Tower},
        {"Range/Ladder", LadderMesh},
        {"Range/Shed", Shed},
        {"Range/Door", Door},
        {"Range/Target", Target},
        {"Range/Can", Can},
        {"Range/Bench", Bench},
    };
    return MakerIn(kProps, name);
}

std::shared_ptr<Material> MakePropMaterial(const std::string& name) {
    // The lantern's glass and the pickup markers glow in the dusk.
    if (name != "Prop/Glow") return nullptr;
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = Color::white();
    m->flatShading = true;
    m->unlit = true;
    m->emission = 1.2f;
    return m;
}

}  // namespace ws::art
