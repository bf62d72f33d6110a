// The growth and stone of the grounds beside the meadow: autumn broadleaves, marsh willows,
// snow-laden pines, bare dead trees, canyon cacti, and each ground's own bushes and rocks.
#include <algorithm>
#include <string>
#include <string_view>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"
#include "game/art/terrain.h"

namespace ws::art {

namespace {
// Builds each plant or rock from simple solids in a fresh MeshBuilder and returns the finished
// mesh. Each maker seeds its own Rng from a fixed base plus the variant, so a variant repeats its
// shape from call to call, and an added random draw alters the parts drawn after it. Trees and
// cactus choose size and colour by variant alone, while bush and rock also read the ground's name.
// Where there is a far flag, both detail levels share one seed, so the coarse shape follows the
// near one.
const Color kBark = Hex(0x6b4a2f), kBarkGrey = Hex(0x7a7068), kBarkPale = Hex(0x9a8f80),
            kSnow = Hex(0xf4f7fa), kSnowShade = Hex(0xd8e2ec);
}  // namespace

std::shared_ptr<Mesh> MakeAutumnTree(int variant, bool far) {
    // A broadleaf in its autumn colours: one orange and gold, one deep red.
    MeshBuilder b;
    b.SetCoarser(far ? 1 : 0);
    Rng rng(500 + static_cast<uint64_t>(variant));
    b.SetJitter(0.08f);
    float h = variant == 0 ? 4.4f : 3.6f;
    ForkedTrunk(b, h, kBark, Shade(kBark, 0.1f));
    const Color leaves[2][3] = {{Hex(0xd9822b), Hex(0xe8b13a), Hex(0xc4612a)},
                                {Hex(0xb5382a), Hex(0xd0552e), Hex(0x8f2f25)}};
    const Color* leaf = leaves[variant == 0 ? 0 : 1];
    // Five clumps at a step of 1.26 come to 6.3, about one full turn in radians; change count and
    // step together. Designated initialisers must keep the order in which the struct declares its
    // fields.
    const CrownShape crown{.top = {0, h + 1.7f, 0},
                           .topRadii = {2.7f, 2.2f, 2.7f},
                           .topLumps = 0.14f,
                           .topSeed = 17 + static_cast<uint64_t>(variant),
                           .count = 5,
                           .step = 1.26f,
                           .turn = 0.6f,
                           .reach = 1.8f,
                           .low = 0.5f,
                           .high = 1.7f,
                           .smallest = 0.8f,
                           .largest = 1.15f};
    // The colours cycle by clump index without touching the Rng, so recolouring leaves the shape
    // alone.
    Crown(b, rng, h, crown, leaf[0], [leaf](int i, Rng&) { return leaf[i % 3]; });
    return b.Build("Tree/Autumn");
}

std::shared_ptr<Mesh> MakeWillow(int variant) {
    // A marsh willow: a leaning trunk and a wide crown whose leaves hang down in long curtains.
    MeshBuilder b;
    Rng rng(600 + static_cast<uint64_t>(variant));
    b.SetJitter(0.07f);
    float h = variant == 0 ? 4.0f : 3.2f;
    // The lean is for the trunk alone. It shifts the top sideways by about 0.4, well within the
    // crown's radius of 3.
    b.SetTransform({0, 0, 0}, {0, 0, variant == 0 ? 6.0f : -8.0f});
    b.Prism({0, 0, 0}, 0.4f, 0.24f, h, 6, kBarkGrey);
    b.SetTransform(Matrix4x4{});
    const Color leaf = variant == 0 ? Hex(0x8a9a4a) : Hex(0x6f8a45);
    b.Blob({0, h + 1.0f, 0}, {3.0f, 1.4f, 3.0f}, leaf, 0.12f, 31 + static_cast<uint64_t>(variant));
    for (int i = 0; i < 9; ++i) {
        // Nine steps of 0.698 make one full turn, and the random part stays below a step, so the
        // curtains keep their order round the crown.
        float a = static_cast<float>(i) * 0.698f + rng.Range(0, 0.3f);
        float r = rng.Range(2.0f, 2.8f);
        // Before surface lumps, the lowest curtain ends at h - 0.4 - 0.3 - 2.2, which is 1.1 above
        // the ground for the tall tree and 0.3 for the short one.
        Vector3 c{std::cos(a) * r, h - 0.4f + rng.Range(-0.3f, 0.3f), std::sin(a) * r};
        b.Blob(c, {0.7f, rng.Range(1.6f, 2.2f), 0.7f}, Shade(leaf, rng.Range(-0.12f, 0.08f)), 0.1f,
               rng.Next(), 0);
    }
    return b.Build("Tree/Willow");
}

std::shared_ptr<Mesh> MakeSnowPine(int variant) {
    // A spruce under snow: dark tiers, each with a white cap on its upper face.
    MeshBuilder b;
    Rng rng(700 + static_cast<uint64_t>(variant));
    b.SetJitter(0.05f);
    float h = variant == 0 ? 10.0f : 7.5f;
    // The trunk stops at 0.3 h, inside the lowest tier, which starts at 0.18 h.
    b.Prism({0, 0, 0}, 0.28f, 0.16f, h * 0.3f, 6, kBark);
    int tiers = variant == 0 ? 5 : 4;
    for (int i = 0; i < tiers; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(tiers);
        // Tiers start 1.48 apart on the tall tree but are 3 high, so each covers the foot of the
        // next.
        float y = h * (0.18f + 0.74f * t);
        float r = 2.5f - 1.9f * t;
        float tall = h * 0.3f;
        Color c = Shade(Hex(0x24513a), rng.Range(-0.06f, 0.06f));
        b.Prism({0, y, 0}, r, 0.0f, tall, 7, c, rng.Range(0, 40));
        // At 0.35 of its height the tier has narrowed to 0.65 r; the cap's 0.7 r lies just outside
        // it, and its tip ends 0.03 of the height above the tier's. A smaller cap would sink out
        // of sight.
        b.Prism({0, y + tall * 0.35f, 0}, r * 0.7f, 0.0f, tall * 0.68f, 7,
                i % 2 ? kSnow : kSnowShade, rng.Range(0, 40));
    }
    return b.Build("Tree/SnowPine");
}

std::shared_ptr<Mesh> MakeDeadTree(int variant) {
    // A bare snag: a pale trunk and a few crooked limbs, no leaves.
    MeshBuilder b;
    Rng rng(800 + static_cast<uint64_t>(variant));
    b.SetJitter(0.06f);
    float h = variant == 0 ? 6.0f : 4.5f;
    b.Prism({0, 0, 0}, 0.3f, 0.12f, h, 5, kBarkPale);
    for (int i = 0; i < 5; ++i) {
        float y = h * rng.Range(0.4f, 0.9f);
        // Five limbs 72 degrees apart, each off by up to 20, so neighbours keep at least 32
        // degrees between them.
        float yaw = static_cast<float>(i) * 72.0f + rng.Range(-20, 20);
        // The limb starts on the trunk's axis, which hides its foot in the wood.
        b.SetTransform({0, y, 0}, {rng.Range(35, 60), yaw, 0});
        float len = rng.Range(1.2f, 2.2f);
        b.Prism({0, 0, 0}, 0.11f, 0.03f, len, 4, Shade(kBarkPale, -0.08f));
        b.SetTransform(Matrix4x4{});
    }
    return b.Build("Tree/Dead");
}

std::shared_ptr<Mesh> MakeCactus(int variant) {
    // A tall column cactus with arms that turn up.
    MeshBuilder b;
    Rng rng(900 + static_cast<uint64_t>(variant));
    b.SetJitter(0.05f);
    const Color green = variant == 0 ? Hex(0x5f7a3a) : Hex(0x6b7f45);
    float h = variant == 0 ? 4.5f : 3.2f;
    b.Prism({0, 0, 0}, 0.38f, 0.3f, h, 8, green);
    for (int side : {-1, 1}) {
        // The left side comes first, so variant 1 keeps that arm alone.
        if (variant == 1 && side > 0) break;
        float y = h * rng.Range(0.35f, 0.55f);
        // The inner end, at 0.15, is buried in the column, whose radius is at least 0.3.
        b.Box({0.55f * static_cast<float>(side), y, 0}, {0.8f, 0.4f, 0.4f}, Shade(green, -0.05f));
        // Rises from the middle of the elbow to at most 0.55 h + 0.35 h = 0.9 h, below the
        // column's top.
        b.Prism({0.9f * static_cast<float>(side), y, 0}, 0.22f, 0.18f, h * 0.35f, 6, green);
    }
    return b.Build("Scenery/Cactus");
}

std::shared_ptr<Mesh> MakeGroundBush(const GroundLook& g, int variant) {
    MeshBuilder b;
    // The ground's first letter gives each ground its own shapes: Autumn's variant 0 gets 1300 +
    // 65 * 7 = 1755. Names sharing a first letter share their random draws.
    Rng rng(1300 + static_cast<uint64_t>(variant) + static_cast<uint64_t>(g.name[0]) * 7);
    b.SetJitter(0.08f);
    const std::string_view look = g.name;
    // Names not listed here, Canyon among them, take the last pair of colours.
    Color c = look == "Wetland"  ? (variant == 0 ? Hex(0x6a7a3a) : Hex(0x8a8a48))
              : look == "Autumn" ? (variant == 0 ? Hex(0xa8442c) : Hex(0xc9882f))
              : look == "Highland"
                  ? (variant == 0 ? Hex(0x3e5a40) : Hex(0x55664a))
                  : (variant == 0 ? Hex(0x8a8f62) : Hex(0xa08a5a));  // sage, dry scrub
    // Scales the clumps' heights and centres alike, so the bush is squashed towards the ground.
    const float flat = look == "Canyon" ? 0.7f : 1.0f;
    for (int i = 0; i < 3; ++i) {
        float a = static_cast<float>(i) * 2.1f;
        b.Blob({std::cos(a) * 0.45f, (0.45f + rng.Range(0, 0.2f)) * flat, std::sin(a) * 0.45f},
               Vector3{0.75f, 0.6f * flat, 0.75f} * rng.Range(0.8f, 1.2f),
               Shade(c, rng.Range(-0.1f, 0.1f)), 0.18f, rng.Next(), 0);
    }
    if (look == "Highland")  // snow lying on top
        b.Blob({0.1f, 0.95f, 0}, {0.8f, 0.22f, 0.8f}, kSnow, 0.1f, rng.Next(), 0);
    return b.Build("Bush");
}

std::shared_ptr<Mesh> MakeGroundRock(const GroundLook& g, int variant, bool far) {
    MeshBuilder b;
    b.SetCoarser(far ? 1 : 0);
    Rng rng(1400 + static_cast<uint64_t>(variant) + static_cast<uint64_t>(g.name[0]) * 7);
    b.SetJitter(0.09f);
    const std::string_view look = g.name;
    Vector3 radii = variant == 0   ? Vector3{1.2f, 0.7f, 0.9f}
                    : variant == 1 ? Vector3{0.5f, 0.35f, 0.45f}
                                   : Vector3{1.8f, 1.2f, 1.5f};
    if (look == "Canyon") {
        // Red sandstone: a stack of slabs, the tallest a hoodoo.
        const float tall = variant == 2 ? 4.0f : variant == 0 ? 2.0f : 0.8f;
        // Slab height is tall / slabs: 0.8 for the hoodoo, 0.67 and 0.4 for the others.
        int slabs = variant == 2 ? 5 : variant == 0 ? 3 : 2;
        for (int i = 0; i < slabs; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(slabs);
            // Radii shrink upwards, and the random factor makes some slabs jut out as ledges.
            float r = radii.x * (1.0f - 0.35f * t) * rng.Range(0.85f, 1.1f);
            b.Prism({0, tall * t, 0}, r, r * 0.9f, tall / static_cast<float>(slabs), 6,
                    Shade(Hex(0xb4583a), (i % 2 ? -0.08f : 0.04f)), rng.Range(0, 60));
        }
        return b.Build("Rock");
    }
    Color stone = look == "Wetland"  ? Hex(0x6e6a5e)
                  : look == "Autumn" ? Hex(0x8a8278)
                                     : Hex(0x5d6168);
    // Centred at 0.45 of its vertical radius, so a little over half that radius is below ground.
    b.Blob({0, radii.y * 0.45f, 0}, radii, Shade(stone, rng.Range(-0.08f, 0.05f)), 0.22f,
           rng.Next(), 1);
    if (variant != 1) {  // what lies on top: moss, fallen leaves, snow
        Color top = look == "Wetland" ? Hex(0x55702e) : look == "Autumn" ? Hex(0xc07a30) : kSnow;
        // The stone peaks near 1.45 radii.y and the cap is centred at 1.2, so it sits partly sunk
        // in the stone.
        b.Blob({radii.x * 0.15f, radii.y * 1.2f, 0}, Vector3{radii.x * 0.6f, 0.14f, radii.z * 0.6f},
               top, 0.1f, rng.Next(), 0);
    }
    return b.Build("Rock");
}

}  // namespace ws::art
