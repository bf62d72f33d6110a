// The meadow's ground: one height function that the terrain mesh, the scenery placement and
// a terrain collider all share, so what is drawn is what birds fall onto and the dog runs on.
// The hunter's stand is at the origin, on flat ground at height 0; the land rolls gently
// around it and rises towards the edges; a pond lies to the front left.
#pragma once

#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/renderer.h"

namespace ws::art {

inline constexpr float kMeadowSize = 400.0f;       // the square of ground, metres, centred on the stand
inline constexpr Vector3 kPondCenter{-24.0f, 0.0f, 32.0f};
inline constexpr float kPondRadius = 10.0f;
inline constexpr float kWaterLevel = -0.35f;

// Ground height (metres) at a world point. Defined everywhere; outside the meadow's square
// it keeps rising like the edge.
float MeadowHeight(float x, float z);
// The ground's upward normal there.
Vector3 MeadowNormal(float x, float z);

// The ground mesh: `cells` x `cells` faceted squares over the meadow, coloured grass, dirt,
// rock on the steep parts and mud by the pond. Each square splits along the diagonal from
// its corner (i, j) to (i+1, j+1) where i + j is even, across the other way where it is odd.
std::shared_ptr<Mesh> MakeMeadowTerrain(int cells = 128);
// The heights of that mesh's corners: (cells + 1) a row, rows along z from the meadow's
// corner at (-kMeadowSize / 2, -kMeadowSize / 2), `cells` clamped as the mesh clamps it.
std::vector<float> MeadowCornerHeights(int cells = 128);

}  // namespace ws::art
