// The menu's loading labels: one follows the level the menu loads, one the tap-to-continue
// load.
#pragma once

#include "game/common/LoadingLabel.h"

// Follows MenuManger::async2.
class LoadingPercentage : public LoadingPercentageBase {
public:
    static void Reflect(ws::TypeBuilder<LoadingPercentage>& t) { ReflectLabel(t); }

protected:
    std::shared_ptr<ws::AsyncLoad> Operation() const override;
    bool logsFill() const override { return true; }
};

// Follows TaptoContinue::async1.
class LoadingPercentage1 : public LoadingPercentageBase {
public:
    static void Reflect(ws::TypeBuilder<LoadingPercentage1>& t) { ReflectLabel(t); }

protected:
    std::shared_ptr<ws::AsyncLoad> Operation() const override;
};
