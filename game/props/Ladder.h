// A ladder. While the player is in its trigger it tells the player's movement where the
// ladder is: the climbing direction (bottom to top), the point on the ladder at the body's
// height, which way to face and the ladder's turn. Leaving the trigger lets go of it. The
// movement does the climbing.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/physics.h"

class Ladder : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<Ladder>& t);

    ws::Ref<ws::Transform> ladderTop, ladderBottom;
    ws::Vector3 direction;  // bottom to top, normalised
    ws::Quaternion myrotation;
    ws::Vector3 wantedLadderposition;
    float ControllerY = 0;  // the body's height last seen

    void Start() override;
    void OnTriggerStay(ws::Collider* other) override;
    void OnTriggerExit(ws::Collider* other) override;

    // The point of the ladder's line at height y, held between its ends.
    ws::Vector3 PointAtHeight(float y) const;
};
