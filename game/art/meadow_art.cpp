// Trees, bushes, rocks, the distant hills, the pond, the hunter's stand and the grass.
#include "game/art/mesh_builder.h"
#include "game/art/models.h"
#include "game/art/terrain.h"

namespace ws::art {

namespace {
const Color kBark = Hex(0x6b4a2f), kBarkLight = Hex(0x8a6443), kPine = Hex(0x2f6b3c),
            kPineLight = Hex(0x3e8048), kLeaf = Hex(0x5f9a3c), kLeafWarm = Hex(0x8aa83f),
            kWood = Hex(0x9a6b3f), kWoodDark = Hex(0x6e4a2a), kRock = Hex(0x8e8a84);
}  // namespace

// The limbs start at 0.85 h, inside the trunk, so their feet are hidden. They lean 25 degrees to
// one side and 30 to the other. The transform is identity again on return, as Crown needs.
void ForkedTrunk(MeshBuilder& b, float h, Color bark, Color limbs) {
    b.Prism({0, 0, 0}, 0.32f, 0.2f, h, 6, bark);
    b.SetTransform({0, h * 0.85f, 0}, {0, 0, 25});
    b.Prism({0, 0, 0}, 0.16f, 0.1f, 1.4f, 5, limbs);
    b.SetTransform({0, h * 0.85f, 0}, {0, 0, -30});
    b.Prism({0, 0, 0}, 0.16f, 0.1f, 1.3f, 5, limbs);
    b.SetTransform(Matrix4x4{});
}

// One large blob makes the top and s.count smaller ones ring it. The top has its own seed and
// draws nothing from rng. leaf shares the same rng, so a colour function that draws more or fewer
// numbers also changes the blobs after it.
void Crown(MeshBuilder& b, Rng& rng, float h, const CrownShape& s, Color topLeaf,
           const std::function<Color(int, Rng&)>& leaf) {
    b.Blob(s.top, s.topRadii, topLeaf, s.topLumps, s.topSeed);
    for (int i = 0; i < s.count; ++i) {
        // With the broadleaf's step of 1.57 and turn of 0.8, neighbouring blobs stay at least 0.77
        // radians apart, so the random turn can't heap them on one side.
        float a = static_cast<float>(i) * s.step + rng.Range(0, s.turn);
        Vector3 c{std::cos(a) * s.reach, h + rng.Range(s.low, s.high), std::sin(a) * s.reach};
        b.Blob(c, Vector3{1.5f, 1.3f, 1.5f} * rng.Range(s.smallest, s.largest), leaf(i, rng), 0.15f,
               rng.Next());
    }
}

std::shared_ptr<Mesh> MakePine(int variant) {
    MeshBuilder b;
    // The variant is part of the seed, so a given variant draws the same numbers each time. The
    // base differs from tree to bush to rock, which keeps their numbers apart.
    Rng rng(100 + static_cast<uint64_t>(variant));
    b.SetJitter(0.06f);
    // h scales the tree but is not its full height: the top cone of variant 0 starts at 0.76 h and
    // is 0.36 h high, so it ends at 1.12 h, about 10.1. Any variant other than 0 takes the smaller
    // shape.
    float h = variant == 0 ? 9.0f : 7.0f;
    b.Prism({0, 0, 0}, 0.28f, 0.16f, h * 0.35f, 6, kBark);
    int tiers = variant == 0 ? 4 : 3;
    for (int i = 0; i < tiers; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(tiers);
        // The factor 4 / tiers spreads three tiers over about the same height as four. With four
        // they start 0.18 h apart, half a cone's height, so each cone covers the lower half of the
        // next and no trunk shows between.
        float y = h * (0.22f + 0.2f * static_cast<float>(i) * (4.0f / static_cast<float>(tiers)) * 0.9f);
        float r = (2.4f - 1.5f * t) * (variant == 0 ? 1.0f : 1.1f);
        Color c = Color::Lerp(kPine, kPineLight, t + rng.Range(-0.1f, 0.1f));
        b.Prism({0, y, 0}, r, 0.0f, h * 0.36f, 7, c, rng.Range(0, 40));
    }
    return b.Build("Tree/Pine");
}

std::shared_ptr<Mesh> MakeBroadleaf(int variant, bool far) {
    MeshBuilder b;
    // far must be set on the builder before shapes are added. It stays out of the seed, so the far
    // tree has its blobs in the same places as the near one and the change between them shows
    // less.
    b.SetCoarser(far ? 1 : 0);
    Rng rng(200 + static_cast<uint64_t>(variant));
    b.SetJitter(0.07f);
    float h = variant == 0 ? 4.2f : 3.4f;
    ForkedTrunk(b, h, kBark, kBarkLight);
    Color leaf = variant == 0 ? kLeaf : kLeafWarm;
    // Designated initialisers have to follow the order in which CrownShape declares its fields.
    // The top blob reaches down to about h - 0.5, below the ends of the limbs, and so hides them.
    const CrownShape crown{.top = {0, h + 1.6f, 0},
                           .topRadii = {2.6f, 2.1f, 2.6f},
                           .topLumps = 0.12f,
                           .topSeed = 7 + static_cast<uint64_t>(variant),
                           .count = 4,
                           .step = 1.57f,
                           .turn = 0.8f,
                           .reach = 1.7f,
                           .low = 0.6f,
                           .high = 1.6f,
                           .smallest = 0.85f,
                           .largest = 1.15f};
    Crown(b, rng, h, crown, leaf,
          [leaf](int, Rng& r) { return Shade(leaf, r.Range(-0.12f, 0.1f)); });
    return b.Build("Tree/Broadleaf");
}

std::shared_ptr<Mesh> MakeBush(int variant) {
    MeshBuilder b;
    Rng rng(300 + static_cast<uint64_t>(variant));
    b.SetJitter(0.08f);
    Color c = variant == 0 ? Hex(0x4f8a35) : Hex(0x6b9440);
    for (int i = 0; i < 3; ++i) {
        // 2.1 radians is about a third of a turn, so the three blobs sit evenly round the middle.
        float a = static_cast<float>(i) * 2.1f;
        b.Blob({std::cos(a) * 0.45f, 0.45f + rng.Range(0, 0.2f), std::sin(a) * 0.45f},
               Vector3{0.75f, 0.6f, 0.75f} * rng.Range(0.8f, 1.2f), Shade(c, rng.Range(-0.1f, 0.1f)), 0.18f,
               rng.Next(), 0);
    }
    // The berries are added last, so their draws don't disturb the leaves. Their z range puts them
    // all on the -z side.
    if (variant == 1)  // a few berries
        for (int i = 0; i < 5; ++i)
            b.Blob({rng.Range(-0.6f, 0.6f), rng.Range(0.5f, 0.9f), rng.Range(-0.7f, -0.5f)}, {0.07f, 0.07f, 0.07f},
                   Hex(0xc0392b), 0, 1, 0);
    return b.Build("Bush");
}

std::shared_ptr<Mesh> MakeRock(int variant, bool far) {
    MeshBuilder b;
    b.SetCoarser(far ? 1 : 0);
    Rng rng(400 + static_cast<uint64_t>(variant));
    b.SetJitter(0.09f);
    Vector3 radii = variant == 0 ? Vector3{1.2f, 0.7f, 0.9f} : variant == 1 ? Vector3{0.5f, 0.35f, 0.45f}
                                                                            : Vector3{1.8f, 1.2f, 1.5f};
    // The centre is at 0.45 of the height radius, so the rest lies below ground and the rock looks
    // bedded in. For variant 0 that is 0.315 - 0.7, about 0.385 deep before the lumps.
    b.Blob({0, radii.y * 0.45f, 0}, radii, Shade(kRock, rng.Range(-0.08f, 0.05f)), 0.22f, rng.Next(), 1);
    if (variant != 1)  // moss on the top
        b.Blob({radii.x * 0.15f, radii.y * 1.2f, 0}, Vector3{radii.x * 0.5f, 0.12f, radii.z * 0.5f}, Hex(0x6e8f3a),
               0.1f, rng.Next(), 0);
    return b.Build("Rock");
}

std::shared_ptr<Mesh> MakeHills(const GroundLook& g) {
    // A ring of far hills, faded by the fog into the sky; their tops snowy or bare on the
    // grounds that have them, stepped into mesas in the canyon.
    MeshBuilder b;
    // The greatest height the formula below can give: 18 + 30 + 18 = 66 with both noises at 1,
    // times 0.6 + 1.2 = 1.8 at the outer ring. capped measures against it, so it has to change
    // along with height or the factor of t.
    const float top = 66.0f * 1.8f * g.hillsHeight;
    const int seg = 72, rings = 4;
    const float r0 = 230.0f, r1 = 800.0f;
    auto height = [](float a, float k) {
        return (18.0f + 30.0f * Mathf::PerlinNoise(a * 2.1f, k) + 18.0f * Mathf::PerlinNoise(a * 5.3f + 3.0f, k * 2));
    };
    std::vector<Vector3> pts;
    for (int ri = 0; ri <= rings; ++ri)
        for (int si = 0; si < seg; ++si) {
            float a = 2.0f * Mathf::PI * static_cast<float>(si) / static_cast<float>(seg);
            float t = static_cast<float>(ri) / static_cast<float>(rings);
            float r = r0 + (r1 - r0) * t;
            // The inner ring is held at 8, which gives the hills a level foot all round. Further
            // rings grow with t, so the far hills stand above the near ones.
            float y = ri == 0 ? 8.0f : height(a, t * 3.0f) * (0.6f + 1.2f * t) * g.hillsHeight;
            // Rounding to steps of 22 makes the terraces: a y of 50 gives 2 * 22 + 8 = 52. The
            // inner ring is left out to keep its foot level.
            if (g.mesas > 0 && ri > 0)
                y = std::round(y / 22.0f) * 22.0f + 8.0f;  // flat tops, sheer sides
            pts.push_back({std::cos(a) * r, y, std::sin(a) * r});
        }
    // Points are stored ring by ring, seg to each. The modulo joins the last column to the first
    // and closes the circle; ri is not wrapped, which is why the loop below stops at rings - 1.
    auto at = [&](int ri, int si) { return pts[static_cast<size_t>(ri * seg + (si % seg))]; };
    for (int ri = 0; ri < rings; ++ri)
        for (int si = 0; si < seg; ++si) {
            float t = static_cast<float>(ri) / static_cast<float>(rings);
            Color c = Color::Lerp(g.hillsNear, g.hillsFar, t);
            Vector3 a = at(ri, si), bq = at(ri, si + 1), cq = at(ri + 1, si + 1), d = at(ri + 1, si);
            auto capped = [&](Vector3 p, Vector3 q, Vector3 r) {
                // The meadow is known by its address, so g has to be the object MeadowLook
                // returns; a copy of it would be given tops.
                if (&g == &MeadowLook()) return c;
                // The triangle's highest corner decides its colour. The top colour begins at 0.6
                // of the greatest height and is full from about 0.77.
                float high = std::max({p.y, q.y, r.y}) / top;
                return Color::Lerp(c, g.hillsTop, Mathf::Clamp01((high - 0.6f) * 6.0f));
            };
            b.Triangle(a, bq, cq, Shade(capped(a, bq, cq), 0.05f), {0, 1, 0});
            b.Triangle(a, cq, d, Shade(capped(a, cq, d), -0.04f), {0, 1, 0});
        }
    return b.Build(std::string("Scenery/Hills/") + g.name);
}

std::shared_ptr<Mesh> MakePondWater(float radius) {
    MeshBuilder b;
    const int seg = 28;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / seg, a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / seg;
        // The edge swings between 0.97 and 1.13 of the radius, in three lobes. r1 uses the same
        // formula as the next slice's r0, so the slices meet without gaps.
        float r0 = radius * (1.05f + 0.08f * std::sin(a0 * 3.0f)),
              r1 = radius * (1.05f + 0.08f * std::sin(a1 * 3.0f));
        b.Triangle({0, 0, 0}, {std::cos(a0) * r0, 0, std::sin(a0) * r0}, {std::cos(a1) * r1, 0, std::sin(a1) * r1},
                   Color::white(), {0, 1, 0});
    }
    return b.Build("Scenery/Pond");
}

std::shared_ptr<Mesh> MakeReeds() {
    MeshBuilder b;
    Rng rng(77);
    for (int i = 0; i < 14; ++i) {
        float x = rng.Range(-0.6f, 0.6f), z = rng.Range(-0.6f, 0.6f), h = rng.Range(0.9f, 1.6f);
        b.SetTransform({x, 0, z}, {rng.Range(-8, 8), rng.Range(0, 180), rng.Range(-8, 8)});
        b.Prism({0, 0, 0}, 0.03f, 0.01f, h, 3, Hex(0x7d8f3e), 0, false);
        // Every third reed, five of the 14, gets a head. It is added under the stem's transform,
        // so it leans with it.
        if (i % 3 == 0) b.Prism({0, h * 0.8f, 0}, 0.05f, 0.05f, 0.22f, 4, Hex(0x6b4a2f));
    }
    return b.Build("Scenery/Reeds");
}

std::shared_ptr<Mesh> MakeStand() {
    // A low wooden blind around the hunter: a plank floor, a rail in front at chest
    // height and along the sides, and a shelf for shells. Open at the back.
    MeshBuilder b;
    b.SetJitter(0.08f);
    for (int i = 0; i < 8; ++i)
        b.Box({-1.5f + 0.19f + static_cast<float>(i) * 0.375f, 0.06f, 0.0f}, {0.34f, 0.08f, 3.2f},
              i % 2 ? kWood : Shade(kWood, -0.08f));
    for (float x : {-1.55f, 1.55f})
        for (float z : {-1.2f, 1.55f}) b.Box({x, 0.6f, z}, {0.14f, 1.2f, 0.14f}, kWoodDark);
    // The sides and this front have rails, while nothing joins the posts at -z, which is the open
    // back.
    b.Box({0, 1.12f, 1.55f}, {3.3f, 0.1f, 0.16f}, kWood);  // front rail
    b.Box({0, 0.7f, 1.57f}, {3.2f, 0.08f, 0.1f}, kWoodDark);
    for (int i = 0; i < 9; ++i)  // upright slats in front
        b.Box({-1.4f + static_cast<float>(i) * 0.35f, 0.55f, 1.6f}, {0.12f, 1.0f, 0.05f}, Shade(kWood, -0.15f));
    for (float x : {-1.55f, 1.55f}) {
        b.Box({x, 1.12f, 0.17f}, {0.1f, 0.1f, 2.9f}, kWood);
        b.Box({x, 0.7f, 0.17f}, {0.08f, 0.08f, 2.8f}, kWoodDark);
    }
    b.Box({0.9f, 0.95f, 1.42f}, {0.9f, 0.05f, 0.25f}, kWood);  // shelf
    // The box's underside, at 0.97, is just below the shelf's top at 0.975, so the two don't leave
    // a gap.
    b.Box({0.75f, 1.02f, 1.42f}, {0.22f, 0.1f, 0.14f}, Hex(0x3d6b3a));  // a box of shells
    b.Box({1.05f, 1.02f, 1.42f}, {0.16f, 0.1f, 0.14f}, Hex(0xb03a2e));
    return b.Build("Scenery/Stand");
}

// Vertices are in world coordinates, since the same x and z are used to ask for the ground's
// height. tier goes into the seed, so tiers 0 and 1 have the same count but different spots.
std::shared_ptr<Mesh> MakeGrassTile(const GroundLook& g, int tileX, int tileZ, int tier) {
    MeshBuilder b;
    Rng rng(static_cast<uint64_t>(1000 + tileX * 97 + tileZ * 13 + tier * 7919));
    const bool meadow = &g == &MeadowLook();
    // Taking off half the tile count centres the whole grid on the origin, where the stand is.
    const float x0 = (static_cast<float>(tileX) - kGrassTiles * 0.5f) * kGrassTileSize;
    const float z0 = (static_cast<float>(tileZ) - kGrassTiles * 0.5f) * kGrassTileSize;
    // This counts tufts tried, not placed; the tests below drop some. At 50 m, for example, the
    // distance test alone drops (50 - 35) / 30 * 0.8 = 40 percent.
    const int tufts = tier == 0 ? 300 : tier == 1 ? 300 : 400;
    const Color base = g.grassBlade, tip = g.grassTip, deep = g.grassDeep;
    for (int i = 0; i < tufts; ++i) {
        float x = x0 + rng.Range(0, kGrassTileSize), z = z0 + rng.Range(0, kGrassTileSize);
        float r = std::sqrt(x * x + z * z);
        // The circle has to clear the stand's corner posts, whose outer edges are about 2.29 from
        // the middle.
        if (r < 2.4f) continue;  // the stand's floor
        if (PoolAt(g, x, z, 1.2f)) continue;
        // Thinner from 35 m out, to a fifth beyond 65 m, where a blade is a few pixels tall.
        if (rng.Value() < Mathf::Clamp01((r - 35.0f) / 30.0f) * 0.8f) continue;
        // Sparse on snow and sand; none on bare rock.
        if (!meadow && (rng.Value() < g.grassThin || GroundNormal(g, x, z).y < 1.0f - g.rockSlope))
            continue;
        float y = GroundHeight(g, x, z);
        float turn = rng.Range(0, 360);
        Color c = Color::Lerp(deep, tip, rng.Value());
        c = Color::Lerp(c, base, 0.35f);
        // The range is written for a grassHeight of 0.55, which leaves it as it is; 1.1 would
        // double it.
        float hgt = rng.Range(0.28f, 0.55f) * (g.grassHeight / 0.55f);
        for (int k = 0; k < 3; ++k) {
            float a = (turn + static_cast<float>(k) * 120.0f) * Mathf::Deg2Rad;
            Vector3 dir{std::cos(a), 0, std::sin(a)};
            Vector3 side{-dir.z, 0, dir.x};
            // The root is sunk 0.03, because y is the height at the tuft's middle and the ground
            // under a blade may be a little lower.
            Vector3 root{x + dir.x * 0.06f, y - 0.03f, z + dir.z * 0.06f};
            // The tip leans outwards by 0.35 of hgt, so the three blades open like a fan. With hgt
            // 0.5 that is 0.175 out and 0.4 to 0.55 up.
            Vector3 tipP = root + dir * (hgt * 0.35f) + Vector3{0, hgt * rng.Range(0.8f, 1.1f), 0};
            Vector3 l = root - side * 0.045f, rr = root + side * 0.045f;
            // One face, drawn from both sides (the grass material is double-sided).
            b.Triangle(l, rr, tipP, k == 0 ? c : Shade(c, -0.05f * static_cast<float>(k)), dir);
        }
    }
    return b.Build("Grass/Tile");
}

}  // namespace ws::art
