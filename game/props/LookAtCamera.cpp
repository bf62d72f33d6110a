/*
 * Turns the object towards a camera's position, either from Start or from each Update, as
 * lookOnlyOnce decides.
 */
#include "game/props/LookAtCamera.h"

#include "platform/transform.h"

void LookAtCamera::Reflect(ws::TypeBuilder<LookAtCamera>& t) {
    t.field("lookAtCamera", &LookAtCamera::lookAtCamera)
        .field("lookOnlyOnce", &LookAtCamera::lookOnlyOnce);
}

void LookAtCamera::Start() {
    if (!lookAtCamera) lookAtCamera = ws::Camera::main();
    if (lookOnlyOnce) Face();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnce) Face();
}

void LookAtCamera::Face() {
    ws::Camera* cam = lookAtCamera.get();
    // Without a camera the object keeps the rotation it has.
    if (!cam) return;
    transform()->LookAt(cam->transform()->position());
}
