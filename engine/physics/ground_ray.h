// Inside the physics module: a ray's walk over a height field's cells, without Bullet's
// virtual calls per corner and per triangle.
#pragma once

#include "engine/physics/world_state.h"

namespace ws::detail {

// Bullet's ray test of one height-field object (`btCollisionWorld::rayTestSingle` with
// untransformed ray ends), walked here: the same cells in the same order, the same two
// triangles per cell and the same hit rule, so `cb` hears the same hits with the same
// figures. Returns false, having done nothing, for a field it cannot walk (another shape,
// another height type or up axis, or flags that ask for Bullet's plain walk).
bool WalkHeightField(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& cb);

}  // namespace ws::detail
