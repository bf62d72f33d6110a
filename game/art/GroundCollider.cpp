/*
 * Turns the named ground's corner heights into a square height field on the neighbouring
 * TerrainCollider. Awake rescales the heights to 0..1, carries their real span in the field's
 * size, and places the object so the field is centred on the origin in x and z.
 */
#include "game/art/GroundCollider.h"

#include <algorithm>
#include <cmath>

#include "game/art/terrain.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace ws::art {

void GroundCollider::Reflect(TypeBuilder<GroundCollider>& t) {
    t.field("ground", &GroundCollider::ground).field("cells", &GroundCollider::cells);
}

void GroundCollider::Awake() {
    auto* field = GetComponent<TerrainCollider>();
    if (!field) {
        Log::Error("GroundCollider on " + gameObject()->name() +
                   " needs a TerrainCollider beside it");
        return;
    }
    const GroundLook* look = FindGround(ground);
    if (!look) {
        Log::Error("GroundCollider on " + gameObject()->name() + ": there is no ground \"" +
                   ground + "\"");
        return;
    }
    std::vector<float> heights = GroundCornerHeights(*look, cells);
    // Samples a side, from the square grid's total: 16641 heights give 129.
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(heights.size()))));
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    // Copied out before the loop overwrites what lo and hi point to; the minimum range avoids
    // dividing by zero on flat land.
    const float bottom = *lo, range = std::max(*hi - *lo, 1e-3f);
    for (float& h : heights) h = (h - bottom) / range;
    field->samplesX = field->samplesZ = n;
    field->heights = std::move(heights);
    field->size = {kMeadowSize, range, kMeadowSize};
    field->alternateDiagonals = true;
    transform()->SetPosition({-kMeadowSize * 0.5f, bottom, -kMeadowSize * 0.5f});
    field->Refresh();
}

}  // namespace ws::art
