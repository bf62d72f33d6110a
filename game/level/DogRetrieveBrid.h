// The play screen's fetched-birds counter: birds the dog delivered over the fetch target.
#pragma once

#include "game/common/CountReadout.h"
#include "platform/component.h"
#include "platform/ui.h"

class DogRetrieveBrid : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<DogRetrieveBrid>& t);

    int birdsRetrieved = 0;
    ws::Ref<ws::Text> displayText;
    int dogBirdRetrieved = 0;
    inline static ws::Ref<DogRetrieveBrid> instance;

    // The dog reports its delivered count after each delivery.
    void UpdateRetrievedBirds(int totalBirds);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Redraw();
    CountReadout readout_;
};
