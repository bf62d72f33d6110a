// What every hand-held weapon script shares: the per-frame skeleton (reload command, shot
// spread, fields of view, grenade and melee commands, the poses of the model, its tilt,
// the empty magazine, firing while "Fire1" is held), the magazine and reserve, the refill,
// the muzzle flash and the ejected cases, and the answers to the inventory's messages.
// While "Aim" is held the model goes to its aimed pose: `aimposition`, the narrower fields
// of view, the tighter spread and a light kick (a hunter's zoom on far birds). A weapon
// script derives from it and changes what sets it apart: whether and how it aims, the
// reload, when a shot may go, what follows a shot.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/effects.h"
#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/routine.h"

class raycastfire;
class playercontroller;
class weaponselector;
class camerarotate;
namespace ws {
class Camera;
}  // namespace ws

class FirearmScript : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<FirearmScript>& t);
    // Fills the shared fields and operations once, for the weapon scripts to inherit.
    static void EnsureReflected();

    static constexpr float kNormalRecoil = 5;
    static constexpr float kAimRecoil = 1;
    static constexpr float kTriggerPressed = 0.1f;  // an axis above this counts as pressed
    static constexpr float kGrenadeGap = 1;  // seconds between accepted throws

    ws::Vector3 normalposition, retractPos, runposition, aimposition;
    float runXrotation = 20, runYrotation = 0;
    float normalFOV = 65, weaponnormalFOV = 32;
    float aimFOV = 45, weaponaimFOV = 20;
    float nextField = 65, weaponnextfield = 32;
    float speed = 1;                           // pose speed, local units per second
    ws::Ref<ws::AudioSource> myAudioSource;    // reload and empty sounds
    ws::Ref<ws::AudioSource> fireAudioSource;  // shots
    std::shared_ptr<ws::AudioClip> emptySound, fireSound, reloadSound;
    int projectilecount = 1;
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float smoothdamping = 2;
    float force = 500, damage = 50, range = 100;
    float recoil = kNormalRecoil;
    // The firing clip's length over its speed sets the rate of fire.
    std::shared_ptr<ws::AnimationClip> fireAnim, reloadAnim, hideAnim;
    float fireAnimSpeed = 1.1f;
    ws::Ref<ws::GameObject> shell;  // ejected case template
    ws::Ref<ws::Transform> shellPos;
    float shellejectdelay = 0;
    int ammo = 200;  // reserve
    int currentammo = 20, clipSize = 20;
    ws::Ref<ws::GameObject> muzzle;
    ws::Ref<ws::ParticleSystem> muzzlesmoke;
    ws::Ref<ws::GameObject> clipShell;  // the magazine, hidden during a reload
    ws::Ref<ws::GameObject> weaponcamera, recoilCamera;
    ws::Vector3 wantedrotation;
    bool canaim = true, canfire = true, canreload = true;
    bool retract = false, isreloading = false;
    ws::Ref<ws::GameObject> grenadethrower, meleeweapon;
    ws::Ref<ws::GameObject> rayfirer, player;
    ws::Ref<raycastfire> weaponfirer;
    ws::Ref<playercontroller> playercontrol;
    ws::Ref<weaponselector> inventory;
    ws::Ref<camerarotate> cameracontroller;
    ws::Ref<ws::Animation> myanimation;
    bool aiming = false;  // the aimed pose is taken this frame

    // One shot, when the gun is ready for it (ReadyToFire); a weapon that does not shoot
    // through the resolver (a blade, a flame, a thrown bottle) puts its own in place.
    virtual void fire();
    virtual void reload();
    // For the shop's figures: seconds from one shot to the next on a held trigger, and for
    // a reload of an empty magazine.
    virtual float ShotCycle() const { return fireAnimSpeed > 0 ? ClipTime(fireAnim) / fireAnimSpeed : 0.0f; }
    virtual float FullReload() const { return ReloadLength(); }
    // The shop's figures for a weapon that is not compared as a gun (a blade, a flame):
    // its own lines, or empty for the gun figures.
    virtual std::string ShopFigures() const { return {}; }
    // Messages from the inventory.
    virtual void doRetract();
    virtual void doNormal();
    void pickAmmo(int count);

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // Whether this script reads "Aim" at all; the game's own gun does not.
    virtual bool ReadsAim() const { return true; }
    // "Aim" held (button, or axis above 0.1) in a pose that may aim; true takes the aimed
    // pose. A script that does something else with "Aim" answers false.
    virtual bool AimCommand(bool held) { return held; }
    // Whether a shot may go now. By default: the firing clip (and any routine that follows
    // a shot, `cycling`) has played out.
    virtual bool ReadyToFire() const;
    // What follows a shot, after the magazine count went down (pump, bolt, belt, side).
    virtual void AfterShot() {}
    // The view kick of the normal pose.
    virtual float NormalRecoil() const { return kNormalRecoil; }
    // How long a reload takes (the refill lands halfway), and what else starts with it.
    virtual std::shared_ptr<ws::AnimationClip> ReloadClip() const { return reloadAnim; }
    virtual float ReloadLength() const { return ClipTime(ReloadClip()); }
    virtual void ReloadStarted(float /*length*/) {}
    // The magazine was just refilled (the cartridges a gun shows come back).
    virtual void Refilled() {}
    // Plays `clip` on the model at `speed`.
    void PlayClip(const std::shared_ptr<ws::AnimationClip>& clip, float clipSpeed = 1);
    float ClipTime(const std::shared_ptr<ws::AnimationClip>& clip) const;
    void PlayOnce(ws::AudioSource* source, const std::shared_ptr<ws::AudioClip>& clip);
    bool AnimationPlaying() const;
    bool AimHeld() const;
    // Messages to the inventory on the player object; nothing happens without one.
    void TellInventory(const char* message, const ws::Value& arg = {});

    // "Reload" held: asks for a reload when the magazine is not full and the reserve holds
    // something.
    virtual void ReloadCommand();
    // Whether "ThrowGrenade" throws from this weapon (the fire bottle keeps its hand).
    virtual bool ReadsGrenade() const { return true; }
    // Whether it fires rounds the read-out counts; a blade's reserve is -1, shown as nothing.
    virtual bool CountsRounds() const { return true; }
    // The readying step, run at start and on "doNormal".
    void Ready();
    // "Fire1" held, unless the press is held back (FiringHeldBack): then it stays held back
    // until it is let go, so a click that closes a panel or the wheel never becomes a shot.
    bool FireHeld();
    bool FiringHeldBack() const;
    // How a shot goes out: through the shot resolution, unless the weapon launches something.
    virtual void Shoot();
    // The poses of the model for this frame (normal, running, put away); an aimed pose
    // extends it.
    virtual void SetPose(float step);

    ws::Routine RefillRoutine(float length);
    ws::Routine MagazineRoutine(float seconds);
    ws::Routine MuzzleFlashRoutine();
    ws::Routine ShellRoutine(float delay);
    ws::Routine GrenadeRoutine();
    ws::Routine MeleeRoutine();
    // After the firing clip: `clip` and `sound` (a pump, a bolt); no shot until it is over.
    ws::Routine CycleRoutine(std::shared_ptr<ws::AnimationClip> clip,
                             std::shared_ptr<ws::AudioClip> sound);
    // A reload one round at a time: `opening`, then per round the clip `each` gives for the
    // round it loads (1 = the first place) with `sound`, then `closing`. Each round takes
    // one from the reserve; `Loaded(k)` follows the k-th place being filled.
    ws::Routine SingleLoadRoutine(std::shared_ptr<ws::AnimationClip> opening,
                                  std::function<std::shared_ptr<ws::AnimationClip>(int)> each,
                                  std::shared_ptr<ws::AnimationClip> closing,
                                  std::shared_ptr<ws::AudioClip> sound);
    virtual void Loaded(int /*place*/) {}
    // Whether a reload may start now.
    bool MayReload() const;

    bool cycling = false;  // a routine after the shot (pump, bolt) is under way

private:
    bool triggerHeldBack_ = false;  // used when no inventory keeps the player's one trigger
    ws::Ref<ws::Camera> weaponCameraLens_;  // the camera on `weaponcamera`, found on first use
};
