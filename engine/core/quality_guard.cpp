/*
 * Averages the frame times it is given over a window and lowers the quality one level, switching
 * itself off, when the mean exceeds the budget.
 */
#include "engine/core/quality_guard.h"

#include <cstdio>

namespace ws {

void QualityGuard::Frame(Engine& engine, double seconds) {
    if (!active_) return;
    if (seconds >= settings_.hitchSeconds || seconds < 0) return;
    sum_ += seconds;
    ++frames_;
    // The window fills with counted frame time, so left-out frames do not advance it: 3 s of 25 ms
    // frames takes about 120.
    if (sum_ < settings_.windowSeconds) return;
    const double mean = sum_ / frames_;
    sum_ = 0;
    frames_ = 0;
    if (mean <= settings_.budgetSeconds || engine.qualityLevel <= 0) return;
    const int from = engine.qualityLevel;
    // Set directly, not through the menu's setting: it is not saved as the player's choice.
    engine.qualityLevel = from - 1;
    active_ = false;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Frames took %.1f ms on average over %.0f s, more than the %.1f ms budget: "
                  "graphics quality lowered from %d to %d",
                  mean * 1000.0, settings_.windowSeconds, settings_.budgetSeconds * 1000.0, from,
                  from - 1);
    engine.log().Write("info", line);
}

}  // namespace ws
