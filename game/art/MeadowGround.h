// Keeps an object standing on the meadow: after the frame's moves it puts the object on the
// ground under it, tilted with the slope, or swimming in the pond with its back at the
// water line. For the dog, which runs in straight lines over the rolling land.
#pragma once

#include "platform/component.h"

namespace ws::art {

class MeadowGround final : public Component {
public:
    static void Reflect(TypeBuilder<MeadowGround>& t);

    float swimDepth = 0.45f;  // how far below the water line the object floats

    void Start() override;
    void LateUpdate() override;
};

}  // namespace ws::art
