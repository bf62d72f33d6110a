#include "game/props/smoothLookAt.h"

#include "platform/camera.h"
#include "platform/time.h"
#include "platform/transform.h"

void smoothLookAt::Reflect(ws::TypeBuilder<smoothLookAt>& t) {
    t.field("target", &smoothLookAt::target)
        .field("damping", &smoothLookAt::damping)
        .field("maxTurn", &smoothLookAt::maxTurn);
}

void smoothLookAt::Start() {
    // A prefab cannot name the scene's player; the view it sees through stands in.
    if (!target)
        if (ws::Camera* cam = ws::Camera::main()) target = cam->transform();
}

void smoothLookAt::LateUpdate() {
    ws::Transform* to = target.get();
    if (!to) return;
    const ws::Vector3 look = to->position() - transform()->position();
    if (look.sqrMagnitude() < 1e-8f) return;
    ws::Quaternion wanted = ws::Quaternion::LookRotation(look);
    if (ws::Transform* parent = transform()->parent(); parent && maxTurn < 180) {
        // A target behind the body is looked after over the shoulder, as far as a neck goes.
        const ws::Quaternion facing = parent->rotation();
        wanted = ws::Quaternion::RotateTowards(facing, wanted, maxTurn);
    }
    transform()->SetRotation(ws::Quaternion::Slerp(transform()->rotation(), wanted,
                                                   ws::Time::deltaTime() * damping));
}
