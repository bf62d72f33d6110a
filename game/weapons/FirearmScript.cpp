/*
 * Runs a hand-held weapon frame by frame, from input to pose, shot and reload. Awake and Start
 * find the components and starting values; Ready then hands the gun's figures to the raycastfire
 * and its ammo to the inventory. Each Update eases the cameras, lets SetPose decide the pose and
 * whether the gun may fire, and only then looks at the magazine and the trigger. Longer actions
 * run as routines that hold the gun back through shared flags such as isreloading, retract and
 * cycling, and each routine sets its flags back at its end.
 */
#include "game/weapons/FirearmScript.h"

#include "game/common/Kept.h"
#include "game/hunt/raycastfire.h"
#include "game/level/GameManager.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {
constexpr float kFieldEase = 2;
constexpr float kTiltSpeed = 3;
constexpr float kFlashTime = 0.05f;
const ws::Vector3 kShellPush{30, 80, 0};
const ws::Vector3 kShellSpin{500, 20, 800};

// Zero for a missing arm, animation or clip, so the grenade and melee routines then wait no time.
float ClipLength(const ws::GameObject* arm) {
    const auto* anim = arm ? arm->GetComponent<ws::Animation>() : nullptr;
    return anim && anim->clip ? anim->clip->length : 0.0f;
}

// Asked every frame, so the player's inventory hears it straight away rather than by name;
// any other case (no inventory yet, one switched off or elsewhere) goes as a message to the
// player object, which the inventory alone answers.
void ShowAim(ws::GameObject* player, weaponselector* inventory, bool show) {
    if (!player) return;
    if (inventory && inventory->gameObject() == player && inventory->enabled() &&
        player->activeInHierarchy()) {
        inventory->showAIM(show);
        return;
    }
    player->SendMessage("showAIM", show, ws::SendMessageOptions::DontRequireReceiver);
}
}  // namespace

void FirearmScript::Reflect(ws::TypeBuilder<FirearmScript>& t) {
    t.field("normalposition", &FirearmScript::normalposition)
        .field("retractPos", &FirearmScript::retractPos)
        .field("runposition", &FirearmScript::runposition)
        .field("aimposition", &FirearmScript::aimposition)
        .field("aimFOV", &FirearmScript::aimFOV)
        .field("weaponaimFOV", &FirearmScript::weaponaimFOV)
        .field("runXrotation", &FirearmScript::runXrotation)
        .field("runYrotation", &FirearmScript::runYrotation)
        .field("normalFOV", &FirearmScript::normalFOV)
        .field("weaponnormalFOV", &FirearmScript::weaponnormalFOV)
        .field("nextField", &FirearmScript::nextField)
        .field("weaponnextfield", &FirearmScript::weaponnextfield)
        .field("speed", &FirearmScript::speed)
        .field("myAudioSource", &FirearmScript::myAudioSource)
        .field("fireAudioSource", &FirearmScript::fireAudioSource)
        .field("emptySound", &FirearmScript::emptySound)
        .field("fireSound", &FirearmScript::fireSound)
        .field("reloadSound", &FirearmScript::reloadSound)
        .field("projectilecount", &FirearmScript::projectilecount)
        .field("inaccuracy", &FirearmScript::inaccuracy)
        .field("spreadNormal", &FirearmScript::spreadNormal)
        .field("spreadAim", &FirearmScript::spreadAim)
        .field("smoothdamping", &FirearmScript::smoothdamping)
        .field("force", &FirearmScript::force)
        .field("damage", &FirearmScript::damage)
        .field("range", &FirearmScript::range)
        .field("recoil", &FirearmScript::recoil)
        .field("fireAnim", &FirearmScript::fireAnim)
        .field("fireAnimSpeed", &FirearmScript::fireAnimSpeed)
        .field("reloadAnim", &FirearmScript::reloadAnim)
        .field("hideAnim", &FirearmScript::hideAnim)
        .field("shell", &FirearmScript::shell)
        .field("shellPos", &FirearmScript::shellPos)
        .field("shellejectdelay", &FirearmScript::shellejectdelay)
        .field("ammo", &FirearmScript::ammo)
        .field("currentammo", &FirearmScript::currentammo)
        .field("clipSize", &FirearmScript::clipSize)
        .field("muzzle", &FirearmScript::muzzle)
        .field("muzzlesmoke", &FirearmScript::muzzlesmoke)
        .field("clipShell", &FirearmScript::clipShell)
        .field("weaponcamera", &FirearmScript::weaponcamera)
        .field("recoilCamera", &FirearmScript::recoilCamera)
        .field("wantedrotation", &FirearmScript::wantedrotation)
        .field("canaim", &FirearmScript::canaim)
        .field("canfire", &FirearmScript::canfire)
        .field("canreload", &FirearmScript::canreload)
        .field("retract", &FirearmScript::retract)
        .field("isreloading", &FirearmScript::isreloading)
        .field("grenadethrower", &FirearmScript::grenadethrower)
        .field("meleeweapon", &FirearmScript::meleeweapon)
        .field("rayfirer", &FirearmScript::rayfirer)
        .field("player", &FirearmScript::player)
        .operation("fire", &FirearmScript::fire)
        .operation("reload", &FirearmScript::reload)
        .operation("doRetract", &FirearmScript::doRetract)
        .operation("doNormal", &FirearmScript::doNormal)
        .operation("pickAmmo", &FirearmScript::pickAmmo);
}

void FirearmScript::EnsureReflected() {
    ws::TypeInfo& base = ws::detail::TypeStorage<FirearmScript>();
    // A filled name marks the shared type as done, so repeated calls do not add the fields a
    // second time.
    if (!base.name.empty()) return;
    base.name = "FirearmScript";
    ws::TypeBuilder<FirearmScript> b(base);
    Reflect(b);
}

void FirearmScript::Awake() {
    canaim = true;
    if (ws::GameObject* r = rayfirer.get()) weaponfirer = r->GetComponent<raycastfire>();
    if (ws::GameObject* p = player.get()) playercontrol = p->GetComponent<playercontroller>();
    myanimation = GetComponent<ws::Animation>();
    if (ws::GameObject* cam = recoilCamera.get())
        cameracontroller = cam->GetComponent<camerarotate>();
}

void FirearmScript::Start() {
    // The magazine size is whatever the gun starts with: currentammo 8 makes clipSize 8, even if
    // the field was set to 20.
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (ws::Animation* anim = myanimation.get()) anim->Stop();
    for (ws::AudioSource* src : {myAudioSource.get(), fireAudioSource.get()})
        if (src) src->Stop();
    Ready();
}

void FirearmScript::Ready() {
    if (!weaponfirer)
        if (ws::GameObject* r = rayfirer.get()) weaponfirer = r->GetComponent<raycastfire>();
    if (raycastfire* shots = weaponfirer.get()) {
        shots->inaccuracy = inaccuracy;
        shots->damage = damage;
        shots->range = range;
        shots->force = force;
        shots->projectilecount = projectilecount;
    }
    // The ammo message goes out once, when the inventory is first found. Later doNormal calls skip
    // it and only refresh the aim and the magazine count.
    if (!inventory) {
        if (ws::GameObject* p = player.get()) inventory = p->GetComponent<weaponselector>();
        if (inventory) {
            if (CountsRounds())
                TellInventory("InitCurrentWeaponAmmo", ammo);
            else
                TellInventory("UpdateCurrentWeaponAmmo", -1);
        }
    }
    ShowAim(player.get(), inventory.get(), true);
    // The read-out shows the magazine from the first frame.
    if (weaponselector* inv = inventory.get()) inv->currentammo = currentammo;
}

void FirearmScript::TellInventory(const char* message, const ws::Value& arg) {
    if (ws::GameObject* p = player.get())
        p->SendMessage(message, arg, ws::SendMessageOptions::DontRequireReceiver);
}

bool FirearmScript::AimHeld() const {
    return ws::Input::GetButton("Aim") || ws::Input::GetAxis("Aim") > kTriggerPressed;
}

bool FirearmScript::ReadyToFire() const { return !AnimationPlaying() && !cycling; }

void FirearmScript::PlayClip(const std::shared_ptr<ws::AnimationClip>& clip, float clipSpeed) {
    ws::Animation* anim = myanimation.get();
    if (!anim || !clip) return;
    anim->Play(clip);
    if (ws::AnimationState* state = anim->State(clip->name)) state->speed = clipSpeed;
}

// Length at normal speed; a caller that plays the clip faster has to divide by that speed itself.
float FirearmScript::ClipTime(const std::shared_ptr<ws::AnimationClip>& clip) const {
    return clip ? clip->length : 0.0f;
}

void FirearmScript::PlayOnce(ws::AudioSource* source, const std::shared_ptr<ws::AudioClip>& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

void FirearmScript::doRetract() {
    if (ws::Animation* anim = myanimation.get()) anim->Play(hideAnim);
}

void FirearmScript::doNormal() { Ready(); }

void FirearmScript::pickAmmo(int count) { ammo = count; }

// A held "Fire1" button reads as 1 on its axis. The state of the press is the player's,
// kept by the inventory, so that a gun brought out while the trigger is still down after
// the wheel's confirming click does not fire either.
bool FirearmScript::FireHeld() {
    weaponselector* inv = inventory.get();
    // A reference, so the writes below land in the inventory's flag when there is one and carry
    // over to the next gun.
    bool& heldBack = inv ? inv->triggerHeldBack : triggerHeldBack_;
    if (ws::Input::GetAxis("Fire1") <= kTriggerPressed) {
        heldBack = false;
        return false;
    }
    // Once set, the flag outlasts its cause: after the panel closes, a trigger still down gives
    // false until the axis drops.
    if (FiringHeldBack()) heldBack = true;
    return !heldBack;
}

// A result or pause panel is up, the weapon wheel is out, or the mouse press landed on the
// interface (a button, a slider, a panel's backdrop).
bool FirearmScript::FiringHeldBack() const {
    if (GameManager::PlayHeldBack()) return true;
    if (const weaponselector* inv = inventory.get(); inv && (inv->inventoryOn || inv->oldinventoryOn))
        return true;
    return ws::Input::GetMouseButton(0) && ws::IsPointerOverUi();
}

bool FirearmScript::AnimationPlaying() const {
    const ws::Animation* anim = myanimation.get();
    return anim && anim->isPlaying();
}

void FirearmScript::ReloadCommand() {
    if (currentammo != clipSize && ammo >= 1) reload();
}

void FirearmScript::Update() {
    const float dt = ws::Time::deltaTime();
    const float s = speed * dt;
    weaponselector* inv = inventory.get();

    // Cleared each frame; SetPose turns it on again only for a script that reads "Aim", in a pose
    // that may aim.
    canaim = false;
    if (ws::Input::GetButton("Reload")) ReloadCommand();
    // SetPose comes later in the frame, so the spread it picks reaches the raycastfire here one
    // frame on.
    if (raycastfire* shots = weaponfirer.get()) shots->inaccuracy = inaccuracy;

    // Closes a share of the gap each frame: from 65 towards 45 with a frame of 0.02 s, the share
    // is 0.04 and the view becomes 64.2.
    if (ws::Camera* cam = ws::Camera::main())
        cam->fieldOfView = ws::Mathf::Lerp(cam->fieldOfView, nextField, dt * kFieldEase);
    if (auto* cam = KeptComponent(weaponCameraLens_, weaponcamera.get()))
        cam->fieldOfView = ws::Mathf::Lerp(cam->fieldOfView, weaponnextfield, dt * kFieldEase);

    if (inv) inv->currentammo = currentammo;

    // canfire still dates from before this frame's SetPose, so a running or put-away pose blocks
    // the throw. The time of the last throw sits on the inventory, not the gun: a throw at 10 s
    // lets the next go only after 11 s.
    if (inv && ReadsGrenade() && ws::Input::GetButton("ThrowGrenade") && !AnimationPlaying() && inv->grenade >= 1 &&
        canfire && ws::Time::timeSinceLevelLoad() > inv->lastGrenade + kGrenadeGap) {
        inv->lastGrenade = ws::Time::timeSinceLevelLoad();
        StartRoutine(GrenadeRoutine());
    }
    if (ws::Input::GetButton("Melee") && !AnimationPlaying() && canfire)
        StartRoutine(MeleeRoutine());

    // Has to come before the checks below: it sets canfire afresh, and the empty-magazine branch
    // then overrules it. The other way round, an empty gun would be allowed to fire again.
    SetPose(s);
    ws::Transform* model = transform();
    model->SetLocalRotation(ws::Quaternion::Lerp(
        model->localRotation(), ws::Quaternion::Euler(wantedrotation), kTiltSpeed * s));

    if (currentammo < 1) {
        if (ammo < 1) {
            canfire = canreload = false;
            ws::AudioSource* src = myAudioSource.get();
            // FireHeld is asked first, so the held-back state keeps up even without an audio
            // source; isPlaying keeps a held trigger from stacking clicks.
            if (FireHeld() && src && !src->isPlaying()) src->PlayOneShot(emptySound);
        } else {
            // Asked every frame while the magazine is empty; MayReload refuses until the firing
            // clip has played out, and a later call then starts the reload.
            reload();
        }
    }

    if (!isreloading && canfire) {
        ShowAim(player.get(), inventory.get(), true);
        if (FireHeld()) fire();
    } else {
        ShowAim(player.get(), inventory.get(), false);
    }
}

// Sets the flags, spread, kick and view targets along with the position. MoveTowards stops at its
// target, so a long frame does not overshoot the pose.
void FirearmScript::SetPose(float step) {
    ws::Transform* model = transform();
    aiming = false;
    if (!retract) {
        const playercontroller* body = playercontrol.get();
        if (body && body->running) {
            canfire = false;
            model->SetLocalPosition(
                ws::Vector3::MoveTowards(model->localPosition(), runposition, step));
            wantedrotation = {runXrotation, runYrotation, 0};
        } else {
            canfire = true;
            wantedrotation = {};
            const bool mayAim = ReadsAim() && !isreloading;
            aiming = mayAim && AimCommand(AimHeld());
            if (ReadsAim()) canaim = mayAim;
            // Rewritten every frame in these two poses, as is recoil below; lasting changes belong
            // in spreadNormal, spreadAim or NormalRecoil.
            inaccuracy = aiming ? spreadAim : spreadNormal;
            model->SetLocalPosition(ws::Vector3::MoveTowards(
                model->localPosition(), aiming ? aimposition : normalposition, step));
            recoil = aiming ? kAimRecoil : NormalRecoil();
            if (aiming) {
                nextField = aimFOV;
                weaponnextfield = weaponaimFOV;
                // Returns here so that the normal view targets at the end do not overwrite the
                // aimed ones.
                return;
            }
        }
    } else {
        // Keeps the gun from firing for as long as retract stays on. wantedrotation is left alone,
        // so the model keeps the last tilt it was given.
        canaim = canfire = false;
        model->SetLocalPosition(
            ws::Vector3::MoveTowards(model->localPosition(), retractPos, 2 * step));
    }
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
}

void FirearmScript::fire() {
    // The firing clip sets the rate of fire.
    if (!ReadyToFire()) return;
    ws::Transform* model = transform();
    ws::Vector3 p = model->localPosition();
    // A small random jolt back along z, 0.01 to 0.05 units; SetPose brings the model home over the
    // next frames.
    p.z += ws::Random::Range(-0.05f, -0.01f);
    model->SetLocalPosition(p);
    if (camerarotate* look = cameracontroller.get())
        look->dorecoil(recoil);
    StartRoutine(MuzzleFlashRoutine());
    Shoot();
    if (ws::AudioSource* src = fireAudioSource.get()) {
        src->pitch = 0.9f + 0.1f * ws::Random::value();
        src->PlayOneShot(fireSound);
    }
    PlayClip(fireAnim, fireAnimSpeed);
    currentammo -= 1;
    StartRoutine(ShellRoutine(shellejectdelay));
    AfterShot();
    // With a firing clip just started, MayReload says no here and Update asks again once it ends;
    // a gun without one can reload at once.
    if (currentammo <= 0) reload();
}

void FirearmScript::Shoot() {
    if (raycastfire* shots = weaponfirer.get()) shots->fire();
}
bool FirearmScript::MayReload() const { return !AnimationPlaying() && canreload && !isreloading; }

void FirearmScript::reload() {
    if (!MayReload()) return;
    // Read once and shared by both routines, which keeps them in step: for a 2 s clip the magazine
    // disappears at 0 s, returns with the refill at 1 s, and the gun is ready at 2 s.
    const float length = ReloadLength();
    StartRoutine(RefillRoutine(length));
    StartRoutine(MagazineRoutine(length * 0.5f));
    if (ws::AudioSource* src = myAudioSource.get()) {
        src->clip = reloadSound;
        src->loop = false;
        src->volume = 1;
        src->Play();
    }
    if (ws::Animation* anim = myanimation.get()) anim->Play(ReloadClip());
    ReloadStarted(length);
}

ws::Routine FirearmScript::RefillRoutine(float length) {
    // Climbing and switching stay locked until the end of this routine, so an early return added
    // in between would have to unlock both.
    if (playercontroller* body = playercontrol.get()) body->canclimb = false;
    if (weaponselector* inv = inventory.get()) inv->canswitch = false;
    const int left = currentammo;
    isreloading = true;
    canaim = false;
    co_await ws::WaitForSeconds{length * 0.5f};
    // A full magazine, or what the reserve still holds; what was left in the magazine is
    // not returned to the reserve.
    currentammo = ws::Mathf::Clamp(clipSize, clipSize - left, ammo);
    // With clipSize 20, 5 left and a reserve of 50, the magazine becomes 20 and the reserve 30: a
    // full 20 is drawn, not the missing 15.
    ammo -= ws::Mathf::Clamp(clipSize, clipSize, ammo);
    Refilled();
    TellInventory("UpdateCurrentWeaponAmmo", ammo);
    co_await ws::WaitForSeconds{length * 0.5f};
    isreloading = false;
    canaim = true;
    if (weaponselector* inv = inventory.get()) inv->canswitch = true;
    if (playercontroller* body = playercontrol.get()) body->canclimb = true;
}

ws::Routine FirearmScript::MagazineRoutine(float seconds) {
    if (ws::GameObject* mag = clipShell.get()) mag->SetActive(false);
    co_await ws::WaitForSeconds{seconds};
    if (ws::GameObject* mag = clipShell.get()) mag->SetActive(true);
}

ws::Routine FirearmScript::MuzzleFlashRoutine() {
    if (ws::ParticleSystem* smoke = muzzlesmoke.get()) smoke->Emit(1);
    ws::GameObject* flash = muzzle.get();
    if (!flash) co_return;
    flash->transform()->SetLocalEulerAngles({0, 0, ws::Random::Range(0.0f, 360.0f)});
    flash->SetActive(true);
    co_await ws::WaitForSeconds{kFlashTime};
    // Looked up again instead of keeping the pointer across the wait, as the object may be gone by
    // then.
    if (ws::GameObject* f = muzzle.get()) f->SetActive(false);
}

ws::Routine FirearmScript::ShellRoutine(float delay) {
    co_await ws::WaitForSeconds{delay};
    // Read after the delay, so the case leaves from where shellPos is by then, not where it was at
    // the shot.
    ws::GameObject* templ = shell.get();
    ws::Transform* at = shellPos.get();
    if (!templ || !at) co_return;
    ws::GameObject* copy = ws::Instantiate(templ, at->position(), at->rotation());
    if (auto* body = copy ? copy->GetComponent<ws::Rigidbody>() : nullptr) {
        body->AddRelativeForce(kShellPush);
        body->AddRelativeTorque(kShellSpin);
    }
}

ws::Routine FirearmScript::GrenadeRoutine() {
    // Covers the time until the next SetPose, which then keeps canfire off itself while retract is
    // set.
    canfire = false;
    retract = true;
    ws::GameObject* arm = grenadethrower.get();
    if (arm) {
        arm->SetActive(true);
        arm->BroadcastMessage("throwstuff", {}, ws::SendMessageOptions::DontRequireReceiver);
    }
    co_await ws::WaitForSeconds{ClipLength(arm)};
    retract = false;
    // SetPose works both out again on the next frame, so a running player still cannot fire.
    canaim = canfire = true;
    if (ws::GameObject* a = grenadethrower.get()) a->SetActive(false);
}

ws::Routine FirearmScript::MeleeRoutine() {
    ws::GameObject* arm = meleeweapon.get();
    // Leaves before any flag is touched: with no arm, or one still out from an earlier swing, the
    // gun stays as it was.
    if (!arm || arm->activeSelf()) co_return;
    retract = true;
    canfire = false;
    arm->SetActive(true);
    arm->BroadcastMessage("melee", {}, ws::SendMessageOptions::DontRequireReceiver);
    co_await ws::WaitForSeconds{ClipLength(arm)};
    retract = false;
    canaim = canfire = true;
    if (ws::GameObject* a = meleeweapon.get()) a->SetActive(false);
}

// Sets cycling, which ReadyToFire tests, until both clips have played. The first wait is the
// firing clip's length at its playing speed: 0.66 s at speed 1.1 takes 0.6 s. The parameters are
// taken by value because the routine outlives the call, and a reference could dangle after the
// first wait.
ws::Routine FirearmScript::CycleRoutine(std::shared_ptr<ws::AnimationClip> clip,
                                        std::shared_ptr<ws::AudioClip> sound) {
    cycling = true;
    co_await ws::WaitForSeconds{fireAnimSpeed > 0 ? ClipTime(fireAnim) / fireAnimSpeed : 0.0f};
    PlayClip(clip);
    PlayOnce(myAudioSource.get(), sound);
    co_await ws::WaitForSeconds{ClipTime(clip)};
    cycling = false;
}

// Adds to what is in the magazine, where RefillRoutine replaces it. It takes the same locks at the
// start and gives them back at the end, so they hold through every round.
ws::Routine FirearmScript::SingleLoadRoutine(
    std::shared_ptr<ws::AnimationClip> opening,
    std::function<std::shared_ptr<ws::AnimationClip>(int)> each,
    std::shared_ptr<ws::AnimationClip> closing, std::shared_ptr<ws::AudioClip> sound) {
    if (playercontroller* body = playercontrol.get()) body->canclimb = false;
    if (weaponselector* inv = inventory.get()) inv->canswitch = false;
    isreloading = true;
    canaim = false;
    PlayClip(opening);
    co_await ws::WaitForSeconds{ClipTime(opening)};
    // Both counts are read afresh on each pass, so a reserve changed during the reload is taken
    // into account. With clipSize 6, 4 loaded and a reserve of 1, place 5 is filled and the loop
    // ends with the reserve at 0.
    while (currentammo < clipSize && ammo >= 1) {
        std::shared_ptr<ws::AnimationClip> clip = each(currentammo + 1);
        PlayClip(clip);
        PlayOnce(myAudioSource.get(), sound);
        co_await ws::WaitForSeconds{ClipTime(clip)};
        // A round counts only once its clip has ended, and Loaded then gets the place just filled.
        currentammo += 1;
        ammo -= 1;
        Loaded(currentammo);
    }
    TellInventory("UpdateCurrentWeaponAmmo", ammo);
    PlayClip(closing);
    co_await ws::WaitForSeconds{ClipTime(closing)};
    isreloading = false;
    canaim = true;
    if (weaponselector* inv = inventory.get()) inv->canswitch = true;
    if (playercontroller* body = playercontrol.get()) body->canclimb = true;
}
