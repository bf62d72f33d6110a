// One bird: flies from where the spawner made it to a middle waypoint and on to the exit,
// where it asks for a replacement and goes. From level 12 on (with the level's switch) it
// may turn out red, the bird not to shoot. A kill bursts feathers, drops it under gravity
// with its death clip, asks for one replacement and switches it off five seconds later.
// In the tutorial level birds stay where they were made and a kill is not replaced.
#pragma once

#include <memory>

#include "game/common/Kept.h"
#include "platform/animation.h"
#include "platform/component.h"
#include "platform/gameobject.h"

namespace ws {
class Rigidbody;
}  // namespace ws

class BirdsMoving : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<BirdsMoving>& t);

    // Flight stages of `counter`.
    static constexpr int kToMiddle = 0, kToExit = 1, kDead = 2, kParked = 5;
    // A drawn `randomColor` above this makes a red bird.
    static constexpr int kRedAbove = 70;

    ws::Ref<ws::GameObject> point1;  // the middle waypoint
    ws::Ref<ws::GameObject> point2;  // the exit
    int counter = 0;
    int speedBird = 0;  // units per second
    ws::Ref<ws::GameObject> FeatherEffect;
    bool oneTime = true;  // the dead bird has not yet asked for its replacement
    bool die = false;
    std::shared_ptr<ws::AnimationClip> dieAnimation;
    ws::Ref<ws::Animation> anim;
    ws::Ref<ws::GameObject> colorBird;  // the body mesh that turns red
    bool oneTime3 = false;              // the kill was reported to the tutorial
    int randomColor = 0;

    bool isRed() const { return randomColor > kRedAbove; }

    void DieBird();
    void ObjectDisable();
    void AssignPoints(ws::GameObject* point1Send, ws::GameObject* point2Send);

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const ws::Collision& collision) override;

private:
    // One step towards the target; true once the bird is within arrival distance of it.
    bool FlyTowards(ws::GameObject* target);
    void PlayDead();

    KeptPosition goal_;          // where the waypoint flown to stands
    ws::Ref<ws::Rigidbody> body_;  // the bird's own body, once found
};
