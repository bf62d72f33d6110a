// A camera: what the renderer draws the world (or, for the weapon camera, the gun) from.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace ws {

class Camera final : public Component {
public:
    static void Reflect(TypeBuilder<Camera>& t);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;           // higher draws later (on top)
    bool clearDepthOnly = false;  // draw over the cameras before, clearing only depth
    LayerMask cullingMask{};
    Color backgroundColor{0.5f, 0.7f, 0.9f, 1.0f};
    // The part of the screen drawn into, as fractions: left, bottom, width, height.
    Vector4 rect{0, 0, 1, 1};

    // The enabled camera on an active object tagged "MainCamera" (the first enabled, if
    // there are several).
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ws
