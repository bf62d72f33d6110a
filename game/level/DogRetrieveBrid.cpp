#include "game/level/DogRetrieveBrid.h"

#include <string>

void DogRetrieveBrid::Reflect(ws::TypeBuilder<DogRetrieveBrid>& t) {
    t.field("birdsRetrieved", &DogRetrieveBrid::birdsRetrieved)
        .field("displayText", &DogRetrieveBrid::displayText)
        .field("dogBirdRetrieved", &DogRetrieveBrid::dogBirdRetrieved)
        .operation("UpdateRetrievedBirds", &DogRetrieveBrid::UpdateRetrievedBirds);
}

void DogRetrieveBrid::Awake() { instance = this; }

void DogRetrieveBrid::Start() { displayText = GetComponent<ws::Text>(); }

void DogRetrieveBrid::Update() { Redraw(); }

void DogRetrieveBrid::UpdateRetrievedBirds(int totalBirds) {
    birdsRetrieved = totalBirds;
    Redraw();
}

void DogRetrieveBrid::Redraw() {
    readout_.Show(displayText.get(), birdsRetrieved, dogBirdRetrieved);
}
