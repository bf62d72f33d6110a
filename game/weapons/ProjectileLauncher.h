// What the launchers of the family share (crossbow, rocket launcher, pulser, slug
// launcher, remote detonator): a shot sends a copy of `projectile` from `projectilePos`
// instead of a bullet through the shot resolution; the loaded round (a bolt, a rocket) is
// shown while one is loaded; and "Aim" held takes the aimed pose: the model at
// `aimposition`, the narrower fields of view, the aimed spread and a recoil of 1.
#pragma once

#include <set>
#include <string>

#include "game/weapons/FirearmScript.h"

class ProjectileLauncher : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<ProjectileLauncher>& t);
    static void EnsureReflected();

    static constexpr float kAimDistance = 300;  // where the crosshair's line is taken to end

    ws::Ref<ws::GameObject> projectile;  // template
    ws::Ref<ws::Transform> projectilePos;
    float launchSpeed = 120;  // the round's speed as it leaves the muzzle; its own push goes on
    bool readsAim = true;  // the remote detonator has no aimed pose

    void reload() override;

protected:
    // The loaded round, hidden by a shot and shown again by the refill; none by default.
    virtual ws::GameObject* LoadedRound() { return nullptr; }
    void Shoot() override;
    // The family's aimed pose, unless the launcher has none (the remote detonator).
    bool ReadsAim() const override { return readsAim; }
    // The copy of `projectile` the shot sent, or null (with one warning) without a template.
    ws::GameObject* Launch();
    // False, with one warning line per field, when the level left it unset.
    bool Have(bool present, const char* field);

private:
    std::set<std::string> warned_;
    ws::Routine ShowLoadedAfter(float seconds);
};
