// The level's bird spawner. At the start of a level it reads the flight points placed in
// the scene, picks the side the birds enter from and sends out the first wave; after that
// each bird that leaves or dies asks it for one replacement, so the number of birds in the
// air stays the size of the first wave.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/gameobject.h"

class BirdController : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<BirdController>& t);

    // Parent of the mid-flight waypoints.
    ws::Ref<ws::GameObject> middlePoints;
    std::vector<ws::Ref<ws::GameObject>> totalMiddlePoints;  // built at start
    // Two parents: the children of element 0 are side 1, those of element 1 side 2; the
    // second child of each side is its exit.
    std::vector<ws::Ref<ws::GameObject>> insMainPoints;
    // Bird templates in shop order; "BirdSelected" picks one.
    std::vector<ws::Ref<ws::GameObject>> listBirds;
    int noOfBirdsOnSight = 0;
    // Allows red birds from level 12 on.
    bool suddenBird = false;

    inline static ws::Ref<BirdController> instance;

    void StartBirds();
    void InsBirdNow();

    void Awake() override;
    void Start() override;

    // The current side (0: enter at side 1, leave at side 2's exit; 1: the other way) and
    // exit, for the level's own checks.
    int side() const { return randomIns; }
    ws::GameObject* exitPoint() const { return finalpointObject.get(); }

private:
    void DrawSide();
    void SendOneBird();

    std::vector<ws::Ref<ws::GameObject>> finalPoints1;
    std::vector<ws::Ref<ws::GameObject>> finalPoints2;
    int randomIns = 0;
    bool warnedSelection_ = false;  // the fallback for a bad saved bird is reported once
    ws::Ref<ws::GameObject> finalpointObject;
};
