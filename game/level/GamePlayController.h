// The level's targets and the player's running figures; when the countdown runs out it
// rates the level: game over when every target is missed, otherwise a clear with one star
// per target met, appended to the saved star list.
#pragma once

#include "platform/component.h"

class GamePlayController : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<GamePlayController>& t);

    // Targets, from the level table.
    int huntedBirds = 0;
    int fetchedBirds = 0;
    int totalPoints = 0;
    // What the active weapon reports every frame.
    int birdHunted = 0;
    int pointsScored = 0;
    int birdsFetched = 0;
    // Stars of this scene's results; never reset, so a second rating adds to the first.
    int totalStars = 0;
    inline static ws::Ref<GamePlayController> instance;

    void UpdateInfo(int birdHunted2, int pointsScored2, int birdsFetched2);
    void LevelClear();
    // For scene bindings: raise a target by one.
    void huntedBirdsF() { ++huntedBirds; }
    void fetchedBirdsF() { ++fetchedBirds; }
    void TotalPoints() { ++totalPoints; }

    void Awake() override;
    void Start() override;
};
