// The look pad of the touch controls: a finger drags it about, holding it by the point where
// it was grabbed, and while it moves `cube` (the player's gun holder) leans a little to the
// side of the screen the finger is on. Let go, it springs back to its resting place
// (`rectReference`) and the guns come back to the middle.
#pragma once

#include "platform/component.h"
#include "platform/transform.h"
#include "platform/ui.h"

class TouchHold : public ws::Component,
                  public ws::IPointerDownHandler,
                  public ws::IDragHandler,
                  public ws::IPointerUpHandler {
public:
    static void Reflect(ws::TypeBuilder<TouchHold>& t);

    static constexpr float kLean = 0.12f;  // how far `cube` moves sideways

    ws::Ref<ws::Transform> cube;
    ws::Ref<ws::RectTransform> rectReference;
    ws::Vector2 normalizedPoint;        // the press in the pad, 0..1, mirrored
    ws::Vector2 normalizedPointScreen;  // the grab point, the pivot while dragging
    float relMousePosition = 0;         // signed pointer x of the last drag step
    float relX = 0;                     // `cube`'s sideways offset

    void OnPointerDown(const ws::PointerEventData& e) override;
    void OnDrag(const ws::PointerEventData& e) override;
    void OnPointerUp(const ws::PointerEventData& e) override;
    // Hidden mid-drag (a panel opened over the play screen): back to rest, as on release.
    void OnDisable() override;

private:
    void Rest();
};
