// The hunting grounds' land: one height function per ground that the terrain mesh, the
// scenery placement and the terrain collider all share, so what is drawn is what birds fall
// onto and the dog runs on. Every ground has the hunter's stand at the origin, on flat
// ground at height 0; around it the land of that ground (rolling meadow, flat marsh with
// pools, wooded hills, snowy mountains, canyon mesas) rises towards the edges.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/renderer.h"

namespace ws::art {

inline constexpr float kMeadowSize = 400.0f;  // the square of ground, metres, centred on the stand

// A hollow of water (or ice) on a ground.
struct Pool {
    Vector3 center;
    float radius = 0;
};

// What sets one ground apart: its shape, its water, its colours and its growth.
struct GroundLook {
    const char* name;  // "Meadow", "Wetland", "Autumn", "Highland", "Canyon"
    float roll;        // the rolling of the near land (1: the meadow's)
    float rimHeight;   // how high the bowl of land around rises
    float rimRough;    // how rough that rim is
    float mesas;       // flat-topped buttes with cliffs on the rim (metres high)
    float waterLevel;
    int pools;  // how many of `pool` hold water
    Pool pool[3];
    bool frozen;  // the pools are ice
    Color grass, grassDry, grassDeep, worn, rock, shore;
    float rockSlope;                      // how steep before bare rock shows
    Color hillsNear, hillsFar, hillsTop;  // hillsTop: above 60% of the height (snow, rock)
    float hillsHeight;                    // 1: the meadow's far hills
    Color grassBlade, grassTip;
    float grassHeight;  // tallest blade, metres
    float grassThin;    // 0 every tuft kept .. 1 none (snow, sand)
};

// The ground of that name, or null. "Meadow" is the first.
const GroundLook* FindGround(std::string_view name);
const GroundLook& MeadowLook();
// Every ground, the meadow first.
const GroundLook* const* AllGrounds(int* count);

// Ground height (metres) at a world point. Defined everywhere; outside the ground's square
// it keeps rising like the edge.
float GroundHeight(const GroundLook& g, float x, float z);
Vector3 GroundNormal(const GroundLook& g, float x, float z);
// The pool whose water covers that point, or null.
const Pool* PoolAt(const GroundLook& g, float x, float z, float margin = 1.15f);

// How near the stand the drawn terrain keeps every square of the collider's: beyond, where
// the land is smooth enough, its squares are two cells to a side, and four beyond twice that
// (the land there is seen from afar).
inline constexpr float kTerrainFineRadius = 64.0f;
// Every square as fine as the collider's, however far.
inline constexpr float kTerrainAllFine = 1e30f;

// The ground mesh: `cells` x `cells` faceted squares over the ground's square. Each square
// splits along the diagonal from its corner (i, j) to (i+1, j+1) where i + j is even, across
// the other way where it is odd. Squares wholly beyond `fineRadius` of the stand are drawn
// coarser where that moves the land by no more than a couple of pixels seen from the stand
// (see kTerrainFineRadius), their corners still the ground's own, and fanned out
// from their middle where they meet finer ones, so that no crack opens (a number of cells
// that is not a multiple of four keeps every square fine).
std::shared_ptr<Mesh> MakeGroundTerrain(const GroundLook& g, int cells = 128,
                                        float fineRadius = kTerrainFineRadius);
// The heights of that mesh's corners: (cells + 1) a row, rows along z from the square's
// corner at (-kMeadowSize / 2, -kMeadowSize / 2), `cells` clamped as the mesh clamps it.
// Worked out once a run for each ground and size (the collider and the mesh share them).
std::vector<float> GroundCornerHeights(const GroundLook& g, int cells = 128);

// The meadow, as the rest of the game has long known it.
inline constexpr Vector3 kPondCenter{-24.0f, 0.0f, 32.0f};
inline constexpr float kPondRadius = 10.0f;
inline constexpr float kWaterLevel = -0.35f;
inline float MeadowHeight(float x, float z) { return GroundHeight(MeadowLook(), x, z); }
inline Vector3 MeadowNormal(float x, float z) { return GroundNormal(MeadowLook(), x, z); }
inline std::shared_ptr<Mesh> MakeMeadowTerrain(int cells = 128, float fineRadius = kTerrainFineRadius) {
    return MakeGroundTerrain(MeadowLook(), cells, fineRadius);
}
inline std::vector<float> MeadowCornerHeights(int cells = 128) {
    return GroundCornerHeights(MeadowLook(), cells);
}

}  // namespace ws::art
