// The hunting bow. It is drawn rather than aimed: after it is readied the drawing
// animation plays before the first arrow can go, and the nocked arrow shows while one is
// ready. Every shot sends a real flying arrow (the `arrow` template), while the hit itself
// is resolved along the arrow's line the moment it is loosed, with the bow's own counters:
// a bird earns coins and goes to the dog, the red bird costs coins, the dog ends the level.
// It reloads by itself once its twenty arrows are gone and reports its counters to the
// level result every frame; the dog reports its fetches to it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/weapons/FirearmScript.h"

class bow : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<bow>& t);

    static constexpr float kShotReach = 10000.0f;

    ws::Vector3 aimposition;
    float aimFOV = 45, weaponaimFOV = 20;
    std::shared_ptr<ws::AudioClip> readySound, aimSound;
    std::shared_ptr<ws::AnimationClip> aimAnim, unaimAnim, readyAnim;
    ws::Ref<ws::GameObject> arrow;       // the nocked arrow on the string
    ws::Ref<ws::GameObject> projectile;  // the flying arrow
    ws::Ref<ws::Transform> projectilePos;
    bool canfire2 = true;  // may throw a grenade or strike
    bool isaiming = false, lastaiming = false;
    int randomCoins = 0, totalhitPoints = 0, totalHits = 0, dogFetchedBirds = 0;
    std::vector<std::string> textShoot;

    inline static ws::Ref<bow> instance;

    bow();

    void onstart();
    void fire() override;
    void reload() override;
    void doNormal() override { onstart(); }
    void UpdateDogcount(int count) { dogFetchedBirds = count; }
    void ResetAnimation();

    ws::Routine setreload(float t);
    ws::Routine setThrowGrenade();
    ws::Routine setMelee();
    ws::Routine doaim();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool started_ = false;
    std::set<std::string> warned_;  // what is missing has been said once

    // False (with one warning line per field) when the level left it unset.
    bool Have(bool present, const char* field);
    void PlayClip(const std::shared_ptr<ws::AnimationClip>& clip, const char* field);
    void PlayOnce(ws::AudioSource* source, const std::shared_ptr<ws::AudioClip>& clip,
                  const char* field);
    float Length(const std::shared_ptr<ws::AnimationClip>& clip) const;
    bool ClipPlaying(const std::shared_ptr<ws::AnimationClip>& clip) const;
    void ShowArrow(bool show);
    void Report();
    void Resolve(ws::Vector3 origin, ws::Vector3 direction);
    void AimViews(float main, float weapon);
};
