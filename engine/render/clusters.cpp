/*
 * Splits a mesh into groups of nearby triangles so that only the groups in view need drawing.
 * BuildClusters lays a square grid over x and z, reorders the index buffer so that each cell's
 * triangles are contiguous, and records a range and a box for each cell in use. VisibleRanges then
 * tests those boxes against the frustum and returns the index ranges to draw, which are valid only
 * for the reordered buffer.
 */
#include "engine/render/clusters.h"

#include <algorithm>
#include <cmath>

namespace ws::render {

std::vector<Cluster> BuildClusters(const std::vector<Vector3>& vertices, std::vector<uint32_t>& indices) {
    const size_t triangles = indices.size() / 3;
    // The indices stay in their old order here, and the empty result tells the caller that there
    // are no clusters.
    if (triangles < static_cast<size_t>(kClusterMinTriangles) || vertices.empty()) return {};
    Vector3 lo = vertices[indices[0]], hi = lo;
    for (uint32_t i : indices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], vertices[i][k]);
            hi[k] = std::max(hi[k], vertices[i][k]);
        }
    // About 64 triangles a cell on average: fine enough to cut away what lies behind the
    // viewer, coarse enough that a frame's draws stay few. The drawn terrain packs most of
    // its triangles near the stand, so its cells there hold several times that.
    const int grid = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(triangles) / 64.0)), 2, 16);
    // For 6400 triangles the grid is sqrt(6400 / 64) = 10 cells a side. A mesh with no extent
    // along an axis gets scale 0, which avoids a division by zero and puts everything in the first
    // cell.
    const float sx = hi.x > lo.x ? static_cast<float>(grid) / (hi.x - lo.x) : 0.0f;
    const float sz = hi.z > lo.z ? static_cast<float>(grid) / (hi.z - lo.z) : 0.0f;
    auto cellOf = [&](size_t t) {
        const Vector3 c = (vertices[indices[t * 3]] + vertices[indices[t * 3 + 1]] + vertices[indices[t * 3 + 2]]) *
                          (1.0f / 3.0f);
        // A centre on the far edge scales to exactly `grid`, one past the last cell, so it is
        // clamped back.
        const int x = std::clamp(static_cast<int>((c.x - lo.x) * sx), 0, grid - 1);
        const int z = std::clamp(static_cast<int>((c.z - lo.z) * sz), 0, grid - 1);
        return z * grid + x;
    };
    // Counting sort by cell, which keeps the triangles' order within a cell.
    std::vector<int> cell(triangles), start(static_cast<size_t>(grid * grid) + 1, 0);
    // Counts go one slot up so that the running sum gives each cell's first triangle: counts 2, 0,
    // 3 become starts 0, 2, 2, 5.
    for (size_t t = 0; t < triangles; ++t) ++start[static_cast<size_t>((cell[t] = cellOf(t))) + 1];
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<uint32_t> sorted(triangles * 3);
    // A copy is advanced while placing triangles, because `start` is needed unchanged for the
    // ranges below.
    std::vector<int> cursor(start.begin(), start.end() - 1);
    for (size_t t = 0; t < triangles; ++t) {
        const size_t to = static_cast<size_t>(cursor[static_cast<size_t>(cell[t])]++) * 3;
        std::copy_n(&indices[t * 3], 3, &sorted[to]);
    }
    indices.swap(sorted);

    std::vector<Cluster> out;
    for (size_t c = 0; c + 1 < start.size(); ++c) {
        if (start[c] == start[c + 1]) continue;
        Cluster k;
        k.firstIndex = start[c] * 3;
        k.indexCount = (start[c + 1] - start[c]) * 3;
        k.boundsMin = k.boundsMax = vertices[indices[static_cast<size_t>(k.firstIndex)]];
        // The box comes from the vertices, since triangles are sorted by centre and may reach
        // beyond their cell.
        for (int i = k.firstIndex; i < k.firstIndex + k.indexCount; ++i) {
            const Vector3& p = vertices[indices[static_cast<size_t>(i)]];
            for (int a = 0; a < 3; ++a) {
                k.boundsMin[a] = std::min(k.boundsMin[a], p[a]);
                k.boundsMax[a] = std::max(k.boundsMax[a], p[a]);
            }
        }
        out.push_back(k);
    }
    return out;
}

void VisibleRanges(const std::vector<Cluster>& clusters, const Matrix4x4& model, const Frustum& frustum,
                   std::vector<IndexRange>& out) {
    out.clear();
    for (const Cluster& c : clusters) {
        if (!frustum.Intersects(TransformBox(model, c.boundsMin, c.boundsMax))) continue;
        // Joins neighbours into one draw: {0, 300} followed by a cluster at 300 with 150 indices
        // becomes {0, 450}. This relies on the clusters being in index order, as BuildClusters
        // returns them.
        if (!out.empty() && out.back().first + out.back().count == c.firstIndex)
            out.back().count += c.indexCount;
        else
            out.push_back({c.firstIndex, c.indexCount});
    }
}

}  // namespace ws::render
