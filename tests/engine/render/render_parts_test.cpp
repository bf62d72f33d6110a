// The renderer's CPU-side parts: splitting large meshes into clusters and choosing the ones
// in view, and the clouds' noise picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "engine/render/clusters.h"
#include "engine/render/scene_renderer.h"

namespace ws::render {
namespace {

// A flat grid of `n` x `n` squares, two triangles each, over [-size/2, size/2] in x and z.
void Grid(int n, float size, std::vector<Vector3>& v, std::vector<uint32_t>& idx) {
    // Makes (n + 1) x (n + 1) vertices, row by row, shared by neighbouring squares: n = 32 gives
    // 1089 vertices for 2048 triangles. Heights cycle through 0, 0.1 and 0.2 along x, so the boxes
    // around the triangles are not flat.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            v.push_back({size * (static_cast<float>(x) / static_cast<float>(n) - 0.5f), 0.1f * static_cast<float>(x % 3),
                         size * (static_cast<float>(z) / static_cast<float>(n) - 0.5f)});
    // Must match the order the vertices were pushed in: x runs fastest, with n + 1 vertices to a
    // row.
    auto at = [n](int x, int z) { return static_cast<uint32_t>(z * (n + 1) + x); };
    // Both triangles share the diagonal from (x, z) to (x + 1, z + 1) and wind the same way.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
}

using Tri = std::array<uint32_t, 3>;
// A multiset ignores the order of triangles but counts repeats, so a lost or doubled one shows.
// Within a triple the order counts: a flipped triangle differs, and so does one that merely starts
// at another corner.
std::multiset<Tri> Triangles(const std::vector<uint32_t>& idx) {
    std::multiset<Tri> out;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) out.insert({idx[i], idx[i + 1], idx[i + 2]});
    return out;
}

TEST(Clusters, KeepEveryTriangleOnceWithItsWindingInsideItsClustersBounds) {
    struct Case {
        int grid;
        bool clustered;
    } cases[] = {{31, false}, {32, true}, {100, true}};  // 1922, 2048 and 20000 triangles
    // Grids of 31 and 32 sit on either side of the size at which a mesh starts to be split.
    for (const Case& k : cases) {
        std::vector<Vector3> v;
        std::vector<uint32_t> idx;
        Grid(k.grid, 80.0f, v, idx);
        // BuildClusters reorders idx in place, so the original order is copied first.
        const std::vector<uint32_t> before = idx;
        const std::vector<Cluster> clusters = BuildClusters(v, idx);
        EXPECT_EQ(Triangles(idx), Triangles(before)) << "grid " << k.grid;
        if (!k.clustered) {
            EXPECT_TRUE(clusters.empty()) << "grid " << k.grid;
            EXPECT_EQ(idx, before) << "a small mesh keeps its order";
            continue;
        }
        ASSERT_GT(clusters.size(), 3u) << "grid " << k.grid;
        // Where the next cluster has to begin. Starting at 0 and ending at idx.size(), 60000 for
        // the grid of 100, it proves that the clusters cover the indices without gap or overlap.
        int next = 0;
        for (const Cluster& c : clusters) {
            EXPECT_EQ(c.firstIndex, next) << "clusters follow each other through the indices";
            next = c.firstIndex + c.indexCount;
            for (int i = c.firstIndex; i < next; ++i) {
                const Vector3& p = v[idx[static_cast<size_t>(i)]];
                for (int a = 0; a < 3; ++a) {
                    EXPECT_GE(p[a], c.boundsMin[a]);
                    EXPECT_LE(p[a], c.boundsMax[a]);
                }
            }
        }
        EXPECT_EQ(next, static_cast<int>(idx.size()));
    }
}

// Culling must never leave out a triangle that reaches into the view: every triangle whose
// own box meets the frustum lies in one of the ranges drawn.
TEST(Clusters, VisibleRangesHoldEveryTriangleThatMeetsTheView) {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    Grid(96, 120.0f, v, idx);
    const std::vector<Cluster> clusters = BuildClusters(v, idx);
    ASSERT_FALSE(clusters.empty());
    // The third view also moves, turns and unevenly scales the mesh, so cluster bounds, which are
    // in mesh space, have to go through the model matrix before they are tested against the
    // frustum.
    struct View {
        Vector3 eye, euler;
        Matrix4x4 model;
    } views[] = {
        {{0, 1.7f, 0}, {5, 0, 0}, Matrix4x4{}},                                       // standing in the middle
        {{0, 30, -80}, {30, 20, 0}, Matrix4x4{}},                                     // from outside, above
        {{10, 1, 10}, {0, 135, 0}, Matrix4x4::TRS({20, -1, 5}, Quaternion::Euler(0, 30, 0), {1.5f, 1, 0.5f})},
        {{0, 5, 0}, {-89, 0, 0}, Matrix4x4{}},                                        // looking straight up
    };
    // Reused for every view, so VisibleRanges has to replace what the last view left; stale ranges
    // would fail the empty check below.
    std::vector<IndexRange> ranges;
    for (const View& view : views) {
        const Matrix4x4 vp = Perspective(65, 16.0f / 9.0f, 0.1f, 400) * ViewFromPose(view.eye, Quaternion::Euler(view.euler.x, view.euler.y, view.euler.z));
        const Frustum fr(vp);
        VisibleRanges(clusters, view.model, fr, ranges);
        int drawn = 0;
        // The strict comparison asks for ranges in rising order with a gap between them: {0, 300}
        // followed by {300, 60} fails, as 300 < 300 is false. Writing i + 1 < size() keeps an
        // empty list from wrapping below zero.
        for (size_t i = 0; i + 1 < ranges.size(); ++i)
            EXPECT_LT(ranges[i].first + ranges[i].count, ranges[i + 1].first) << "touching ranges are joined";
        for (const IndexRange& r : ranges) drawn += r.count;
        int inView = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            // The triangle's own box in mesh space, grown from its first corner by the other two.
            Vector3 lo = v[idx[t]], hi = lo;
            for (size_t k = 1; k < 3; ++k)
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], v[idx[t + k]][a]);
                    hi[a] = std::max(hi[a], v[idx[t + k]][a]);
                }
            // The check runs one way only: a triangle outside the view may still be drawn along
            // with its cluster, but one whose box meets the frustum may not be missing.
            if (!fr.Intersects(TransformBox(view.model, lo, hi))) continue;
            ++inView;
            // Ranges count indices, not triangles, so t is compared as it is and divided by 3 only
            // for the message.
            const int at = static_cast<int>(t);
            EXPECT_TRUE(std::any_of(ranges.begin(), ranges.end(),
                                    [&](const IndexRange& r) { return at >= r.first && at < r.first + r.count; }))
                << "triangle " << t / 3 << " in view from " << view.eye.x << "," << view.eye.y << "," << view.eye.z;
        }
        EXPECT_LE(drawn, static_cast<int>(idx.size()));
        if (inView == 0) {
            EXPECT_TRUE(ranges.empty()) << "nothing in view, nothing drawn";
        }
    }
}

// The clouds' picture repeats across the sky: its opposite edges must meet without a seam,
// as smoothly as neighbouring texels inside it.
TEST(CloudNoise, WrapsAtEveryEdgeAsSmoothlyAsInside) {
    constexpr int kSize = 128;  // as the sky paints it
    const std::vector<uint8_t> rg = PaintCloudNoise(kSize);
    ASSERT_EQ(rg.size(), static_cast<size_t>(kSize * kSize * 2));
    // Two bytes to a texel, side by side: channel 1 of texel (1, 0) is byte 3.
    auto at = [&](int x, int y, int c) { return static_cast<int>(rg[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 2 + static_cast<size_t>(c)]); };
    int inside = 0, across = 0, lo = 255, hi = 0;
    for (int c = 0; c < 2; ++c)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                lo = std::min(lo, at(x, y, c)), hi = std::max(hi, at(x, y, c));
                // The modulo takes the last column back to the first, 127 to 0, as the repeating
                // picture does.
                const int dx = std::abs(at((x + 1) % kSize, y, c) - at(x, y, c));
                const int dy = std::abs(at(x, (y + 1) % kSize, c) - at(x, y, c));
                // Steps between neighbours within the picture go into inside, and those over the
                // wrapped edge into across. Each keeps its largest step over both channels and
                // both directions.
                if (x + 1 < kSize) inside = std::max(inside, dx);
                else across = std::max(across, dx);
                if (y + 1 < kSize) inside = std::max(inside, dy);
                else across = std::max(across, dy);
            }
    // The limit comes from the picture itself, so no fixed step size has to be kept in line with
    // the noise.
    EXPECT_LE(across, inside) << "a seam where the picture repeats";
    EXPECT_GT(hi - lo, 80) << "clouds need contrast to show";
}

}  // namespace
}  // namespace ws::render
