// Mathf::PerlinNoise against a plain reference written the long way (a branch per
// gradient): the terrain and the lights are built from these values, so every point must
// match to the bit, not merely be close.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/noise_permutation.h"
#include "platform/math.h"

namespace {

int RefP(int i) { return ws::detail::kNoisePermutation[i & 255]; }
float RefFade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float RefGrad(int h, float x, float y) {
    switch (h & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
float RefLerp(float a, float b, float t) { return a + (b - a) * t; }
float RefNoise(float x, float y) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float xf = x - static_cast<float>(xi), yf = y - static_cast<float>(yi);
    float u = RefFade(xf), v = RefFade(yf);
    int aa = RefP(RefP(xi) + yi), ab = RefP(RefP(xi) + yi + 1), ba = RefP(RefP(xi + 1) + yi),
        bb = RefP(RefP(xi + 1) + yi + 1);
    float x1 = RefLerp(RefGrad(aa, xf, yf), RefGrad(ba, xf - 1, yf), u);
    float x2 = RefLerp(RefGrad(ab, xf, yf - 1), RefGrad(bb, xf - 1, yf - 1), u);
    float n = (RefLerp(x1, x2, v) + 1.0f) * 0.5f;
    return n < 0.0f ? 0.0f : n > 1.0f ? 1.0f : n;
}

}  // namespace

TEST(PerlinNoise, MatchesTheReferenceToTheBitEverywhere) {
    std::vector<std::pair<float, float>> points;
    // Lattice points and their neighbours, where the fractions are 0 or nearly 1 and the
    // corner gradients decide alone; negative cells, where the floor matters.
    for (int i = -300; i <= 300; ++i)
        for (float d : {0.0f, 1e-6f, -1e-6f, 0.5f, 0.999999f})
            for (int j : {-257, -1, 0, 1, 7, 256}) {
                points.emplace_back(static_cast<float>(i) + d, static_cast<float>(j) + d);
                points.emplace_back(static_cast<float>(j) - d, static_cast<float>(i) + d);
            }
    // Exact zeros of either sign, and the coordinates the grounds and lights ask for: large
    // world positions scaled down, and times scaled up.
    for (float a : {0.0f, -0.0f})
        for (float b : {0.0f, -0.0f, 0.25f, -0.25f}) points.emplace_back(a, b);
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 200000; ++i) {
        const float scale = i % 4 == 0 ? 8.0f : i % 4 == 1 ? 300.0f : i % 4 == 2 ? 4000.0f : 1e6f;
        points.emplace_back((next() * 2 - 1) * scale, (next() * 2 - 1) * scale);
    }

    size_t mismatches = 0;
    for (auto [x, y] : points) {
        const float got = ws::Mathf::PerlinNoise(x, y), want = RefNoise(x, y);
        if (std::bit_cast<uint32_t>(got) != std::bit_cast<uint32_t>(want) && ++mismatches <= 5)
            ADD_FAILURE() << "noise(" << x << ", " << y << ") = " << got << ", want " << want;
        // The answer lies in 0..1 and is no NaN for any finite point.
        if (!(got >= 0.0f && got <= 1.0f)) ADD_FAILURE() << "noise(" << x << ", " << y << ")";
    }
    EXPECT_EQ(mismatches, 0u) << "of " << points.size() << " points";
}
