// What every hand-held weapon script shares: the per-frame skeleton (reload command, shot
// spread, fields of view, grenade and melee commands, the poses of the model, its tilt,
// the empty magazine, firing while "Fire1" is held), the magazine and reserve, the refill,
// the muzzle flash and the ejected cases, and the answers to the inventory's messages.
// A weapon script derives from it and changes what sets it apart: the reload command, an
// aimed pose, or how a shot goes out.
#pragma once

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

class FirearmScript : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<FirearmScript>& t);
    // Fills the shared fields and operations once, for the weapon scripts to inherit.
    static void EnsureReflected();

    static constexpr float kRecoilScale = 20;  // view kick per unit of recoil per second
    static constexpr float kNormalRecoil = 5;
    static constexpr float kGrenadeGap = 1;  // seconds between accepted throws

    ws::Vector3 normalposition, retractPos, runposition;
    float runXrotation = 20, runYrotation = 0;
    float normalFOV = 65, weaponnormalFOV = 32;
    float nextField = 65, weaponnextfield = 32;
    float speed = 1;                           // pose speed, local units per second
    ws::Ref<ws::AudioSource> myAudioSource;    // reload and empty sounds
    ws::Ref<ws::AudioSource> fireAudioSource;  // shots
    std::shared_ptr<ws::AudioClip> emptySound, fireSound, reloadSound;
    int projectilecount = 1;
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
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

    // One shot; a weapon that does not shoot through the resolver (a blade, a flame, a
    // thrown bottle) puts its own in place.
    virtual void fire();
    void reload();
    // The shop's figures for a weapon that is not compared as a gun (a blade, a flame):
    // its own lines, or empty for the gun figures.
    virtual std::string ShopFigures() const { return {}; }
    // Messages from the inventory.
    void doRetract();
    void doNormal();
    void pickAmmo(int count);

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // "Reload" held: asks for a reload when the magazine is not full and the reserve holds
    // something.
    virtual void ReloadCommand();
    // Whether "ThrowGrenade" throws from this weapon (the fire bottle keeps its hand).
    virtual bool ReadsGrenade() const { return true; }
    // The readying step, run at start and on "doNormal".
    void Ready();
    // "Fire1" held, unless the press is held back (FiringHeldBack): then it stays held back
    // until it is let go, so a click that closes a panel or the wheel never becomes a shot.
    bool FireHeld();
    bool FiringHeldBack() const;

    ws::Routine RefillRoutine(float length);
    ws::Routine MagazineRoutine(float seconds);
    ws::Routine MuzzleFlashRoutine();
    ws::Routine ShellRoutine(float delay);
    ws::Routine GrenadeRoutine();
    ws::Routine MeleeRoutine();

private:
    bool triggerHeldBack_ = false;  // used when no inventory keeps the player's one trigger
    void SetPose(float step);
    bool AnimationPlaying() const;
};
