#include "game/art/terrain.h"

#include <vector>

#include "game/art/mesh_builder.h"

namespace ws::art {

namespace {

float Fbm(float x, float z) {
    float v = 0, a = 0.5f, f = 1.0f;
    for (int i = 0; i < 4; ++i) {
        v += a * Mathf::PerlinNoise(x * f + 13.1f * static_cast<float>(i),
                                    z * f - 7.7f * static_cast<float>(i));
        f *= 2.03f;
        a *= 0.5f;
    }
    return v / 0.9375f;  // 0..1
}

}  // namespace

float MeadowHeight(float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    float h = 1.6f * std::sin(x * 0.023f + 0.7f) * std::cos(z * 0.019f - 0.4f) +
              0.9f * std::sin(x * 0.051f + z * 0.037f) +
              2.4f * (Fbm(x * 0.012f, z * 0.012f) - 0.5f);
    // A bowl of higher ground around the meadow closes the view.
    float rim = Mathf::SmoothStep(0.0f, 1.0f, (r - 70.0f) / 130.0f);
    if (rim > 0) h += rim * rim * 16.0f + rim * 6.0f * (Fbm(x * 0.02f + 40.0f, z * 0.02f) - 0.3f);
    // Flat where the hunter stands.
    h *= Mathf::SmoothStep(0.0f, 1.0f, (r - 5.0f) / 18.0f);
    // The pond's hollow.
    const float dx = x - kPondCenter.x, dz = z - kPondCenter.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d < kPondRadius * 1.8f) {
        float t = Mathf::SmoothStep(0.0f, 1.0f, (d - kPondRadius * 0.55f) / (kPondRadius * 1.25f));
        h = Mathf::LerpUnclamped(-1.4f, h, t);
    }
    return h;
}

Vector3 MeadowNormal(float x, float z) {
    const float e = 0.5f;
    float hx = MeadowHeight(x + e, z) - MeadowHeight(x - e, z);
    float hz = MeadowHeight(x, z + e) - MeadowHeight(x, z - e);
    return Vector3{-hx, 2.0f * e, -hz}.normalized();
}

namespace {

int ClampCells(int cells) { return std::max(cells, 4); }

// A corner's place on the meadow, along one axis.
float CornerAt(int i, int cells) {
    const float step = kMeadowSize / static_cast<float>(cells);
    return -kMeadowSize * 0.5f + static_cast<float>(i) * step;
}

}  // namespace

std::vector<float> MeadowCornerHeights(int cells) {
    cells = ClampCells(cells);
    const int n = cells + 1;
    std::vector<float> heights(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            heights[static_cast<size_t>(j * n + i)] =
                MeadowHeight(CornerAt(i, cells), CornerAt(j, cells));
    return heights;
}

std::shared_ptr<Mesh> MakeMeadowTerrain(int cells) {
    cells = ClampCells(cells);
    MeshBuilder b;
    const Color grass = Hex(0x5f8c33), grassDry = Hex(0x9c9a45), grassDeep = Hex(0x44772c);
    const Color dirt = Hex(0x8f6a3f), rock = Hex(0x8b8680), mud = Hex(0x6d5a40);
    // Each corner's height once: every corner is shared by four cells.
    const int n = cells + 1;
    const std::vector<float> heights = MeadowCornerHeights(cells);
    std::vector<Vector3> grid(heights.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid[static_cast<size_t>(j * n + i)] = {
                CornerAt(i, cells), heights[static_cast<size_t>(j * n + i)], CornerAt(j, cells)};
    auto P = [&](int i, int j) { return grid[static_cast<size_t>(j * n + i)]; };
    auto colorAt = [&](Vector3 c, Vector3 n) {
        float patch = Fbm(c.x * 0.03f + 100.0f, c.z * 0.03f);
        float fine = Mathf::PerlinNoise(c.x * 0.21f, c.z * 0.21f);
        Color col = Color::Lerp(grassDeep, grass, Mathf::Clamp01(patch * 1.6f - 0.2f));
        col = Color::Lerp(col, grassDry, Mathf::Clamp01((patch - 0.62f) * 4.0f));
        // Worn earth in patches and around the stand.
        float worn =
            Mathf::Clamp01((fine - 0.72f) * 6.0f) + Mathf::Clamp01(1.0f - c.magnitude() / 6.0f);
        col = Color::Lerp(col, dirt, Mathf::Clamp01(worn));
        float slope = 1.0f - n.y;
        col = Color::Lerp(col, rock, Mathf::Clamp01((slope - 0.18f) * 5.0f));
        float dp = Vector2::Distance({c.x, c.z}, {kPondCenter.x, kPondCenter.z});
        col = Color::Lerp(col, mud, Mathf::Clamp01((kPondRadius * 1.25f - dp) / 3.0f));
        return Shade(col, (fine - 0.5f) * 0.18f);
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            Vector3 a = P(i, j), bq = P(i + 1, j), c = P(i + 1, j + 1), d = P(i, j + 1);
            // Alternate the diagonal, so that the facets do not line up in stripes.
            bool flip = ((i + j) & 1) != 0;
            Vector3 t1[3] = {a, bq, flip ? d : c};
            Vector3 t2[3] = {flip ? bq : a, c, d};
            for (auto* t : {t1, t2}) {
                Vector3 center = (t[0] + t[1] + t[2]) / 3.0f;
                Vector3 n = Vector3::Cross(t[1] - t[0], t[2] - t[0]).normalized();
                if (n.y < 0) n = -n;
                b.Triangle(t[0], t[1], t[2], colorAt(center, n), {0, 1, 0});
            }
        }
    return b.Build("Terrain/Meadow");
}

}  // namespace ws::art
