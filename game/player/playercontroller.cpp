/*
 * Keeps the player's state from frame to frame: health, posture, speed class, ladder, sounds and
 * animator values. Update runs either LadderStep or GroundStep, then checks for death, eases the
 * camera height, feeds the animators and plays the landing sounds, and last regenerates health and
 * fades the pain flash. The steps talk through fields, so their order matters: GroundStep leaves
 * the fall time that LandingSounds reads, and the speed it chooses is what the next frame's
 * Footsteps compares with. Damage only lowers `hitpoints`; death is decided in Update.
 */
#include "game/player/playercontroller.h"

#include <cmath>
#include <string>

#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {
constexpr float kMovingThreshold = 0.1f;  // share of the speed class that counts as moving
// Forward speed, along the body's own z axis, that must be exceeded before running is allowed.
constexpr float kRunForward = 0.5f;
constexpr float kCameraEase = 4;
// A fixed step for damping the animators' "speed", used in place of the frame time.
constexpr float kAnimatorStep = 0.1f;
constexpr float kLandingSoundGap = 0.8f;
}  // namespace

void playercontroller::Reflect(ws::TypeBuilder<playercontroller>& t) {
    t.field("hitpoints", &playercontroller::hitpoints)
        .field("maxhitpoints", &playercontroller::maxhitpoints)
        .field("regen", &playercontroller::regen)
        .field("healthtext", &playercontroller::healthtext)
        .field("hurtsounds", &playercontroller::hurtsounds)
        .field("painflashtexture", &playercontroller::painflashtexture)
        .field("recoilCamera", &playercontroller::recoilCamera)
        .field("speed", &playercontroller::speed)
        .field("normalspeed", &playercontroller::normalspeed)
        .field("runspeed", &playercontroller::runspeed)
        .field("crouchspeed", &playercontroller::crouchspeed)
        .field("crouching", &playercontroller::crouching)
        .field("crouchHeight", &playercontroller::crouchHeight)
        .field("normalHeight", &playercontroller::normalHeight)
        .field("camerahighposition", &playercontroller::camerahighposition)
        .field("cameralowposition", &playercontroller::cameralowposition)
        .field("cameranextposition", &playercontroller::cameranextposition)
        .field("cameranewpositionY", &playercontroller::cameranewpositionY)
        .field("jumpinterval", &playercontroller::jumpinterval)
        .field("nextjump", &playercontroller::nextjump)
        .field("running", &playercontroller::running)
        .field("canrun", &playercontroller::canrun)
        .field("canrun2", &playercontroller::canrun2)
        .field("canclimb", &playercontroller::canclimb)
        .field("localvelocity", &playercontroller::localvelocity)
        .field("climbladder", &playercontroller::climbladder)
        .field("ladderforward", &playercontroller::ladderforward)
        .field("climbdirection", &playercontroller::climbdirection)
        .field("ladderposition", &playercontroller::ladderposition)
        .field("ladderRotation", &playercontroller::ladderRotation)
        .field("airTime", &playercontroller::airTime)
        .field("falltreshold", &playercontroller::falltreshold)
        .field("falldamage", &playercontroller::falldamage)
        .field("prevGrounded", &playercontroller::prevGrounded)
        .field("nextcheck", &playercontroller::nextcheck)
        .field("dampTime", &playercontroller::dampTime)
        .field("myAudioSource", &playercontroller::myAudioSource)
        .field("myAudioSource2", &playercontroller::myAudioSource2)
        .field("walkloop", &playercontroller::walkloop)
        .field("runloop", &playercontroller::runloop)
        .field("crouchloop", &playercontroller::crouchloop)
        .field("climbloop", &playercontroller::climbloop)
        .field("jumpclip", &playercontroller::jumpclip)
        .field("landclip", &playercontroller::landclip)
        .field("Deadplayer", &playercontroller::Deadplayer)
        .field("weaponroot", &playercontroller::weaponroot)
        .field("head", &playercontroller::head)
        .field("mask", &playercontroller::mask)
        .operation("Damage", &playercontroller::Damage)
        .operation("crouchcheck", &playercontroller::crouchcheck);
}

// Shows a tenth of the hitpoints as a whole number: 996 reads "100", and 4 reads "0" although the
// player is still alive.
std::string playercontroller::HealthReadout(float hitpoints) {
    // nearbyint rounds in the default mode: halves go to the even neighbour.
    return std::to_string(static_cast<long>(std::nearbyint(hitpoints / 10.0f)));
}

// Parts that are not found stay null and are tested where they are used. Without a character
// controller, Update does nothing at all.
void playercontroller::Awake() {
    if (ws::GameObject* w = weaponroot.get()) weaponanimator = w->GetComponent<ws::Animator>();
    if (ws::GameObject* h = head.get()) headanimator = h->GetComponent<ws::Animator>();
    controller = GetComponent<ws::CharacterController>();
    rotatescript = GetComponent<playerrotate>();
    inventory = GetComponent<weaponselector>();
}

void playercontroller::Start() {
    // Set before the first Update because the movement checks divide by `speed`; for the same
    // reason the three speed settings must not be 0.
    speed = normalspeed;
    if (ws::Image* flash = painflashtexture.get()) flash->color.a = 0;
    flashFrom_ = flashTo_ = 0;
    // A full elapsed time marks the fade as finished, so the flash stays clear until the health
    // calls for a new opacity.
    flashElapsed_ = kFlashFade;
    cameranextposition = camerahighposition;
}

// Several hits in one frame simply add up, since nothing here reacts to reaching zero.
void playercontroller::Damage(float damage) {
    // A third of the damage becomes the kick: 30 sends 10, which camerarotate's dorecoil turns
    // into about 3.3 degrees. A camera object without a receiver is accepted.
    if (ws::GameObject* cam = recoilCamera.get())
        cam->SendMessage("dorecoil", damage / 3, ws::SendMessageOptions::DontRequireReceiver);
    // The hurt sound needs this source to be silent, so a hit taken while footsteps or climbing
    // are heard makes no sound of its own.
    ws::AudioSource* loop = myAudioSource.get();
    // Two clips at least: the one just played waits at the front, so it never plays twice
    // in a row. With fewer the level has no hurt sound, but the hit still counts.
    if (loop && !loop->isPlaying() && hitpoints >= 0 && hurtsounds.size() >= 2) {
        // The range starts at 1 to pass over the clip waiting at the front; with three clips the
        // choice is index 1 or 2.
        const int i = ws::Random::Range(1, static_cast<int>(hurtsounds.size()));
        if (ws::AudioSource* once = myAudioSource2.get()) {
            // A pitch between 0.9 and 1.0 varies repeated hits.
            once->pitch = 0.9f + 0.1f * ws::Random::value();
            once->PlayOneShot(hurtsounds[static_cast<size_t>(i)]);
        }
        std::swap(hurtsounds[0], hurtsounds[static_cast<size_t>(i)]);
    }
    hitpoints -= damage;
}

// Flips the flag only. Body height and camera target follow when SetPosture next runs, which needs
// the player to be on the ground.
void playercontroller::crouchcheck() {
    // A low ceiling blocks standing up and crouching down alike.
    if (!ws::Physics::Raycast(transform()->position(), ws::Vector3::up(), kCrouchCheckReach, mask))
        crouching = !crouching;
}

void playercontroller::Update() {
    ws::CharacterController* body = controller.get();
    if (!body) return;
    const bool grounded = body->isGrounded();
    // Velocity in the body's own axes, so that z means forward whichever way the player faces.
    localvelocity = transform()->InverseTransformDirection(body->velocity());

    // At the foot of a ladder the player is still grounded and takes the ground step; climbing
    // starts once the feet are off the ground. `canclimb` comes from SetPosture and is false after
    // crouching.
    if (climbladder && !grounded && canclimb)
        LadderStep();
    else
        GroundStep(grounded);

    // `dead_` limits the replacement object to one. The rest of Update still runs after the
    // Destroy call, and fall damage dealt further down is judged on the next frame.
    if (hitpoints <= 0 && !dead_) {
        dead_ = true;
        if (ws::GameObject* dead = Deadplayer.get())
            ws::Instantiate(dead, transform()->position(), transform()->rotation());
        ws::Destroy(gameObject());
    }

    if (ws::Camera* cam = ws::Camera::main()) {
        ws::Transform* ct = cam->transform();
        ws::Vector3 p = ct->localPosition();
        // Covers a share of the remaining distance per frame: at 0.025 s the share is 0.1. This
        // smooths the change between standing and crouching heights.
        cameranewpositionY =
            ws::Mathf::Lerp(p.y, cameranextposition, ws::Time::deltaTime() * kCameraEase);
        ct->SetLocalPosition({p.x, cameranewpositionY, p.z});
    }

    for (ws::Animator* a : {weaponanimator.get(), headanimator.get()}) {
        if (!a) continue;
        a->SetBool("grounded", grounded);
        a->SetFloat("speed", localvelocity.magnitude(), dampTime, kAnimatorStep);
    }

    // Has to come after the ground step, which fills `fallTime_`, and before `prevGrounded` is
    // overwritten, because it detects take-off and landing by comparing the two states.
    LandingSounds(grounded);
    prevGrounded = grounded;

    // Regeneration comes before the readout and the flash, so both show the same final value for
    // the frame.
    if (hitpoints < maxhitpoints) hitpoints += regen * ws::Time::deltaTime();
    if (ws::Text* text = healthtext.get()) text->text = HealthReadout(hitpoints);
    FadeFlash();
}

// Clearing the air time keeps a climb from counting as a fall. The speed class is not touched, so
// the one chosen by the last ground step stays in use. Weapons remain hidden until GroundStep
// shows them again.
void playercontroller::LadderStep() {
    if (weaponselector* inv = inventory.get()) inv->hideweapons = true;
    airTime = 0;
    crouching = false;
    if (localvelocity.magnitude() / speed >= kMovingThreshold) {
        PlayLoop(climbloop);
    } else if (ws::AudioSource* loop = myAudioSource.get()) {
        loop->Stop();
    }
    // The turning component is told that a climb is on and given the ladder's direction;
    // GroundStep withdraws the flag.
    if (playerrotate* turn = rotatescript.get()) {
        turn->climbing = true;
        turn->ladderforward = ladderforward;
    }
}

void playercontroller::GroundStep(bool grounded) {
    if (weaponselector* inv = inventory.get()) inv->hideweapons = false;
    if (playerrotate* turn = rotatescript.get()) turn->climbing = false;
    const float now = ws::Time::time();
    if (grounded) {
        // Landing hurts by the air time of the fall, taken before it is cleared here.
        fallTime_ = airTime;
        // Cleared on each grounded frame, so `fallTime_` holds the fall's length only on the frame
        // of landing, the one in which LandingSounds uses it.
        airTime = 0;
        if (ws::Input::GetButtonDown("Crouch")) crouchcheck();
        // After the crouch key, so that a change of posture takes effect in the same frame.
        SetPosture();
        // Holding the button repeats the jump, but not sooner than `jumpinterval` after the last
        // one.
        if (ws::Input::GetButton("Jump") && now > nextjump) {
            nextjump = now + jumpinterval;
            if (ws::AudioSource* src = myAudioSource.get()) src->PlayOneShot(jumpclip);
            SetAnimatorBool("jump", true);
            // A jump from a crouch tries to stand up; under a low ceiling the player stays
            // crouched. The new posture is applied by the next grounded frame.
            if (crouching) crouchcheck();
        } else {
            SetAnimatorBool("jump", false);
        }
        Footsteps();
    } else {
        airTime += ws::Time::deltaTime();
        // No jump may follow a fall at once.
        nextjump = now + jumpinterval;
        if (ws::AudioSource* loop = myAudioSource.get()) loop->Pause();
    }
    // Both run flags are false while crouching, so a crouched player on the ground cannot run. The
    // check is also made in the air.
    if (ws::Input::GetButton("Fire2") && canrun && localvelocity.z > kRunForward && canrun2) {
        speed = runspeed;
        running = true;
    } else {
        speed = crouching ? crouchspeed : normalspeed;
        running = false;
    }
}

void playercontroller::SetPosture() {
    const float height = crouching ? crouchHeight : normalHeight;
    if (ws::CharacterController* body = controller.get()) {
        body->height = height;
        // Half the height keeps the bottom of the body at the object's origin: a height of 1.8 is
        // centred at 0.9, and 1.0 at 0.5.
        body->center = {0, height * 0.5f, 0};
    }
    canrun = canrun2 = canclimb = !crouching;
    // Only the target is set here; Update eases the camera to it.
    cameranextposition = crouching ? cameralowposition : camerahighposition;
}

void playercontroller::Footsteps() {
    ws::AudioSource* loop = myAudioSource.get();
    if (!loop) return;
    // Movement is judged relative to the speed class: at a speed of 4, moving at 0.3 is a share of
    // 0.075 and counts as standing still.
    if (localvelocity.magnitude() / speed < kMovingThreshold) {
        loop->Pause();
        return;
    }
    // The speed class left by the previous frame picks the loop.
    std::shared_ptr<ws::AudioClip> next = loop->clip;
    // Exact comparison works because GroundStep copies `speed` unchanged from these settings.
    if (speed == runspeed) {
        if (next == walkloop || next == crouchloop) next = runloop;
    } else if (speed == crouchspeed) {
        if (next == walkloop || next == runloop) next = crouchloop;
    } else {
        next = walkloop;
    }
    PlayLoop(next);
}

// Play is called only when the source is silent, so calling this on each frame does not restart
// the sound.
void playercontroller::PlayLoop(const std::shared_ptr<ws::AudioClip>& clip) {
    ws::AudioSource* loop = myAudioSource.get();
    if (!loop) return;
    loop->clip = clip;
    if (!loop->isPlaying()) {
        loop->loop = true;
        loop->Play();
    }
}

void playercontroller::SetAnimatorBool(const char* name, bool value) {
    for (ws::Animator* a : {weaponanimator.get(), headanimator.get()})
        if (a) a->SetBool(name, value);
}

void playercontroller::LandingSounds(bool grounded) {
    const float now = ws::Time::time();
    ws::AudioSource* once = myAudioSource2.get();
    // Stepping off a ledge counts as leaving the ground too, so this sound does not depend on the
    // jump button.
    if (prevGrounded && !grounded) {
        if (once) once->PlayOneShot(jumpclip);
    } else if (!prevGrounded && grounded) {
        // The damage grows with the whole time in the air, not just the part past the threshold:
        // 1.5 s with a `falldamage` of 10 costs 30. Going through Damage also gives the kick and
        // hurt sound.
        if (fallTime_ > falltreshold) Damage(fallTime_ * falldamage * 2);
        ws::AudioSource* loop = myAudioSource.get();
        if (!(loop && loop->isPlaying()) && now > nextcheck && once) once->PlayOneShot(landclip);
        // Renewed by silent landings as well, so quick hops, as on stairs, keep the landing sound
        // quiet.
        nextcheck = now + kLandingSoundGap;
    }
}

void playercontroller::FadeFlash() {
    ws::Image* flash = painflashtexture.get();
    if (!flash) return;
    // A fade towards the opacity of the damage taken, started again whenever that changes.
    const float target = ws::Mathf::Clamp01(1 - hitpoints / kFlashScale);
    // A new fade starts from the opacity on screen, so a hit during a running fade causes no jump.
    // At `kFlashScale` hitpoints or more the target is clear, at half of it 0.5, and at zero fully
    // opaque.
    if (target != flashTo_) {
        flashFrom_ = flash->color.a;
        flashTo_ = target;
        flashElapsed_ = 0;
    }
    flashElapsed_ += ws::Time::deltaTime();
    // The unclamped blend relies on the clamped time share to stop exactly at the target.
    flash->color.a = ws::Mathf::LerpUnclamped(flashFrom_, flashTo_,
                                              ws::Mathf::Clamp01(flashElapsed_ / kFlashFade));
}
