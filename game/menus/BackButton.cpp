#include "game/menus/BackButton.h"

#include "platform/ui.h"

ws::Button* BackButton::Topmost() {
    ws::Button* top = nullptr;
    // In scene order, which is drawing order on one canvas: the last one is on top.
    for (BackButton* b : ws::FindObjectsOfType<BackButton>()) {
        auto* button = b->GetComponent<ws::Button>();
        if (button && b->enabled() && button->IsInteractable()) top = button;
    }
    return top;
}
