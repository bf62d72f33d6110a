// Keeps an object turned to a camera (the main one unless told otherwise): the markers
// floating over pickups and the range's signs always show the viewer their face. With
// `lookOnlyOnce` it turns once, at start, and then keeps that facing.
#pragma once

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/gameobject.h"

class LookAtCamera : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<LookAtCamera>& t);

    ws::Ref<ws::Camera> lookAtCamera;
    bool lookOnlyOnce = false;

    void Start() override;
    void Update() override;

private:
    void Face();
};
