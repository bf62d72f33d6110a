#include "game/level/TotalCoins.h"

#include <string>

#include "platform/log.h"
#include "platform/ui.h"

void TotalCoins::Reflect(ws::TypeBuilder<TotalCoins>& t) {
    t.field("coins", &TotalCoins::coins)
        .field("coinsCondition", &TotalCoins::coinsCondition)
        .operation("UpdateCoins", &TotalCoins::UpdateCoins);
}

void TotalCoins::Awake() { instance = this; }

void TotalCoins::Update() { Redraw(); }

void TotalCoins::UpdateCoins(int totalCoins) {
    ws::Log::Info(std::to_string(totalCoins));
    coins = totalCoins;
    Redraw();
}

// Looks its widget up on every redraw rather than keeping it.
void TotalCoins::Redraw() {
    readout_.Show(GetComponent<ws::Text>(), coins, coinsCondition);
}
