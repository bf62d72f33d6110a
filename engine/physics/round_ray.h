// Inside the physics module: a ray against a sphere, a capsule or a box, worked out exactly.
#pragma once

#include "engine/physics/world_state.h"

namespace ws::detail {

// Where the segment from→to first meets the sphere's surface: `fraction` of the way along,
// with the outward unit `normal` there. False for a segment that starts inside the sphere
// or on it (Bullet's casts report no hit then either), or that passes it by. Bullet meets a
// sphere by convex cast, which stops within a hundredth of a unit of the surface; this is
// the surface itself.
bool SphereRayHit(const btVector3& from, const btVector3& to, const btVector3& centre,
                  btScalar radius, btScalar& fraction, btVector3& normal);

// The same for a capsule: the points within `radius` of the segment from `ends[0]` to
// `ends[1]` (Bullet's capsule: its whole radius is its margin).
bool CapsuleRayHit(const btVector3& from, const btVector3& to, const btVector3 ends[2],
                   btScalar radius, btScalar& fraction, btVector3& normal);

// The same for a box of outer half extents `half` at `pose` (Bullet keeps a box's margin
// inside those), with the normal of the face met, in world space.
bool BoxRayHit(const btVector3& from, const btVector3& to, const btTransform& pose,
               const btVector3& half, btScalar& fraction, btVector3& normal);

}  // namespace ws::detail
