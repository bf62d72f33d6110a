// The level's targets and the player's running figures; when the countdown runs out it
// rates the level: game over when every target is missed, otherwise a clear with one star
// per target met, appended to the saved star list.
#pragma once

#include <vector>

#include "platform/component.h"

class GamePlayController : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<GamePlayController>& t);

    // Targets, from the level table.
    int huntedBirds = 0;
    int fetchedBirds = 0;
    int totalPoints = 0;
    // The level's running figures: what every weapon of the level hunted and scored together
    // (see ReportWeapon), whichever is in hand.
    int birdHunted = 0;
    int pointsScored = 0;
    int birdsFetched = 0;
    // Stars of this scene's results; never reset, so a second rating adds to the first.
    int totalStars = 0;
    inline static ws::Ref<GamePlayController> instance;

    // A report with no weapon named: these figures become the level's.
    void UpdateInfo(int birdHunted2, int pointsScored2, int birdsFetched2);
    // A weapon that keeps its own score (the gun's shot resolution, the bow) reports its
    // running figures under its own object id, so a weapon made after another has gone keeps
    // a slot of its own, and the figures of the one that went still count. Hunted birds and
    // points are the sum of every weapon's report; the fetched count is the dog's running
    // count for the whole level, which goes to whichever weapon is in hand, so the largest
    // report is the latest.
    void ReportWeapon(const ws::Component* weapon, int hunted, int points, int fetched);
    void LevelClear();
    // For scene bindings: raise a target by one.
    void huntedBirdsF() { ++huntedBirds; }
    void fetchedBirdsF() { ++fetchedBirds; }
    void TotalPoints() { ++totalPoints; }

    void Awake() override;
    void Start() override;

private:
    struct Report {
        ws::ObjectId weapon;
        int hunted, points, fetched;
    };
    std::vector<Report> reports_;
};
