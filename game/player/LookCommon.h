// What the two look components share: the Escape toggle of the cursor and whether the
// player is aiming.
#pragma once

namespace LookCommon {

// In a level: frees and shows the cursor while one of its panels has the pointer (`stop`
// says so), else locks it. Without a level controller: flips `stop` while Escape is held,
// then confines and shows the cursor while it is set, or locks it.
void UpdateCursor(bool& stop);
// "Aim" held, as a button or a trigger past 0.1.
bool Aiming();

}  // namespace LookCommon
