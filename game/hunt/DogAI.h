// The hunting dog. Idle, it trots between the level's waypoints and rests at each. The shot
// resolution tells it of every normal bird shot; when the dog button is pressed while a
// shot bird is unfetched, it runs to the most recently shot one, carries a bird back to the
// player and counts one fetch. Shooting the dog ends the level two seconds later. The dog
// only runs straight, so a ground gives it a way round what stands near the hunter: idle
// waypoints that all lie on one open side, and `homePoint`, in front of the stand, that it
// passes on its way back; from there it runs straight to the hunter and gives the bird over
// the front rail, far enough off that turning round it swings clear of the rail.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/gameobject.h"

namespace ws {
class Animation;
class Button;
class Image;
}  // namespace ws

class DogAI : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<DogAI>& t);

    static constexpr int kBirdSlots = 200;  // entry 0 stays empty
    static constexpr float kSpeed = 6.0f;
    static constexpr float kAtWaypoint = 2.0f;
    static constexpr float kAtBird = 5.0f;
    static constexpr float kAtHunterOverRail = 2.6f;  // coming by the home point
    static constexpr float kWaypointRest = 5.0f;
    static constexpr float kGameOverDelay = 2.0f;

    std::vector<ws::Ref<ws::GameObject>> dogPoints;
    ws::Ref<ws::GameObject> homePoint;  // optional
    int randomPoints = 0;
    bool oneTime = true;  // at a waypoint, the next walk is not yet scheduled
    std::vector<ws::Ref<ws::GameObject>> birdHolding;
    int counterBird = 0;  // normal birds shot this level
    int counterDog = 0;   // birds fetched this level
    bool startMoving = false;
    bool move2Player = false;
    bool oneTime2 = true;  // the current fetch is not counted yet
    ws::Ref<ws::GameObject> birdMouth;
    ws::Ref<ws::GameObject> player;
    ws::Ref<ws::GameObject> dogButton;
    bool oneTime3 = false;  // the tutorial heard of the first press
    bool pastHome = false;  // on the way back, the home point is behind it

    inline static ws::Ref<DogAI> instance;
    // Fetches go to the bow's counter instead of the firearms' shot resolution. The bow
    // sets it from its Start; every dog clears it when it is created (in Awake, before any
    // Start of its level), so a level without a bow reports to the shot resolution even
    // after a bow level.
    inline static bool bowWeapon = false;

    // A shot normal bird, recorded before it is killed. Birds past the 199th of a level all
    // go to the last slot: the list keeps its 200 entries, the count goes on, and the
    // latest bird is always where the dog looks for it.
    void DogMouthObject(ws::GameObject* birdHold);
    void StartMoving();
    void WalkAgain();
    void GameOver();
    void CallGameOver();

    void Awake() override;
    void Update() override;

    // The slot of the latest shot bird.
    static int SlotOf(int count) { return count < kBirdSlots - 1 ? count : kBirdSlots - 1; }

private:
    // Moves straight towards `target` at the dog's speed, running and facing it.
    void Approach(ws::Vector3 target);
    void PlayClip(const std::string& name);
    void SetButton(bool clickable, ws::Color colour);
    void CountFetch();

    // Found on first use, kept while they live.
    ws::Ref<ws::Animation> clips_;
    ws::Ref<ws::Button> buttonPress_;
    ws::Ref<ws::Image> buttonImage_;
};
