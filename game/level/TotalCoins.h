// The play screen's points counter: the level's running points (which a red bird can make
// negative) over the points target, on its own text widget.
#pragma once

#include "game/common/CountReadout.h"
#include "platform/component.h"

class TotalCoins : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<TotalCoins>& t);

    int coins = 0;
    int coinsCondition = 0;
    inline static ws::Ref<TotalCoins> instance;

    // The weapon reports the level's running points after each hit.
    void UpdateCoins(int totalCoins);

    void Awake() override;
    void Update() override;

private:
    void Redraw();

    CountReadout readout_;
};
