/*
 * Runs the bow from drawing to loosing, scoring and reloading. Update eases the view, reads the
 * buttons and starts the routines, which keep out of each other's way through shared flags:
 * canfire is raised by doaim once the bow is drawn, canfire2 is lowered during a grenade or melee
 * move, and isreloading spans a refill. fire sends a visible arrow and, in the same call, settles
 * the score along the line of FirePosition. Update ends by passing the running totals to
 * GamePlayController.
 */
#include "game/weapons/bow.h"

#include "game/hunt/DogAI.h"
#include "game/hunt/raycastfire.h"
#include "game/level/GamePlayController.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {
constexpr float kFieldEase = 2;
constexpr float kTiltSpeed = 3;
constexpr float kRetractSpeed = 5;
constexpr float kTextReset = 1;

bool Pressed(const char* name) {
    return ws::Input::GetButton(name) || ws::Input::GetAxis(name) > 0.1f;
}

float ArmClipLength(const ws::GameObject* arm) {
    const auto* anim = arm ? arm->GetComponent<ws::Animation>() : nullptr;
    return anim && anim->clip ? anim->clip->length : 0.0f;
}

// Prefers the body's object, since one body may carry several child colliders and the tag is read
// from the object returned here.
ws::GameObject* HitObject(const ws::RaycastHit& hit) {
    if (hit.rigidbody) return hit.rigidbody->gameObject();
    return hit.collider ? hit.collider->gameObject() : nullptr;
}
}  // namespace

void bow::Reflect(ws::TypeBuilder<bow>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("aimposition", &bow::aimposition)
        .field("aimFOV", &bow::aimFOV)
        .field("weaponaimFOV", &bow::weaponaimFOV)
        .field("readySound", &bow::readySound)
        .field("aimSound", &bow::aimSound)
        .field("aimAnim", &bow::aimAnim)
        .field("unaimAnim", &bow::unaimAnim)
        .field("readyAnim", &bow::readyAnim)
        .field("arrow", &bow::arrow)
        .field("projectile", &bow::projectile)
        .field("projectilePos", &bow::projectilePos)
        .field("canfire2", &bow::canfire2)
        .field("isaiming", &bow::isaiming)
        .field("lastaiming", &bow::lastaiming)
        .field("randomCoins", &bow::randomCoins)
        .field("totalhitPoints", &bow::totalhitPoints)
        .field("totalHits", &bow::totalHits)
        .field("dogFetchedBirds", &bow::dogFetchedBirds)
        .field("textShoot", &bow::textShoot)
        .operation("onstart", &bow::onstart)
        .operation("UpdateDogcount", &bow::UpdateDogcount)
        .operation("ResetAnimation", &bow::ResetAnimation);
}

bow::bow() {
    ammo = 200;
    currentammo = clipSize = 20;
    recoil = 5;
    fireAnimSpeed = 1.1f;
}

bool bow::Have(bool present, const char* field) {
    // insert succeeds once per field name, so a gap met every frame is logged a single time.
    if (!present && warned_.insert(field).second)
        ws::Log::Warning(std::string("bow on ") + gameObject()->name() + ": no " + field +
                         ", that step is skipped");
    return present;
}

void bow::PlayClip(const std::shared_ptr<ws::AnimationClip>& clip, const char* field) {
    ws::Animation* anim = myanimation.get();
    if (!anim || !Have(clip != nullptr, field)) return;
    anim->Play(clip);
}

void bow::PlayOnce(ws::AudioSource* source, const std::shared_ptr<ws::AudioClip>& clip,
                   const char* field) {
    if (!source || !Have(clip != nullptr, field)) return;
    source->pitch = 1;
    source->PlayOneShot(clip, 1);
}

// Zero for an unset clip, so a routine waiting on it is not held up and still changes its flags.
float bow::Length(const std::shared_ptr<ws::AnimationClip>& clip) const {
    return clip ? clip->length : 0.0f;
}

bool bow::ClipPlaying(const std::shared_ptr<ws::AnimationClip>& clip) const {
    const ws::Animation* anim = myanimation.get();
    return clip && anim && anim->IsPlaying(clip->name);
}

void bow::ShowArrow(bool show) {
    if (ws::GameObject* a = arrow.get()) a->SetActive(show);
}

void bow::Awake() {
    instance = this;
    FirearmScript::Awake();
}

void bow::Start() {
    // The magazine size follows the count the bow starts with: one set to 5 arrows refills to 5.
    clipSize = currentammo;
    // Taken before isaiming is raised below: if it was false until now, the first Update sees a
    // change and runs doaim, which ends by allowing fire.
    lastaiming = isaiming;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (ws::Animation* anim = myanimation.get()) anim->Stop();
    onstart();
    isaiming = canaim = true;
    DogAI::bowWeapon = true;
    started_ = true;
}

// The dog's fetches follow the bow while it is in hand.
void bow::OnEnable() {
    instance = this;
    if (started_) DogAI::bowWeapon = true;
}

void bow::OnDisable() { DogAI::bowWeapon = false; }

void bow::onstart() {
    for (ws::AudioSource* src : {myAudioSource.get(), fireAudioSource.get()})
        if (src) src->Stop();
    // Looked up until it is found; the reserve is handed over on that first success only.
    if (!inventory) {
        if (ws::GameObject* p = player.get()) inventory = p->GetComponent<weaponselector>();
        if (weaponselector* inv = inventory.get()) inv->InitCurrentWeaponAmmo(ammo);
    }
    if (weaponselector* inv = inventory.get()) inv->showAIM(false);
    if (ws::Animation* anim = myanimation.get()) anim->Stop();
    // With a reload under way the ready step is left out, since setreload shows the arrow and
    // gives firing back itself.
    if (isreloading) return;
    ShowArrow(true);
    PlayOnce(myAudioSource.get(), readySound, "readySound");
    canfire = false;
    PlayClip(readyAnim, "readyAnim");
}

void bow::AimViews(float main, float weapon) {
    nextField = main;
    weaponnextfield = weapon;
}

void bow::Update() {
    const float dt = ws::Time::deltaTime();
    const float s = speed * dt;
    ws::Transform* model = transform();
    weaponselector* inv = inventory.get();

    // Each frame starts the model from aimposition, so the kick added by fire lasts only until the
    // next Update.
    model->SetLocalPosition(aimposition);
    // Closes a share of the remaining gap each frame: at a dt of 0.02 that is 4 percent, so a view
    // of 60 heading for 40 goes to 59.2.
    if (ws::Camera* cam = ws::Camera::main())
        cam->fieldOfView = ws::Mathf::Lerp(cam->fieldOfView, nextField, dt * kFieldEase);
    if (auto* cam = weaponcamera.get() ? weaponcamera->GetComponent<ws::Camera>() : nullptr)
        cam->fieldOfView = ws::Mathf::Lerp(cam->fieldOfView, weaponnextfield, dt * kFieldEase);
    if (inv) inv->currentammo = currentammo;

    if (inv && ws::Input::GetButton("ThrowGrenade") && !AnimationPlaying() && inv->grenade > 0 &&
        canfire2 && ws::Time::timeSinceLevelLoad() > inv->lastGrenade + kGrenadeGap) {
        inv->lastGrenade = ws::Time::timeSinceLevelLoad();
        StartRoutine(setThrowGrenade());
    }
    if (ws::Input::GetButton("Melee") && !AnimationPlaying() && canfire2) StartRoutine(setMelee());

    const playercontroller* body = playercontrol.get();
    const bool running = body && body->running;
    // An arm move outranks running. Both lower isaiming, but only this branch also lowers canaim,
    // which skips the aiming block below.
    if (retract) {
        isaiming = canaim = false;
        ws::Log::Info("Retracting");
        model->SetLocalPosition(
            ws::Vector3::MoveTowards(model->localPosition(), retractPos, kRetractSpeed * dt));
        AimViews(normalFOV, weaponnormalFOV);
    } else if (running) {
        isaiming = false;
        ws::Log::Info("Running");
        model->SetLocalPosition(ws::Vector3::MoveTowards(model->localPosition(), runposition, s));
        wantedrotation = {runXrotation, runYrotation, 0};
        AimViews(normalFOV, weaponnormalFOV);
    }
    if (canaim) {
        ws::Log::Info("Aiming");
        wantedrotation = {};
        if (Pressed("Aim") || !isreloading || !running) {
            isaiming = true;
            model->SetLocalPosition(
                ws::Vector3::MoveTowards(model->localPosition(), aimposition, s));
            AimViews(aimFOV, weaponaimFOV);
        } else {
            isaiming = false;
            model->SetLocalPosition(
                ws::Vector3::MoveTowards(model->localPosition(), normalposition, s));
            AimViews(normalFOV, weaponnormalFOV);
        }
    }
    model->SetLocalRotation(ws::Quaternion::Lerp(
        model->localRotation(), ws::Quaternion::Euler(wantedrotation), s * kTiltSpeed));

    // Compared with the value stored at the end of the last Update, so one change starts one
    // routine instead of one per frame.
    if (isaiming != lastaiming && canaim) StartRoutine(doaim());

    // reload is asked for again each frame while the magazine is empty, because it refuses as long
    // as a clip plays. With no reserve either, holding fire repeats the empty sound whenever the
    // source falls silent.
    if (currentammo < 1) {
        if (ammo > 0) {
            reload();
        } else {
            canfire = canreload = false;
            ws::AudioSource* src = myAudioSource.get();
            if (FireHeld() && src && !src->isPlaying()) PlayOnce(src, emptySound, "emptySound");
        }
    } else {
        canreload = true;
    }

    // Another arrow is nocked once the loosing has played out (the shot hid the last one).
    if (ws::GameObject* a = arrow.get(); a && !a->activeSelf() && currentammo >= 1 &&
                                         !isreloading && !AnimationPlaying())
        a->SetActive(true);

    if (isreloading || !canfire) {
        if (inv) inv->showAIM(false);
    } else if (FireHeld()) {
        fire();
    }

    lastaiming = isaiming;
    Report();
}

void bow::Report() {
    if (GamePlayController* level = GamePlayController::instance.get())
        level->ReportWeapon(this, totalHits, totalhitPoints, dogFetchedBirds);
}

ws::Routine bow::doaim() {
    // A reload or the loosing clip is not interrupted; canfire then stays as it was.
    if (isreloading || ClipPlaying(fireAnim)) co_return;
    if (isaiming) {
        PlayClip(aimAnim, "aimAnim");
        PlayOnce(myAudioSource.get(), aimSound, "aimSound");
        co_await ws::WaitForSeconds{Length(aimAnim)};
        canfire = true;
    } else {
        PlayClip(unaimAnim, "unaimAnim");
        PlayOnce(myAudioSource.get(), aimSound, "aimSound");
        co_await ws::WaitForSeconds{Length(unaimAnim)};
        canfire = false;
    }
}

void bow::fire() {
    // FireHeld can stay true for many frames, so the playing clip is what spaces the shots.
    if (AnimationPlaying()) return;
    ws::GameObject* muzzle = ws::GameObject::Find("FirePosition");
    // Without FirePosition there is no line to score along, so no arrow is spent. A missing
    // projectile drops only the visible arrow; the shot still counts.
    if (!Have(muzzle != nullptr, "FirePosition")) return;
    if (ws::Transform* at = projectilePos.get(); Have(projectile && at, "projectile"))
        ws::Instantiate(projectile.get(), at->position(), at->rotation());
    const float kick = ws::Random::Range(-0.05f, -0.01f);
    Resolve(muzzle->transform()->position(), muzzle->transform()->forward());

    ws::Transform* model = transform();
    model->SetLocalPosition(model->localPosition() + ws::Vector3{0, 0, kick});
    if (camerarotate* look = cameracontroller.get())
        look->dorecoil(recoil);
    ShowArrow(false);
    canaim = false;
    if (ws::AudioSource* src = fireAudioSource.get(); src && Have(fireSound != nullptr, "fireSound")) {
        src->pitch = 0.9f + 0.1f * ws::Random::value();
        src->PlayOneShot(fireSound);
    }
    PlayClip(fireAnim, "fireAnim");
    if (ws::Animation* anim = myanimation.get(); anim && fireAnim)
        if (ws::AnimationState* state = anim->State(fireAnim->name)) state->speed = fireAnimSpeed;
    currentammo -= 1;
    if (currentammo < 1) reload();
}

// The hit along the arrow's line: nothing is pushed or damaged here (the flying arrow does
// that where it lands), no surface effect is made.
void bow::Resolve(ws::Vector3 origin, ws::Vector3 direction) {
    ws::RaycastHit hit;
    if (!ws::Physics::Raycast(origin, direction, hit, kShotReach)) return;
    ws::GameObject* hitObject = HitObject(hit);
    if (!hitObject) return;
    if (hitObject->CompareTag("Bird")) {
        if (raycastfire::ScoreBirdInto({randomCoins, totalHits, totalhitPoints, textShoot},
                                       hitObject, hit.collider->gameObject())) {
            // Switches the score text's animation off again after 1 second.
            Invoke(&bow::ResetAnimation, kTextReset);
            if (randomCoins > 0) Report();
        }
        return;
    }
    // A shot dog keeps its tag: every arrow that hits it ends the level again.
    if (hitObject->CompareTag("Dog"))
        if (DogAI* dog = DogAI::instance.get()) dog->GameOver();
}

void bow::ResetAnimation() {
    ws::GameObject* text = ws::GameObject::Find("AnimatedText");
    if (auto* animator = text ? text->GetComponent<ws::Animator>() : nullptr)
        animator->SetBool("Animate", false);
}

void bow::reload() {
    // canreload is false once magazine and reserve are both empty, and isreloading keeps a second
    // routine from drawing on the reserve twice.
    if (AnimationPlaying() || !canreload || isreloading) return;
    StartRoutine(setreload(Length(reloadAnim)));
    PlayOnce(myAudioSource.get(), reloadSound, "reloadSound");
    PlayClip(reloadAnim, "reloadAnim");
}

// Splits the clip's length in two: the arrows arrive at 60 percent and the bow is freed at the
// end, so a 2 second clip refills after 1.2 seconds and waits 0.8 more. Climbing and weapon
// switching are barred for the whole time.
ws::Routine bow::setreload(float t) {
    canfire = false;
    if (playercontroller* body = playercontrol.get()) body->canclimb = false;
    if (weaponselector* inv = inventory.get()) inv->canswitch = false;
    isreloading = true;
    canaim = false;
    co_await ws::WaitForSeconds{0.6f * t};
    // Takes a full load or whatever is left: 20 from 200 leaves 180, 7 from 7 leaves none. The
    // count is replaced, not added to, which loses nothing because Update and fire ask for a
    // reload only below one arrow.
    const int taken = std::min(clipSize, ammo);
    currentammo = taken;
    ammo -= taken;
    ShowArrow(true);
    if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(ammo);
    co_await ws::WaitForSeconds{0.4f * t};
    isreloading = false;
    if (weaponselector* inv = inventory.get()) inv->canswitch = true;
    if (playercontroller* body = playercontrol.get()) body->canclimb = true;
    // doaim is started by hand because Update does so only while canaim is true. isreloading must
    // already be false, or doaim returns at once, and isaiming true, or it ends by barring fire.
    isaiming = true;
    StartRoutine(doaim());
}

ws::Routine bow::setThrowGrenade() {
    canfire2 = false;
    retract = true;
    ws::GameObject* arm = grenadethrower.get();
    if (arm) {
        arm->SetActive(true);
        arm->BroadcastMessage("throwstuff", {}, ws::SendMessageOptions::DontRequireReceiver);
    }
    co_await ws::WaitForSeconds{ArmClipLength(arm)};
    retract = false;
    canfire2 = true;
    if (ws::GameObject* a = grenadethrower.get()) a->SetActive(false);
}

ws::Routine bow::setMelee() {
    ws::GameObject* arm = meleeweapon.get();
    // An arm already showing means a strike is under way, so its flags are left alone.
    if (!arm || arm->activeSelf()) co_return;
    canfire2 = false;
    retract = true;
    arm->SetActive(true);
    arm->BroadcastMessage("melee", {}, ws::SendMessageOptions::DontRequireReceiver);
    co_await ws::WaitForSeconds{ArmClipLength(arm)};
    retract = false;
    canfire2 = true;
    // Update lowered both aiming flags during the move, so the draw is started again from here.
    isaiming = true;
    StartRoutine(doaim());
    if (ws::GameObject* a = meleeweapon.get()) a->SetActive(false);
}
