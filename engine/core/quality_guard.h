// Keeps a window's game smooth on a slow machine: when the frames shown have been slower than
// the budget for a few seconds, the guard steps the graphics quality down one level, once,
// and says so in the log. The player's own choice always wins: a quality picked in the menu
// (before the run or during it) sends the guard aside for good. Long frames such as a
// scene's loading are not the steady cost of drawing and are left out.
#pragma once

#include "engine/core/engine.h"

namespace ws {

class QualityGuard {
public:
    struct Settings {
        double budgetSeconds = 1.0 / 50.0;  // slower on average than 50 frames a second...
        double windowSeconds = 3.0;         // ...over this long, and the quality steps down
        double hitchSeconds = 0.25;         // frames at least this long are left out
    };

    QualityGuard() = default;
    explicit QualityGuard(Settings s) : settings_(s) {}

    // One frame shown that took `seconds`; may lower `engine.qualityLevel`.
    void Frame(Engine& engine, double seconds);
    // The player chose the quality: the guard leaves it alone from now on.
    void StandAside() { active_ = false; }
    bool active() const { return active_; }

private:
    Settings settings_{};
    bool active_ = true;
    double sum_ = 0;
    int frames_ = 0;
};

}  // namespace ws
