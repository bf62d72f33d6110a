/*
 * Casts the rays of shots and melee strikes and settles what each hit means. A shot sends its
 * bullets along one shared ray; each bullet pushes and damages what it hits, then goes by the
 * object's tag: a bird is scored, the dog is told its game is over, a surface gets an impact
 * effect. The tag "Unknown" marks a bird or dog already dealt with. The totals go to the level
 * after each scoring and again every frame.
 */
#include "game/hunt/raycastfire.h"

#include <cstdlib>
#include <string>

#include "game/common/Kept.h"
#include "game/hunt/BirdsMoving.h"
#include "game/hunt/CameraShake2.h"
#include "game/hunt/DogAI.h"
#include "game/hunt/HitMark.h"
#include "game/common/HookSlots.h"
#include "game/level/GamePlayController.h"
#include "game/common/SavedKeys.h"
#include "game/level/TotalBirdHits.h"
#include "game/level/TotalCoins.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

constexpr float kShakeDuration = 0.25f;
constexpr float kShakeAmount = 2.0f;
constexpr float kTextReset = 1.0f;
constexpr float kMeleeForce = 500.0f;
constexpr float kMeleeDamage = 50.0f;
constexpr float kMeleeSpread = 0.1f;

// The object a hit scores against: the body's object, else the collider's own.
ws::GameObject* HitObject(const ws::RaycastHit& hit) {
    if (hit.rigidbody) return hit.rigidbody->gameObject();
    return hit.collider ? hit.collider->gameObject() : nullptr;
}

void PushAndDamage(const ws::RaycastHit& hit, ws::GameObject* hitObject, ws::Vector3 push,
                   float damage) {
    if (hit.rigidbody) hit.rigidbody->AddForceAtPosition(push, hit.point);
    hitObject->SendMessageUpwards("Damage", damage, ws::SendMessageOptions::DontRequireReceiver);
}

ws::Animator* FloatingTextAnimator(ws::GameObject* text) {
    return text ? text->GetComponent<ws::Animator>() : nullptr;
}

}  // namespace

void raycastfire::Reflect(ws::TypeBuilder<raycastfire>& t) {
    t.field("force", &raycastfire::force)
        .field("damage", &raycastfire::damage)
        .field("range", &raycastfire::range)
        .field("mask", &raycastfire::mask)
        .field("projectilecount", &raycastfire::projectilecount)
        .field("inaccuracy", &raycastfire::inaccuracy)
        .field("impactnormal", &raycastfire::impactnormal)
        .field("impactconcrete", &raycastfire::impactconcrete)
        .field("impactwood", &raycastfire::impactwood)
        .field("impactblood", &raycastfire::impactblood)
        .field("impactwater", &raycastfire::impactwater)
        .field("impactmetal", &raycastfire::impactmetal)
        .field("impactglass", &raycastfire::impactglass)
        .field("impactsnow", &raycastfire::impactsnow)
        .field("impactmelee", &raycastfire::impactmelee)
        .field("impactnodecal", &raycastfire::impactnodecal)
        .field("playersGun", &raycastfire::playersGun)
        .field("aimSprite", &raycastfire::aimSprite)
        .field("textShoot", &raycastfire::textShoot)
        .field("randomCoins", &raycastfire::randomCoins)
        .field("totalHits", &raycastfire::totalHits)
        .field("totalhitPoints", &raycastfire::totalhitPoints)
        .field("dogFetchedBirds", &raycastfire::dogFetchedBirds)
        .field("oneTime3", &raycastfire::oneTime3)
        .operation("fire", &raycastfire::fire)
        .operation("firebullet", &raycastfire::firebullet)
        .operation("fireMelee", &raycastfire::fireMelee)
        .operation("UpdateBirds", &raycastfire::UpdateBirds)
        .operation("ResetAnimation", &raycastfire::ResetAnimation);
}

void raycastfire::Awake() {
    ws::Log::Info(std::to_string(ws::Scenes::activeIndex()));
    instance = this;
    aimSprite = ws::GameObject::Find("AIM");
}

void raycastfire::fire() {
    // Every bullet of a shot flies along the ray the muzzle had when the trigger went: a
    // hit shakes the camera (and the muzzle on it) at once, and the pellets that follow in
    // the same frame must not leave from the shaken spot.
    ws::GameObject* muzzle = ws::GameObject::Find("FirePosition");
    shotRay_ = muzzle ? std::optional<Ray>(Ray{muzzle->transform()->position(),
                                              muzzle->transform()->forward()})
                      : std::nullopt;
    for (int i = 0; i < projectilecount; ++i) {
        ws::Log::Info("How are you");
        firebullet();
    }
    // firebullet can also be called on its own, and a ray left here would send that bullet along
    // the old shot's line.
    shotRay_.reset();
}

void raycastfire::firebullet() {
    Ray ray;
    if (shotRay_) {
        ray = *shotRay_;
    } else {
        ws::GameObject* muzzle = ws::GameObject::Find("FirePosition");
        if (!muzzle) return;
        ray = {muzzle->transform()->position(), muzzle->transform()->forward()};
    }
    ws::Log::Info("Firing Bullet");
    ws::Vector3 forward = ray.direction;
    ws::RaycastHit hit;
    if (!ws::Physics::Raycast(ray.origin, forward, hit, kShotReach, mask)) return;
    ws::GameObject* hitObject = HitObject(hit);
    if (!hitObject) return;
    ws::GameObject* colliderObject = hit.collider->gameObject();

    PushAndDamage(hit, hitObject, forward * force, damage);
    ws::Log::Info(colliderObject->name());

    if (hitObject->CompareTag("Bird")) {
        ScoreBird(hitObject, colliderObject);
        // The scoring may end early (a missing counter, text or dog); what it did stands,
        // and the rest of this bullet goes on only after a complete scoring.
        if (!hitObject->CompareTag("Unknown")) return;
    }
    if (hitObject->CompareTag("Dog")) {
        DogAI* dog = DogAI::instance.get();
        if (!dog) return;
        dog->GameOver();
        // Retagging keeps the other pellets of the shot from calling GameOver again. The new tag
        // matches no row of the table below, so the dog, like a scored bird, gets no impact
        // effect.
        hitObject->set_tag("Unknown");
    }

    struct Surface {
        const char* tag;
        // A pointer to member lets one constant table serve every instance: the effect is read
        // from this object's own field when a hit needs it.
        ws::Ref<ws::GameObject> raycastfire::*effect;
        // True makes the effect a child of the hit object, so that it moves along; false leaves it
        // free in the scene and first sends the hit point up as "hitvector".
        bool attached;
    };
    static constexpr Surface kSurfaces[] = {
        {"Untagged", &raycastfire::impactnormal, true},
        {"concrete", &raycastfire::impactconcrete, true},
        {"nodecal", &raycastfire::impactnodecal, true},
        {"metal", &raycastfire::impactmetal, true},
        {"wood", &raycastfire::impactwood, true},
        {"water", &raycastfire::impactwater, true},
        {"glass", &raycastfire::impactglass, true},
        {"snow", &raycastfire::impactsnow, true},
        {"flesh", &raycastfire::impactblood, false},
    };
    for (const Surface& s : kSurfaces) {
        if (!hitObject->CompareTag(s.tag)) continue;
        if (!s.attached)
            hitObject->SendMessageUpwards("hitvector", hit.point,
                                          ws::SendMessageOptions::DontRequireReceiver);
        PlaceEffect((this->*s.effect).get(), hit.point, hit.normal,
                    s.attached ? hitObject->transform() : nullptr);
        break;
    }
}

void raycastfire::ScoreBird(ws::GameObject* hitObject, ws::GameObject* colliderObject) {
    // The text's animation is reset only after a full scoring, but Report runs either way, so
    // points added before an early end still reach the level.
    if (ScoreBirdInto({randomCoins, totalHits, totalhitPoints, textShoot}, hitObject, colliderObject))
        Invoke(&raycastfire::ResetAnimation, kTextReset);
    Report();
}

// Scores one bird into the tally given and returns true only when every step was done. The steps
// stop at the first missing counterpart and the earlier ones stand: without a live dog a normal
// bird is not killed here, while without a TotalCoins it is dead and its coins have gone to
// SavedKeys.
bool raycastfire::ScoreBirdInto(Tally tally, ws::GameObject* hitObject, ws::GameObject* colliderObject) {
    int& randomCoins = tally.randomCoins;
    int& totalHits = tally.totalHits;
    int& totalhitPoints = tally.totalhitPoints;
    const std::vector<std::string>& textShoot = tally.textShoot;
    if (!hitObject || !hitObject->CompareTag("Bird")) return false;
    auto* bird = hitObject->GetComponent<BirdsMoving>();
    if (!bird) return false;
    ws::GameObject* floating = ws::GameObject::Find("AnimatedText");
    if (!bird->isRed()) {
        DogAI* dog = DogAI::instance.get();
        if (!dog) return false;
        dog->DogMouthObject(colliderObject);
        bird->DieBird();
        HitMark::Hit(false);
        randomCoins = ws::Random::Range(10, 50);
        totalhitPoints += randomCoins;
        SavedKeys::ChangeCoins(randomCoins);
        TotalCoins* coins = TotalCoins::instance.get();
        if (!coins) return false;
        coins->UpdateCoins(totalhitPoints);
        auto* text = floating ? floating->GetComponent<ws::Text>() : nullptr;
        if (!text) return false;
        std::string reward = "+";
        reward += std::to_string(randomCoins);
        reward += '\n';
        // The pick needs a Range that leaves out its upper bound: with three words the index must
        // run from 0 to 2. With no words the reward is just the number and a line break.
        if (!textShoot.empty())
            reward += textShoot[static_cast<size_t>(
                ws::Random::Range(0, static_cast<int>(textShoot.size())))];
        text->text = reward;
        ws::Animator* animator = FloatingTextAnimator(floating);
        if (!animator) return false;
        animator->SetBool("Animate", true);
        // Only normal birds count as hits; the red branch leaves this number alone.
        totalHits += 1;
        TotalBirdHits* hits = TotalBirdHits::instance.get();
        if (!hits) return false;
        hits->UpdateBirdHitCount(totalHits);
        // From here the bird fails the "Bird" check, so later pellets of the same shot cannot
        // score it again, and firebullet sees that it may go on.
        hitObject->set_tag("Unknown");
        CameraShake2::Shake(kShakeDuration, kShakeAmount);
    } else {
        bird->DieBird();
        HitMark::Hit(true);
        // The draw is stored negative, so the same addition now lowers the total: a draw of 23
        // becomes -23, which goes into the total and to ChangeCoins, while the text drops the sign
        // and writes its own "-" before 23.
        randomCoins = -ws::Random::Range(10, 50);
        totalhitPoints += randomCoins;
        TotalCoins* coins = TotalCoins::instance.get();
        if (!coins) return false;
        coins->UpdateCoins(totalhitPoints);
        hitObject->set_tag("Unknown");
        CameraShake2::Shake(kShakeDuration, kShakeAmount);
        auto* text = floating ? floating->GetComponent<ws::Text>() : nullptr;
        if (!text) return false;
        std::string warning = "-";
        warning += std::to_string(std::abs(randomCoins));
        warning += "\nDon't Hit the Red Bird :(";
        text->text = warning;
        SavedKeys::ChangeCoins(randomCoins);
    }
    return true;
}

void raycastfire::PlaceEffect(ws::GameObject* effect, ws::Vector3 point, ws::Vector3 normal,
                              ws::Transform* attachTo) {
    if (!effect) return;
    ws::Quaternion upAlongNormal = ws::Quaternion::FromToRotation(ws::Vector3::up(), normal);
    float turn = static_cast<float>(ws::Random::Range(-90, 90));
    // The right-hand rotation applies first and stands the effect's up axis on the surface normal;
    // the random spin about that normal then cannot tilt it. On a sloping surface the other order
    // would.
    ws::Quaternion rotation = ws::Quaternion::AngleAxis(turn, normal) * upAlongNormal;
    ws::Instantiate(effect, point, rotation, attachTo);
}

void raycastfire::fireMelee() { MeleeStrike(kShotReach); }

// Strikes once and returns the object hit together with the collider's own object, or an empty
// result on a miss. Nothing is scored here, not even for a bird or the dog; that is left to
// whoever uses the result.
raycastfire::MeleeHit raycastfire::MeleeStrike(float reach) {
    ws::Transform* self = transform();
    float up = ws::Random::Range(-kMeleeSpread, kMeleeSpread);
    float right = ws::Random::Range(-kMeleeSpread, kMeleeSpread);
    // Each offset is a share of the forward vector: 0.1 on one axis turns the line by about 5.7
    // degrees, on both by about 8. Only the ray is spread; the push below goes straight forward.
    ws::Vector3 direction = self->forward() + self->up() * up + self->right() * right;
    ws::RaycastHit hit;
    // Unlike firebullet's ray, this one is not limited by mask.
    if (!ws::Physics::Raycast(self->position(), direction, hit, reach)) return {};
    ws::GameObject* hitObject = HitObject(hit);
    if (!hitObject) return {};
    PushAndDamage(hit, hitObject, self->forward() * kMeleeForce, kMeleeDamage);
    bool flesh = hitObject->CompareTag("flesh");
    PlaceEffect(flesh ? impactblood.get() : impactmelee.get(), hit.point, hit.normal,
                flesh ? nullptr : hitObject->transform());
    return {hitObject, hit.collider ? hit.collider->gameObject() : nullptr};
}

void raycastfire::Update() {
    if (ws::Camera* view = ws::Camera::main()) {
        ws::RaycastHit hit;
        // The ray starts at this object but follows the camera's view, so the marker's colour
        // answers to where the player looks, not to the muzzle direction that fire uses.
        if (ws::Physics::Raycast(transform()->position(), view->transform()->forward(), hit,
                                 kShotReach)) {
            bool onBird = hit.collider && hit.collider->gameObject()->CompareTag("Bird");
            if (auto* marker = KeptComponent(aimImage_, aimSprite.get()))
                marker->color = onBird ? ws::Color::red() : ws::Color::white();
            // Without oneTime3 the tutorial would be told to stop time and show panel 0 again on
            // every frame the aim rests on a bird.
            if (onBird && !oneTime3 && InTutorialLevel()) {
                hooks.TutorialZeroTimeScale();
                hooks.TutorialPanelSelect(0, false);
                oneTime3 = true;
            }
        }
    }
    // Also with the bow in hand: the level adds the bow's own score to this one.
    Report();
}

void raycastfire::Report() {
    if (GamePlayController* level = GamePlayController::instance.get())
        level->ReportWeapon(this, totalHits, totalhitPoints, dogFetchedBirds);
}

// The number replaces the stored count, so the caller passes all fetches so far, not an increase;
// the next Report carries it to the level.
void raycastfire::UpdateBirds(int n) { dogFetchedBirds = n; }

// Runs a second after a scoring, so the text is looked up afresh and skipped if it is gone.
void raycastfire::ResetAnimation() {
    if (ws::Animator* animator = FloatingTextAnimator(ws::GameObject::Find("AnimatedText")))
        animator->SetBool("Animate", false);
}
