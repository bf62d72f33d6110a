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

namespace {

// The size of the square each fine cell of the drawn terrain belongs to, as a power of two
// of cells (0: the cell itself, 1: two to a side, 2: four). A square may be drawn coarser
// only when its nearest point lies beyond `fineRadius` of the stand (four to a side beyond
// twice that), and only where its two facets stay within about two pixels' worth of every
// corner they leave out, seen from the stand: rolling land far out goes coarse, cliffs, mesas
// and rough rims keep their corners. Neighbours differ by one step at most.
std::vector<unsigned char> DrawnLevels(const std::vector<float>& heights, int cells, float fineRadius) {
    std::vector<unsigned char> level(static_cast<size_t>(cells) * static_cast<size_t>(cells), 0);
    if (cells % 4 != 0 || !(fineRadius < kMeadowSize)) return level;
    const int n = cells + 1;
    const float step = kMeadowSize / static_cast<float>(cells);
    // How near the stand a square of `size` cells from corner (i, j) comes.
    auto nearest = [&](int i, int j, int size) {
        auto axis = [&](int a) {
            const float lo = CornerAt(a, cells), hi = lo + static_cast<float>(size) * step;
            return lo > 0 ? lo : hi < 0 ? -hi : 0.0f;
        };
        const float x = axis(i), z = axis(j);
        return std::sqrt(x * x + z * z);
    };
    auto h = [&](int i, int j) { return heights[static_cast<size_t>(j * n + i)]; };
    // Whether the square's two facets (its diagonal as the mesh turns it) pass near enough
    // to each corner inside it and along its sides.
    auto closeEnough = [&](int i, int j, int size) {
        const float tolerance = 0.002f * nearest(i, j, size);
        const bool flip = (((i + j) / size) & 1) != 0;
        const float A = h(i, j), B = h(i + size, j), C = h(i + size, j + size), D = h(i, j + size);
        for (int y = 0; y <= size; ++y)
            for (int x = 0; x <= size; ++x) {
                const float u = static_cast<float>(x) / static_cast<float>(size);
                const float v = static_cast<float>(y) / static_cast<float>(size);
                float plane;
                if (!flip) plane = u >= v ? A + u * (B - A) + v * (C - B) : A + u * (C - D) + v * (D - A);
                else plane = u + v <= 1 ? A + u * (B - A) + v * (D - A) : C + (1 - u) * (D - C) + (1 - v) * (B - C);
                if (std::fabs(plane - h(i + x, j + y)) > tolerance) return false;
            }
        return true;
    };
    auto fill = [&](int i, int j, int size, unsigned char l) {
        for (int y = j; y < j + size; ++y)
            for (int x = i; x < i + size; ++x) level[static_cast<size_t>(y * cells + x)] = l;
    };
    auto pairs = [&](int i, int j) {
        for (int y = j; y < j + 4; y += 2)
            for (int x = i; x < i + 4; x += 2)
                fill(x, y, 2, nearest(x, y, 2) >= fineRadius && closeEnough(x, y, 2) ? 1 : 0);
    };
    for (int j = 0; j < cells; j += 4)
        for (int i = 0; i < cells; i += 4) {
            if (nearest(i, j, 4) >= 2.0f * fineRadius && closeEnough(i, j, 4)) fill(i, j, 4, 2);
            else pairs(i, j);
        }
    // A square of four beside a single cell would leave a crack the fans do not close: it
    // goes back to squares of two, which may in turn put single cells beside another.
    auto fine = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < cells && j < cells && level[static_cast<size_t>(j * cells + i)] == 0;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int j = 0; j < cells; j += 4)
            for (int i = 0; i < cells; i += 4) {
                if (level[static_cast<size_t>(j * cells + i)] != 2) continue;
                bool beside = false;
                for (int k = 0; k < 4 && !beside; ++k)
                    beside = fine(i + k, j - 1) || fine(i + k, j + 4) || fine(i - 1, j + k) || fine(i + 4, j + k);
                if (beside) {
                    pairs(i, j);
                    changed = true;
                }
            }
    }
    return level;
}

}  // namespace

std::shared_ptr<Mesh> MakeGroundTerrain(const GroundLook& g, int cells, float fineRadius) {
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
    // The facets as corner numbers. A fine square's two facets have their diagonal
    // alternating, so that the facets do not line up in stripes; a coarse square is two
    // facets the same way, or, where a finer neighbour puts a corner halfway along a side,
    // a fan from its middle through that corner, so that no crack opens between them.
    const std::vector<unsigned char> level = DrawnLevels(heights, cells, fineRadius);
    auto levelOf = [&](int i, int j) {
        return i < 0 || j < 0 || i >= cells || j >= cells ? 255 : int{level[static_cast<size_t>(j * cells + i)]};
    };
    struct Facet {
        int a, b, c;
    };
    auto at = [n](int i, int j) { return j * n + i; };
    // The two facets of an unsplit square of `size` cells from corner (i, j).
    auto halves = [&](int i, int j, int size, Facet* out) {
        const int A = at(i, j), B = at(i + size, j), C = at(i + size, j + size), D = at(i, j + size);
        const bool flip = (((i + j) / size) & 1) != 0;
        out[0] = {A, B, flip ? D : C};
        out[1] = {flip ? B : A, C, D};
    };
    auto colorOf = [&](const Facet& f) {
        const Vector3 t[3] = {grid[static_cast<size_t>(f.a)], grid[static_cast<size_t>(f.b)],
                              grid[static_cast<size_t>(f.c)]};
        Vector3 nrm = Vector3::Cross(t[1] - t[0], t[2] - t[0]).normalized();
        if (nrm.y < 0) nrm = -nrm;
        return colorAt((t[0] + t[1] + t[2]) / 3.0f, nrm);
    };
    struct Square {
        int i, j, size;
        size_t first, count;  // its facets
    };
    std::vector<Facet> facets;
    std::vector<Square> squares;
    facets.reserve(static_cast<size_t>(cells) * static_cast<size_t>(cells) * 2);
    auto square = [&](int i, int j, int size) {
        const int l = levelOf(i, j);
        const size_t first = facets.size();
        // Each side, going round, with the neighbour beyond it.
        const bool split[4] = {levelOf(i, j - 1) < l, levelOf(i + size, j) < l, levelOf(i, j + size) < l,
                               levelOf(i - 1, j) < l};
        if (!(split[0] || split[1] || split[2] || split[3])) {
            Facet two[2];
            halves(i, j, size, two);
            facets.insert(facets.end(), two, two + 2);
        } else {
            const int h = size / 2, M = at(i + h, j + h);
            const int corner[5] = {at(i, j), at(i + size, j), at(i + size, j + size), at(i, j + size), at(i, j)};
            const int middle[4] = {at(i + h, j), at(i + size, j + h), at(i + h, j + size), at(i, j + h)};
            for (int s = 0; s < 4; ++s) {
                if (split[s]) {
                    facets.push_back({corner[s], middle[s], M});
                    facets.push_back({middle[s], corner[s + 1], M});
                } else {
                    facets.push_back({corner[s], corner[s + 1], M});
                }
            }
        }
        squares.push_back({i, j, size, first, facets.size() - first});
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int size = 1 << levelOf(i, j);
            if (i % size == 0 && j % size == 0) square(i, j, size);
        }
    // The colours of the fine facets (most of the mesh's making), side by side.
    std::vector<Color> fineColors(static_cast<size_t>(cells) * static_cast<size_t>(cells) * 2);
    ShareRows(cells, [&](int firstRow, int rowStep) {
        for (int j = firstRow; j < cells; j += rowStep)
            for (int i = 0; i < cells; ++i) {
                Facet two[2];
                halves(i, j, 1, two);
                const size_t k = (static_cast<size_t>(j) * static_cast<size_t>(cells) + static_cast<size_t>(i)) * 2;
                fineColors[k] = colorOf(two[0]);
                fineColors[k + 1] = colorOf(two[1]);
            }
    });
    // A coarse facet takes the mean of the fine ones it covers (each goes to the first that
    // holds its middle), so the land seen from afar keeps its tone and its worn patches
    // fade with distance instead of growing.
    auto holds = [&](const Facet& f, Vector3 p) {
        const Vector3 v[3] = {grid[static_cast<size_t>(f.a)], grid[static_cast<size_t>(f.b)],
                              grid[static_cast<size_t>(f.c)]};
        for (int e = 0; e < 3; ++e) {
            const Vector3 &q = v[e], &r = v[(e + 1) % 3];
            if ((r.x - q.x) * (p.z - q.z) - (r.z - q.z) * (p.x - q.x) < -1e-3f) return false;
        }
        return true;
    };
    std::vector<Color> colors(facets.size());
    std::vector<Color> sums;  // the colours added up, and how many in alpha
    for (const Square& sq : squares) {
        if (sq.size == 1) {
            const size_t k = (static_cast<size_t>(sq.j) * static_cast<size_t>(cells) + static_cast<size_t>(sq.i)) * 2;
            colors[sq.first] = fineColors[k];
            colors[sq.first + 1] = fineColors[k + 1];
            continue;
        }
        sums.assign(sq.count, Color::clear());
        for (int y = sq.j; y < sq.j + sq.size; ++y)
            for (int x = sq.i; x < sq.i + sq.size; ++x) {
                Facet two[2];
                halves(x, y, 1, two);
                for (int t = 0; t < 2; ++t) {
                    const Vector3 mid = (grid[static_cast<size_t>(two[t].a)] + grid[static_cast<size_t>(two[t].b)] +
                                         grid[static_cast<size_t>(two[t].c)]) /
                                        3.0f;
                    for (size_t f = 0; f < sq.count; ++f)
                        if (holds(facets[sq.first + f], mid)) {
                            const Color c = fineColors[(static_cast<size_t>(y) * static_cast<size_t>(cells) +
                                                        static_cast<size_t>(x)) * 2 + static_cast<size_t>(t)];
                            sums[f] = sums[f] + Color{c.r, c.g, c.b, 1.0f};
                            break;
                        }
                }
            }
        for (size_t f = 0; f < sq.count; ++f) {
            const Color& m = sums[f];
            colors[sq.first + f] = m.a > 0 ? Color{m.r / m.a, m.g / m.a, m.b / m.a, 1.0f} : colorOf(facets[sq.first + f]);
        }
    }
    for (size_t k = 0; k < facets.size(); ++k)
        b.Triangle(grid[static_cast<size_t>(facets[k].a)], grid[static_cast<size_t>(facets[k].b)],
                   grid[static_cast<size_t>(facets[k].c)], colors[k], {0, 1, 0});
    return b.Build(std::string("Terrain/") + g.name);
}

}  // namespace ws::art
