// The player's body. The hunter never walks: nothing here moves the body. Each frame it
// keeps the posture and its feedback in step with the input and the body's physical
// state: crouching and standing (capsule and camera height), jumps with their sounds and
// animator flags, running, footstep loops, ladders, landing sounds and fall damage, hit
// points with regeneration, the health read-out, the red pain flash, and the dead body
// that takes the player's place at zero hit points. `Damage` is the one way to hurt the
// player.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/ui.h"

class playerrotate;
class weaponselector;

class playercontroller : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<playercontroller>& t);

    // The flash is fully opaque at this many hit points lost, whatever the maximum.
    static constexpr float kFlashScale = 1000;
    static constexpr float kFlashFade = 0.5f;  // scaled seconds
    static constexpr float kCrouchCheckReach = 2.2f;

    float hitpoints = 1000;
    float maxhitpoints = 1000;
    float regen = 100;  // per second below the maximum
    ws::Ref<ws::Text> healthtext;
    std::vector<std::shared_ptr<ws::AudioClip>> hurtsounds;  // at least two
    ws::Ref<ws::Image> painflashtexture;
    ws::Ref<ws::GameObject> recoilCamera;  // carries the vertical look
    float speed = 4;
    float normalspeed = 4;
    float runspeed = 8;
    float crouchspeed = 1;
    bool crouching = false;
    float crouchHeight = 1;
    float normalHeight = 2;
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float cameranextposition = 1.75f;
    float cameranewpositionY = 0;
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;
    bool running = false;
    bool canrun = true;
    bool canrun2 = true;
    bool canclimb = true;  // the weapons clear it during a reload
    ws::Vector3 localvelocity;
    // Set by a ladder while the body is inside it.
    bool climbladder = false;
    ws::Vector3 ladderforward;
    ws::Vector3 climbdirection;
    ws::Vector3 ladderposition;
    ws::Quaternion ladderRotation;
    float airTime = 0;
    float falltreshold = 2;
    float falldamage = 0;  // per second of air time
    bool prevGrounded = false;
    float nextcheck = 0;
    float dampTime = 2;
    ws::Ref<ws::AudioSource> myAudioSource;   // footstep and climbing loops
    ws::Ref<ws::AudioSource> myAudioSource2;  // jump, land and hurt sounds
    std::shared_ptr<ws::AudioClip> walkloop, runloop, crouchloop, climbloop, jumpclip, landclip;
    ws::Ref<ws::GameObject> Deadplayer;
    ws::Ref<ws::GameObject> weaponroot, head;
    ws::Ref<ws::Animator> weaponanimator, headanimator;
    ws::LayerMask mask;  // what blocks standing up
    ws::Ref<ws::CharacterController> controller;
    ws::Ref<playerrotate> rotatescript;
    ws::Ref<weaponselector> inventory;

    void Damage(float damage);
    void crouchcheck();

    void Awake() override;
    void Start() override;
    void Update() override;

    // The health read-out for a number of hit points: tenths, halves to the even one.
    static std::string HealthReadout(float hitpoints);

private:
    void LadderStep();
    void GroundStep(bool grounded);
    void SetPosture();
    void Footsteps();
    void PlayLoop(const std::shared_ptr<ws::AudioClip>& clip);
    void SetAnimatorBool(const char* name, bool value);
    void LandingSounds(bool grounded);
    void FadeFlash();

    float fallTime_ = 0;  // air time of the fall that may end this frame
    bool dead_ = false;
    float flashFrom_ = 0, flashTo_ = 0, flashElapsed_ = kFlashFade;
};
