#include "game/art/terrain.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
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

namespace {

// name, roll, rim height, rim roughness, mesas, water level, pools, frozen,
// grass, dry, deep, worn, rock, shore, rock slope, hills near, far, top, hills height,
// blade, tip, blade height, thinning.
// clang-format off
const GroundLook kMeadow{"Meadow", 1.0f, 16.0f, 6.0f, 0.0f, -0.35f,
    1, {{{-24.0f, 0.0f, 32.0f}, 10.0f}}, false,
    Hex(0x5f8c33), Hex(0x9c9a45), Hex(0x44772c), Hex(0x8f6a3f), Hex(0x8b8680), Hex(0x6d5a40), 0.18f,
    Hex(0x5d8a45), Hex(0x5c7f6a), Hex(0x5c7f6a), 1.0f,
    Hex(0x5f8c33), Hex(0x9fb64e), 0.55f, 0.0f};
// Flat marsh: low land, three pools of brown-green water, sedge and mud.
const GroundLook kWetland{"Wetland", 0.35f, 5.0f, 3.0f, 0.0f, -0.3f,
    3, {{{-14.0f, 0.0f, 36.0f}, 14.0f}, {{30.0f, 0.0f, 48.0f}, 9.0f}, {{14.0f, 0.0f, -30.0f}, 11.0f}}, false,
    Hex(0x7d8a3a), Hex(0xa89f58), Hex(0x56682c), Hex(0x6b5836), Hex(0x7a7a6e), Hex(0x4f4630), 0.2f,
    Hex(0x5f6e45), Hex(0x6c7a70), Hex(0x6c7a70), 0.45f,
    Hex(0x7d8a3a), Hex(0xc2b566), 0.7f, 0.2f};
// Wooded hills in autumn: leaf litter, a forest pond, a high rim of trees.
const GroundLook kAutumn{"Autumn", 1.35f, 22.0f, 8.0f, 0.0f, -0.35f,
    1, {{{26.0f, 0.0f, -34.0f}, 8.0f}}, false,
    Hex(0x8a7a34), Hex(0xb5813a), Hex(0x5f6a2c), Hex(0x7a4f2c), Hex(0x85786a), Hex(0x5a4530), 0.17f,
    Hex(0x9a5a2a), Hex(0x7a6a6a), Hex(0x7a6a6a), 1.1f,
    Hex(0x8f8a3a), Hex(0xc9923d), 0.45f, 0.15f};
// Snowy highland: snowfields, dark rock on the slopes, a frozen tarn, mountains all round.
const GroundLook kHighland{"Highland", 1.1f, 42.0f, 16.0f, 0.0f, -0.3f,
    1, {{{16.0f, 0.0f, 40.0f}, 13.0f}}, true,
    Hex(0xe8edf2), Hex(0xd3dbe3), Hex(0xc8d3de), Hex(0x9aa0a0), Hex(0x5b5f66), Hex(0xb9c6d2), 0.13f,
    Hex(0x6f7c8a), Hex(0x8e9bab), Hex(0xf2f5f8), 2.6f,
    Hex(0xa69f74), Hex(0xd8d2b0), 0.35f, 0.75f};
// Dusk canyon: sand and scrub on the floor, red mesas with cliffs, no water.
const GroundLook kCanyon{"Canyon", 0.7f, 10.0f, 5.0f, 26.0f, -0.35f,
    0, {}, false,
    Hex(0xc9935a), Hex(0xd9aa6a), Hex(0xb07a48), Hex(0xa56a3e), Hex(0xa84d2e), Hex(0x8a5a38), 0.16f,
    Hex(0xa8512f), Hex(0x8a4a48), Hex(0xc0603a), 1.6f,
    Hex(0xa59050), Hex(0xd6c07a), 0.4f, 0.7f};

// clang-format on

const GroundLook* const kAll[] = {&kMeadow, &kWetland, &kAutumn, &kHighland, &kCanyon};

}  // namespace

const GroundLook* FindGround(std::string_view name) {
    for (const GroundLook* g : kAll)
        if (name == g->name) return g;
    return nullptr;
}

const GroundLook& MeadowLook() { return kMeadow; }

const GroundLook* const* AllGrounds(int* count) {
    *count = static_cast<int>(std::size(kAll));
    return kAll;
}

float GroundHeight(const GroundLook& g, float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    float h = g.roll * (1.6f * std::sin(x * 0.023f + 0.7f) * std::cos(z * 0.019f - 0.4f) +
                        0.9f * std::sin(x * 0.051f + z * 0.037f) +
                        2.4f * (Fbm(x * 0.012f, z * 0.012f) - 0.5f));
    // A bowl of higher ground around the hunting ground closes the view.
    float rim = Mathf::SmoothStep(0.0f, 1.0f, (r - 70.0f) / 130.0f);
    if (rim > 0)
        h += rim * rim * g.rimHeight +
             rim * g.rimRough * (Fbm(x * 0.02f + 40.0f, z * 0.02f) - 0.3f);
    if (g.mesas > 0) {
        // Buttes: where a slow noise passes a threshold the land steps up to a flat top.
        float m = Fbm(x * 0.011f + 5.0f, z * 0.011f - 9.0f);
        float near = Mathf::SmoothStep(0.0f, 1.0f, (r - 75.0f) / 45.0f);
        float step = Mathf::SmoothStep(0.0f, 1.0f, (m - 0.5f) / 0.05f);
        float ledge = Mathf::SmoothStep(0.0f, 1.0f, (m - 0.64f) / 0.04f);
        h += near * g.mesas * (0.65f * step + 0.35f * ledge);
    }
    // Flat where the hunter stands.
    h *= Mathf::SmoothStep(0.0f, 1.0f, (r - 5.0f) / 18.0f);
    // The pools' hollows.
    for (int i = 0; i < g.pools; ++i) {
        const Pool& p = g.pool[i];
        const float dx = x - p.center.x, dz = z - p.center.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < p.radius * 1.8f) {
            float t = Mathf::SmoothStep(0.0f, 1.0f, (d - p.radius * 0.55f) / (p.radius * 1.25f));
            h = Mathf::LerpUnclamped(-1.4f, h, t);
        }
    }
    return h;
}

Vector3 GroundNormal(const GroundLook& g, float x, float z) {
    const float e = 0.5f;
    float hx = GroundHeight(g, x + e, z) - GroundHeight(g, x - e, z);
    float hz = GroundHeight(g, x, z + e) - GroundHeight(g, x, z - e);
    return Vector3{-hx, 2.0f * e, -hz}.normalized();
}

const Pool* PoolAt(const GroundLook& g, float x, float z, float margin) {
    for (int i = 0; i < g.pools; ++i)
        if (Vector2::Distance({x, z}, {g.pool[i].center.x, g.pool[i].center.z}) <
            g.pool[i].radius * margin)
            return &g.pool[i];
    return nullptr;
}

namespace {

int ClampCells(int cells) { return std::max(cells, 4); }

// A corner's place on the ground's square, along one axis.
float CornerAt(int i, int cells) {
    const float step = kMeadowSize / static_cast<float>(cells);
    return -kMeadowSize * 0.5f + static_cast<float>(i) * step;
}

}  // namespace

namespace {

// Runs fill(firstRow, rowStep) for every share of `rows` rows, side by side on a few
// threads: each row is worked out by one thread alone, exactly as it would be in turn.
void ShareRows(int rows, const std::function<void(int firstRow, int rowStep)>& fill) {
#ifdef __EMSCRIPTEN__
    (void)rows;
    const int threads = 1;  // the browser build has no threads
#else
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                   std::max(1, std::min(4, rows)));
#endif
    std::vector<std::thread> helpers;
    int started = 1;
    for (; started < threads; ++started) {
        try {
            helpers.emplace_back(fill, started, threads);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: this one does the rest
        }
    }
    for (int t = started; t < threads; ++t) fill(t, threads);
    fill(0, threads);
    for (std::thread& h : helpers) h.join();
}

// Every corner of the ground's mesh. The collider needs them before the level's first frame
// and the drawn terrain the same ones again: they are worked out on a few threads, each
// corner exactly as GroundHeight gives it, and kept for the run.
std::shared_ptr<const std::vector<float>> CornerHeightsOnce(const GroundLook& g, int cells) {
    struct Kept {
        const GroundLook* look;
        int cells;
        std::shared_ptr<const std::vector<float>> heights;
    };
    static std::mutex mutex;
    static std::vector<Kept> kept;
    std::lock_guard<std::mutex> lock(mutex);
    for (const Kept& k : kept)
        if (k.look == &g && k.cells == cells) return k.heights;
    const int n = cells + 1;
    auto heights = std::make_shared<std::vector<float>>(static_cast<size_t>(n) * static_cast<size_t>(n));
    ShareRows(n, [&](int firstRow, int rowStep) {
        for (int j = firstRow; j < n; j += rowStep)
            for (int i = 0; i < n; ++i)
                (*heights)[static_cast<size_t>(j * n + i)] =
                    GroundHeight(g, CornerAt(i, cells), CornerAt(j, cells));
    });
    // A run meets a few grounds at most; a tool that walks many sizes does not keep them all.
    if (kept.size() >= 8) kept.erase(kept.begin());
    kept.push_back({&g, cells, heights});
    return heights;
}

}  // namespace

std::vector<float> GroundCornerHeights(const GroundLook& g, int cells) {
    return *CornerHeightsOnce(g, ClampCells(cells));
}

std::shared_ptr<Mesh> MakeGroundTerrain(const GroundLook& g, int cells) {
    cells = ClampCells(cells);
    MeshBuilder b;
    // Each corner's height once: every corner is shared by four cells.
    const int n = cells + 1;
    const std::shared_ptr<const std::vector<float>> kept = CornerHeightsOnce(g, cells);
    const std::vector<float>& heights = *kept;
    std::vector<Vector3> grid(heights.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid[static_cast<size_t>(j * n + i)] = {
                CornerAt(i, cells), heights[static_cast<size_t>(j * n + i)], CornerAt(j, cells)};
    auto P = [&](int i, int j) { return grid[static_cast<size_t>(j * n + i)]; };
    auto colorAt = [&](Vector3 c, Vector3 n) {
        float patch = Fbm(c.x * 0.03f + 100.0f, c.z * 0.03f);
        float fine = Mathf::PerlinNoise(c.x * 0.21f, c.z * 0.21f);
        Color col = Color::Lerp(g.grassDeep, g.grass, Mathf::Clamp01(patch * 1.6f - 0.2f));
        col = Color::Lerp(col, g.grassDry, Mathf::Clamp01((patch - 0.62f) * 4.0f));
        // Worn earth in patches and around the stand.
        float worn =
            Mathf::Clamp01((fine - 0.72f) * 6.0f) + Mathf::Clamp01(1.0f - c.magnitude() / 6.0f);
        col = Color::Lerp(col, g.worn, Mathf::Clamp01(worn));
        float slope = 1.0f - n.y;
        Color rock = g.rock;
        if (g.mesas > 0)
            rock =
                Shade(rock, 0.09f * std::sin(c.y * 1.4f) + 0.04f * std::sin(c.y * 4.1f));  // strata
        col = Color::Lerp(col, rock, Mathf::Clamp01((slope - g.rockSlope) * 5.0f));
        for (int i = 0; i < g.pools; ++i) {
            float dp = Vector2::Distance({c.x, c.z}, {g.pool[i].center.x, g.pool[i].center.z});
            col = Color::Lerp(col, g.shore, Mathf::Clamp01((g.pool[i].radius * 1.25f - dp) / 3.0f));
        }
        return Shade(col, (fine - 0.5f) * 0.18f);
    };
    // Each square's two facets, its diagonal alternating so that the facets do not line up
    // in stripes.
    auto facets = [&](int i, int j, Vector3 (&t1)[3], Vector3 (&t2)[3]) {
        Vector3 a = P(i, j), bq = P(i + 1, j), c = P(i + 1, j + 1), d = P(i, j + 1);
        bool flip = ((i + j) & 1) != 0;
        t1[0] = a, t1[1] = bq, t1[2] = flip ? d : c;
        t2[0] = flip ? bq : a, t2[1] = c, t2[2] = d;
    };
    // The facets' colours (most of the mesh's making) side by side, then the mesh in order.
    std::vector<Color> colors(static_cast<size_t>(cells) * static_cast<size_t>(cells) * 2);
    ShareRows(cells, [&](int firstRow, int rowStep) {
        for (int j = firstRow; j < cells; j += rowStep)
            for (int i = 0; i < cells; ++i) {
                Vector3 t1[3], t2[3];
                facets(i, j, t1, t2);
                size_t k = (static_cast<size_t>(j) * static_cast<size_t>(cells) + static_cast<size_t>(i)) * 2;
                for (auto* t : {t1, t2}) {
                    Vector3 center = (t[0] + t[1] + t[2]) / 3.0f;
                    Vector3 n = Vector3::Cross(t[1] - t[0], t[2] - t[0]).normalized();
                    if (n.y < 0) n = -n;
                    colors[k++] = colorAt(center, n);
                }
            }
    });
    size_t k = 0;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            Vector3 t1[3], t2[3];
            facets(i, j, t1, t2);
            for (auto* t : {t1, t2}) b.Triangle(t[0], t[1], t[2], colors[k++], {0, 1, 0});
        }
    return b.Build(std::string("Terrain/") + g.name);
}

}  // namespace ws::art
