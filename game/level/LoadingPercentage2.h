// The level's loading label: follows gamplaymanager::async1, the load the in-level menu keeps.
#pragma once

#include "game/common/LoadingLabel.h"

class LoadingPercentage2 : public LoadingPercentageBase {
public:
    static void Reflect(ws::TypeBuilder<LoadingPercentage2>& t) { ReflectLabel(t); }

protected:
    std::shared_ptr<ws::AsyncLoad> Operation() const override;
};
