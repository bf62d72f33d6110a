// The game's clocks. Scaled time follows the global time scale; unscaled and real time do
// not. Headless runs step a fixed unscaled amount per frame, so "real" time is simulated.
#pragma once

#include <cstdint>

namespace ws::Time {
float deltaTime();            // this frame's step, capped at 1/3 s, times timeScale
float smoothDeltaTime();      // deltaTime smoothed over recent frames
float unscaledDeltaTime();    // this frame's step, capped, unscaled
float fixedDeltaTime();       // the physics step (0.02 scaled seconds)
float time();                 // scaled seconds since start, at the start of this frame
float timeSinceLevelLoad();   // scaled seconds since the active scene was loaded
float unscaledTime();         // unscaled seconds since start, at the start of this frame
float realtimeSinceStartup(); // real (or, headless, simulated) seconds, at this moment
float timeScale();
void SetTimeScale(float scale);
int64_t frameCount();
}  // namespace ws::Time
