/*
 * Ties each level component class to a string name in the engine's type registry. The name is
 * separate text, so renaming a class in code leaves its registered name as it was.
 */
#include "game/level/register.h"

#include "game/level/DogRetrieveBrid.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/LoadingPercentage2.h"
#include "game/level/SimpleTimer.h"
#include "game/level/TotalBirdHits.h"
#include "game/level/TotalCash.h"
#include "game/level/TotalCoins.h"
#include "game/level/TotalStars.h"
#include "game/level/TutorialLevel.h"
#include "game/level/gamplaymanager.h"

// A new level component needs its header included above and a line of its own here.
void RegisterLevelTypes() {
    ws::RegisterType<GameManager>("GameManager");
    ws::RegisterType<GamePlayController>("GamePlayController");
    ws::RegisterType<gamplaymanager>("gamplaymanager");
    ws::RegisterType<TotalBirdHits>("TotalBirdHits");
    ws::RegisterType<TotalCoins>("TotalCoins");
    ws::RegisterType<DogRetrieveBrid>("DogRetrieveBrid");
    ws::RegisterType<SimpleTimer>("SimpleTimer");
    ws::RegisterType<TotalCash>("TotalCash");
    ws::RegisterType<TotalStars>("TotalStars");
    ws::RegisterType<LoadingPercentage2>("LoadingPercentage2");
    ws::RegisterType<TutorialLevel>("TutorialLevel");
}
