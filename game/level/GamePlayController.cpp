#include "game/level/GamePlayController.h"

#include <algorithm>

#include "game/common/HookSlots.h"
#include "game/level/DogRetrieveBrid.h"
#include "game/level/GameManager.h"
#include "game/common/SavedKeys.h"
#include "game/level/TotalBirdHits.h"
#include "game/level/TotalCoins.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

void GamePlayController::Reflect(ws::TypeBuilder<GamePlayController>& t) {
    t.field("huntedBirds", &GamePlayController::huntedBirds)
        .field("fetchedBirds", &GamePlayController::fetchedBirds)
        .field("totalPoints", &GamePlayController::totalPoints)
        .field("birdHunted", &GamePlayController::birdHunted)
        .field("pointsScored", &GamePlayController::pointsScored)
        .field("birdsFetched", &GamePlayController::birdsFetched)
        .field("totalStars", &GamePlayController::totalStars)
        .operation("LevelClear", &GamePlayController::LevelClear)
        .operation("huntedBirdsF", &GamePlayController::huntedBirdsF)
        .operation("fetchedBirdsF", &GamePlayController::fetchedBirdsF)
        .operation("TotalPoints", &GamePlayController::TotalPoints);
}

// The banner belongs to the menus; play starts without it.
void GamePlayController::Awake() { hooks.DestroyBanner(); }

void GamePlayController::Start() {
    instance = this;
    // The counters registered at creation, so they are live before any Start.
    if (DogRetrieveBrid::instance) DogRetrieveBrid::instance->dogBirdRetrieved = fetchedBirds;
    if (TotalCoins::instance) TotalCoins::instance->coinsCondition = totalPoints;
    if (TotalBirdHits::instance) TotalBirdHits::instance->birdsCondition = huntedBirds;
    if (GameManager* manager = GameManager::instance.get())
        manager->ShowTargets(huntedBirds, fetchedBirds, totalPoints);
}

void GamePlayController::UpdateInfo(int birdHunted2, int pointsScored2, int birdsFetched2) {
    reports_.clear();
    birdHunted = birdHunted2;
    pointsScored = pointsScored2;
    birdsFetched = birdsFetched2;
}

void GamePlayController::ReportWeapon(const ws::Component* weapon, int hunted, int points,
                                      int fetched) {
    const ws::ObjectId id = weapon->id();
    auto it = std::find_if(reports_.begin(), reports_.end(),
                           [&](const Report& r) { return r.weapon == id; });
    if (it == reports_.end()) it = reports_.insert(reports_.end(), {id, 0, 0, 0});
    *it = {id, hunted, points, fetched};
    birdHunted = pointsScored = birdsFetched = 0;
    for (const Report& r : reports_) {
        birdHunted += r.hunted;
        pointsScored += r.points;
        birdsFetched = std::max(birdsFetched, r.fetched);
    }
    if (reports_.size() < 2) return;
    // Each weapon shows its own running count on the play screen as it scores; once a second
    // weapon has scored, the screen shows the level's.
    TotalBirdHits* hits = TotalBirdHits::instance.get();
    if (hits && hits->totalHitBirds != birdHunted) hits->UpdateBirdHitCount(birdHunted);
    TotalCoins* coins = TotalCoins::instance.get();
    if (coins && coins->coins != pointsScored) coins->UpdateCoins(pointsScored);
}

void GamePlayController::LevelClear() {
    using SavedKeys::Key::DogsFetchingUpdated;
    GameManager* manager = GameManager::instance.get();
    // A lost level stays lost: no star entry and no clear once the dog has been shot.
    if (GameManager::GameOver || GameManager::LossPending) return;
    if (birdHunted >= huntedBirds) {
        totalStars += 1;
    } else if (pointsScored < totalPoints && birdsFetched < fetchedBirds) {
        // Every target missed: the level is lost and nothing is recorded.
        int fetched = ws::Prefs::GetInt(DogsFetchingUpdated);
        if (manager) manager->GameOverBGInfo(birdHunted, fetched, pointsScored);
        GameManager::GameOver = true;
        return;
    }
    if (pointsScored >= totalPoints) totalStars += 1;
    // The fetch star counts what the dog itself saved, not the weapon's report.
    if (ws::Prefs::GetInt(DogsFetchingUpdated) >= fetchedBirds) totalStars += 1;
    SavedKeys::AppendStarEntry(ws::Scenes::activeIndex(), totalStars);
    int fetched = ws::Prefs::GetInt(DogsFetchingUpdated);
    if (manager) manager->LevelClearBGInfo(birdHunted, fetched, pointsScored, totalStars);
    GameManager::LevelCleared = true;
}
