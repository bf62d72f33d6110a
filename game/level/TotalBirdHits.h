// The play screen's hunted-birds counter: "hunted/target" on its own text widget.
#pragma once

#include "game/common/CountReadout.h"
#include "platform/component.h"
#include "platform/ui.h"

class TotalBirdHits : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<TotalBirdHits>& t);

    ws::Ref<ws::Text> displayText;
    int totalHitBirds = 0;
    int birdsCondition = 0;
    inline static ws::Ref<TotalBirdHits> instance;

    // The weapon reports its running hunted count after each kill.
    void UpdateBirdHitCount(int totalBird);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Redraw();
    CountReadout readout_;
};
