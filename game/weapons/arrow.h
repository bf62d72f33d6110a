// A flying arrow (or crossbow bolt, or slug): its body is pushed forward every frame and
// falls under its weight; on the first thing it meets it sticks there, passes its push on
// and sends "Damage" to what it hit. A bolt that `scoresBirds` also scores a bird or the dog
// it reaches as a shot would; the bow's own arrows leave that to the bow, which resolves its
// shot the moment it is loosed.
#pragma once

#include "game/common/ProjectilePath.h"
#include "platform/component.h"
#include "platform/math.h"

class arrow : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<arrow>& t);

    static constexpr float kPush = 100;  // handed to the body it sticks in

    float speed = 100;
    float damage = 50;
    bool scoresBirds = false;
    bool stuck = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const ws::Collision& c) override;

private:
    ProjectilePath path_;
    void Stick(ws::GameObject* hitObject, ws::Rigidbody* body, ws::GameObject* colliderObject,
               ws::Vector3 point);
};
