// Large meshes (the terrain, grass tiles) are split into clusters: their triangles regrouped
// by where they lie on the ground plane, so that a draw can leave out the parts outside the
// view or the sun's shadow square instead of sending every triangle through the rasteriser.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/render_math.h"

namespace ws::render {

struct Cluster {
    int firstIndex = 0, indexCount = 0;
    Vector3 boundsMin{}, boundsMax{};  // of the cluster's own vertices, in mesh space
};

// Meshes with fewer triangles are drawn whole.
inline constexpr int kClusterMinTriangles = 2048;

// Reorders the triangles of `indices` (every index below vertices.size()) cell by cell of
// a grid over the mesh's extent in x and z, and returns the cells that hold triangles, in
// index order. The triangles are the same ones, each once, with its winding kept. Empty
// for meshes below kClusterMinTriangles.
std::vector<Cluster> BuildClusters(const std::vector<Vector3>& vertices, std::vector<uint32_t>& indices);

// Index ranges [first, first + count) of the clusters whose boxes, placed by `model`, meet
// the frustum; neighbouring clusters are joined into one range.
struct IndexRange {
    int first, count;
};
void VisibleRanges(const std::vector<Cluster>& clusters, const Matrix4x4& model, const Frustum& frustum,
                   std::vector<IndexRange>& out);

}  // namespace ws::render
