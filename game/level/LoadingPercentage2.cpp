#include "game/level/LoadingPercentage2.h"

#include "game/level/gamplaymanager.h"

std::shared_ptr<ws::AsyncLoad> LoadingPercentage2::Operation() const { return gamplaymanager::async1; }
