#include "game/level/TotalBirdHits.h"

#include <string>

void TotalBirdHits::Reflect(ws::TypeBuilder<TotalBirdHits>& t) {
    t.field("displayText", &TotalBirdHits::displayText)
        .field("totalHitBirds", &TotalBirdHits::totalHitBirds)
        .field("birdsCondition", &TotalBirdHits::birdsCondition)
        .operation("UpdateBirdHitCount", &TotalBirdHits::UpdateBirdHitCount);
}

// Registered at creation, before any Start, so the level controller can hand over its target.
void TotalBirdHits::Awake() { instance = this; }

void TotalBirdHits::Start() { displayText = GetComponent<ws::Text>(); }

// Redrawn every frame so a target handed over at start shows from the first frame.
void TotalBirdHits::Update() { Redraw(); }

void TotalBirdHits::UpdateBirdHitCount(int totalBird) {
    totalHitBirds = totalBird;
    Redraw();
}

void TotalBirdHits::Redraw() {
    readout_.Show(displayText.get(), totalHitBirds, birdsCondition);
}
