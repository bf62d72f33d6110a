// A bird or the dog reached by something other than a bullet (an arrow or bolt, a slug, a
// pulse, an explosion) counts as a shot of the player's gun: the bird is scored by the shot
// resolution exactly as a bullet would score it, a shot dog ends the level. Both are
// retagged "Unknown", so whatever reaches them next (the explosion after the rocket that
// hit) scores nothing.
#pragma once

namespace ws {
class GameObject;
class Collider;
}  // namespace ws

namespace huntreach {
// `hitObject` is the body's object, `colliderObject` the collider's own.
void Reach(ws::GameObject* hitObject, ws::GameObject* colliderObject);
// The same for a collider found by an overlap.
void Reach(ws::Collider* collider);
}  // namespace huntreach
