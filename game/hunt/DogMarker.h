// A small marker on the play screen that shows where the dog is while the player cannot
// easily see it: over the dog once it is far off or hidden behind the ground, and at the
// edge of the screen, with an arrow pointing the way, while it is out of view on a fetch.
// An idle dog close to the player shows no marker.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"

namespace ws {
class CanvasGroup;
class RectTransform;
}  // namespace ws

class DogMarker : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<DogMarker>& t);

    float showBeyond = 14.0f;    // units from the camera beyond which the dog is marked
    float headHeight = 1.3f;     // the marker sits this far above the dog's feet
    float edgeMargin = 64.0f;    // reference-canvas units kept free at the screen's edges
    ws::Ref<ws::GameObject> arrow;  // shown at the edge, turned towards the dog

    // Where the marker goes for a world point seen from the main camera: a screen point,
    // whether it had to be held at the edge, and the screen direction towards the point.
    struct Placement {
        ws::Vector2 point;
        bool atEdge = false;
        float angle = 0;  // degrees, counter-clockwise from the screen's right
    };
    static Placement Place(ws::Vector3 world, float margin);

    void LateUpdate() override;

private:
    void Show(bool shown);

    // On the marker's own object, found on first use and kept while they live.
    ws::Ref<ws::RectTransform> rect_;
    ws::Ref<ws::CanvasGroup> group_;
};
