// The path of a fast projectile between two frames. At a hundred units a second a small
// arrow or rocket moves further in one physics step than a bird is wide, so besides its
// contacts the projectile checks the segment it flew each frame for what it passed through.
// The player, the weapons and other projectiles are never in the way.
#pragma once

#include "platform/math.h"
#include "platform/physics.h"

class ProjectilePath {
public:
    // Where the projectile is now; the next segment starts here.
    void Begin(ws::Vector3 at) {
        last_ = at;
        begun_ = true;
    }
    // True, with the hit, when the segment from the last position to `now` crosses a
    // collider; the next segment starts at `now` either way.
    bool Crossed(ws::Vector3 now, ws::RaycastHit& hit);
    // The layers a projectile can hit.
    static ws::LayerMask Mask();

private:
    ws::Vector3 last_;
    bool begun_ = false;
};
