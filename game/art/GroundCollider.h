// A hunting ground's land as physics meets it: fills the TerrainCollider on its object with the
// corners of the drawn terrain mesh, split into the same facets, so that a ray, a falling
// bird or the hunter's feet stop exactly on the ground that is drawn. A height field is made
// in a moment, where a tree over the mesh's triangles took much of the level's start.
// It moves its object to the field's corner, so it goes on an object of its own.
#pragma once

#include <string>

#include "platform/component.h"

namespace ws::art {

class GroundCollider final : public Component {
public:
    static void Reflect(TypeBuilder<GroundCollider>& t);

    std::string ground = "Meadow";  // the ground's name, as "Terrain/<name>" draws it
    int cells = 128;                // squares a side, as the drawn mesh has

    void Awake() override;
};

}  // namespace ws::art
