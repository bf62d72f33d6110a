/*
 * Builds the meadow's height field in Awake: corner heights are normalised to 0..1, with the
 * lowest height moved into the object's position and the span into the field's size.
 */
#include "game/art/MeadowCollider.h"

#include <algorithm>
#include <cmath>

#include "game/art/terrain.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace ws::art {

void MeadowCollider::Reflect(TypeBuilder<MeadowCollider>& t) {
    t.field("cells", &MeadowCollider::cells);
}

void MeadowCollider::Awake() {
    auto* field = GetComponent<TerrainCollider>();
    if (!field) {
        Log::Error("MeadowCollider on " + gameObject()->name() +
                   " needs a TerrainCollider beside it");
        return;
    }
    std::vector<float> heights = MeadowCornerHeights(cells);
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(heights.size()))));
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    const float bottom = *lo, range = std::max(*hi - *lo, 1e-3f);
    // With heights from -2 to 6, bottom is -2 and range 8, so a height of 2 is stored as 0.5.
    for (float& h : heights) h = (h - bottom) / range;
    field->samplesX = field->samplesZ = n;
    field->heights = std::move(heights);
    field->size = {kMeadowSize, range, kMeadowSize};
    field->alternateDiagonals = true;
    transform()->SetPosition({-kMeadowSize * 0.5f, bottom, -kMeadowSize * 0.5f});
    // Comes last, once the samples, size and position are all set.
    field->Refresh();
}

}  // namespace ws::art
