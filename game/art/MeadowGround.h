// Keeps an object standing on its hunting ground: after the frame's moves it puts the object
// on the ground under it, tilted with the slope, or swimming in a pool with its back at the
// water line (on a frozen pool it stands on the ice). For the dog, which runs in straight
// lines over the land, and for scenery placed by hand, set down once where the land is.
// `look` names the ground ("Meadow", "Wetland", ...).
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace ws::art {

struct GroundLook;

class MeadowGround final : public Component {
public:
    static void Reflect(TypeBuilder<MeadowGround>& t);

    float swimDepth = 0.45f;  // how far below the water line the object floats
    std::string look = "Meadow";
    bool tilt = true;   // lean with the slope (a dog); off: stay upright (a tree)
    bool once = false;  // set down when it starts, then stop looking (scenery placed by hand)

    void Start() override;
    void LateUpdate() override;

private:
    // The land under one spot: the same for as long as the object stands over that spot,
    // which an object at rest does frame after frame.
    struct Spot {
        bool known = false;
        uint64_t key = 0;  // the spot's x and z, bit for bit
        float height = 0;
        Vector3 up;
        bool pool = false;
    };
    const Spot& LandAt(float x, float z);

    const GroundLook* ground_ = nullptr;
    Spot spot_;
};

}  // namespace ws::art
