/*
 * Gives each loading label its load by reading the owner's static handle on every call.
 */
#include "game/menus/LoadingPercentage.h"

#include "game/menus/MenuManger.h"
#include "game/menus/TaptoContinue.h"

std::shared_ptr<ws::AsyncLoad> LoadingPercentage::Operation() const { return MenuManger::async2; }

std::shared_ptr<ws::AsyncLoad> LoadingPercentage1::Operation() const {
    return TaptoContinue::async1;
}
