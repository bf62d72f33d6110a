/*
 * Sends a copied round out of the muzzle and keeps the loaded model in step with the shots. Shoot
 * calls Launch and hides the loaded round; reload, once the base class has really begun one,
 * starts a routine that shows it again halfway through the clip. Launch works out the direction
 * from the muzzle and the crosshair's line, then gives the round its starting velocity.
 */
#include "game/weapons/ProjectileLauncher.h"

#include "game/player/playercontroller.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"

void ProjectileLauncher::Reflect(ws::TypeBuilder<ProjectileLauncher>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("projectile", &ProjectileLauncher::projectile)
        .field("projectilePos", &ProjectileLauncher::projectilePos)
        .field("launchSpeed", &ProjectileLauncher::launchSpeed);
}

void ProjectileLauncher::EnsureReflected() {
    ws::TypeInfo& base = ws::detail::TypeStorage<ProjectileLauncher>();
    if (!base.name.empty()) return;
    base.name = "ProjectileLauncher";
    ws::TypeBuilder<ProjectileLauncher> b(base);
    Reflect(b);
}

bool ProjectileLauncher::Have(bool present, const char* field) {
    // insert reports success only the first time a field name goes in, which keeps repeated shots
    // from repeating the warning.
    if (!present && warned_.insert(field).second)
        ws::Log::Warning(gameObject()->name() + ": no " + field + ", that step is skipped");
    return present;
}

ws::GameObject* ProjectileLauncher::Launch() {
    ws::Transform* at = projectilePos.get();
    if (!Have(projectile && at, "projectile")) return nullptr;
    // The round leaves the muzzle towards what the crosshair is on: the muzzle sits off the
    // line of sight, and a round sent along the barrel would pass beside the bird aimed at.
    ws::Quaternion facing = at->rotation();
    if (ws::GameObject* sight = ws::GameObject::Find("FirePosition")) {
        ws::Transform* line = sight->transform();
        ws::Vector3 target = line->position() + line->forward() * kAimDistance;
        ws::RaycastHit hit;
        if (ws::Physics::Raycast(line->position(), line->forward(), hit, kAimDistance)) target = hit.point;
        // A target within 1 unit of the muzzle gives too short a line to aim by, so the muzzle's
        // own facing is kept.
        if ((target - at->position()).sqrMagnitude() > 1) facing = ws::Quaternion::LookRotation(target - at->position());
    }
    ws::GameObject* round = ws::Instantiate(projectile.get(), at->position(), facing);
    if (auto* body = round ? round->GetComponent<ws::Rigidbody>() : nullptr)
        body->SetVelocity(facing * ws::Vector3{0, 0, launchSpeed});
    return round;
}

void ProjectileLauncher::Shoot() {
    Launch();
    if (ws::GameObject* round = LoadedRound()) round->SetActive(false);
}

void ProjectileLauncher::reload() {
    const bool was = isreloading;
    FirearmScript::reload();
    // The base class may refuse, so only a change of isreloading from false to true starts the
    // routine; a press during a reload starts none. A 3 second clip shows the round after 1.5.
    if (!was && isreloading && LoadedRound())
        StartRoutine(ShowLoadedAfter((reloadAnim ? reloadAnim->length : 0.0f) * 0.5f));
}

ws::Routine ProjectileLauncher::ShowLoadedAfter(float seconds) {
    co_await ws::WaitForSeconds{seconds};
    if (ws::GameObject* round = LoadedRound()) round->SetActive(true);
}
