// The shot resolution of the player's firearms: casts each bullet from the muzzle, pushes
// and damages what it hits, and scores it by its tag: a normal bird dies, earns coins and
// goes to the dog; the red bird costs coins; a shot dog ends the level; a surface gets its
// impact effect. Once per frame it also turns the aim marker red over a bird, starts the
// tutorial's first step and hands the level's counters to the level result.
#pragma once

#include <optional>

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"

namespace ws {
class Image;
}  // namespace ws

class raycastfire : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<raycastfire>& t);

    // How far every shot and the aim ray reach.
    static constexpr float kShotReach = 10000.0f;

    float force = 500;  // push along the shot
    float damage = 50;  // the "Damage" message's value
    float range = 100;  // copied from the gun; the shot always reaches kShotReach
    ws::LayerMask mask;
    int projectilecount = 1;  // bullets per shot, all along one ray
    float inaccuracy = 0.1f;  // copied from the gun; the ray does not use it
    ws::Ref<ws::GameObject> impactnormal, impactconcrete, impactwood, impactblood, impactwater,
        impactmetal, impactglass, impactmelee, impactnodecal, impactsnow;
    ws::Ref<ws::GameObject> playersGun;
    ws::Ref<ws::GameObject> aimSprite;   // "AIM"
    std::vector<std::string> textShoot;  // praise lines under a reward
    int randomCoins = 0;                 // coin change of the latest bird hit
    int totalHits = 0;                   // normal birds killed
    int totalhitPoints = 0;              // the level's points; may fall below 0
    int dogFetchedBirds = 0;             // as the dog reports
    bool oneTime3 = false;               // the tutorial's aiming step went out

    inline static ws::Ref<raycastfire> instance;

    void fire();
    void firebullet();
    void fireMelee();
    // The strike of fireMelee() with a ray of `reach` units: what it struck (the object a
    // hit scores against and the collider's own), both null when nothing was in reach.
    struct MeleeHit {
        ws::GameObject* object = nullptr;
        ws::GameObject* collider = nullptr;
    };
    MeleeHit MeleeStrike(float reach);
    void UpdateBirds(int n);
    void ResetAnimation();
    // Scores a bird hit as a bullet of the player's gun would: coins, points, the praise or
    // warning text, the shake and the dog's list. Arrows, explosions, flames and blades
    // call it too. A scored bird is retagged "Unknown", so a second call for it does
    // nothing: a bird is never scored twice.
    void ScoreBird(ws::GameObject* hitObject, ws::GameObject* colliderObject);

    // The counters a bird hit adds to: the shot resolution's own, or the bow's, which keeps
    // its own score.
    struct Tally {
        int& randomCoins;
        int& totalHits;
        int& totalhitPoints;
        const std::vector<std::string>& textShoot;
    };
    // Scores a bird into `tally`; true when the scoring ran to its end (the caller then
    // schedules its ResetAnimation), false when it ended early or was no bird to score.
    static bool ScoreBirdInto(Tally tally, ws::GameObject* hitObject, ws::GameObject* colliderObject);

    // Hands this resolution's counters to the level result.
    void Report();

    void Awake() override;
    void Update() override;

private:
    struct Ray {
        ws::Vector3 origin, direction;
    };
    std::optional<Ray> shotRay_;  // the muzzle's ray for the bullets of the shot under way
    ws::Ref<ws::Image> aimImage_;  // the picture of `aimSprite`, found on first use

    // An impact effect at the hit point, its up axis along the normal, turned at random.
    void PlaceEffect(ws::GameObject* effect, ws::Vector3 point, ws::Vector3 normal,
                     ws::Transform* attachTo);
};
