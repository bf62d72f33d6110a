/*
 * Turns the live scene into plain values that a bot can decide on. Components and singletons are
 * read afresh on each call, and a missing one gives null, nullopt, false or 0. CurrentView comes
 * first in an aiming step, since UnderCrosshair and InSight cast their rays from the View it
 * returns. The camera and gun references belong to the caller and are refreshed here, while the
 * countdown timer is kept in a static inside SecondsLeft.
 */
#include "app/script_scene.h"

#include <algorithm>
#include <cmath>

#include "game/hunt/BirdsMoving.h"
#include "game/hunt/DogAI.h"
#include "game/hunt/raycastfire.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/SimpleTimer.h"
#include "game/weapons/FirearmScript.h"
#include "game/weapons/ProjectileLauncher.h"
#include "game/weapons/remoter.h"
#include "game/player/camerarotate.h"
#include "game/player/playerrotate.h"
#include "platform/camera.h"
#include "platform/gameobject.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace wsapp {

// Climbs from the object to its root, putting each parent's name in front; a null object gives an
// empty path.
std::string PathOf(const ws::GameObject* go) {
    std::string path;
    for (const ws::GameObject* at = go; at; at = ws::ParentObject(at))
        path = path.empty() ? at->name() : at->name() + "/" + path;
    return path;
}

// Compares the tail of the full path, then insists that the match starts at a name boundary.
bool PathEndsWith(const ws::GameObject* go, std::string_view path) {
    std::string full = PathOf(go);
    // The length test comes first so that the subtraction cannot wrap below zero.
    if (full.size() < path.size() || full.compare(full.size() - path.size(), path.size(), path))
        return false;
    // For "LevelUI/Canvas/Pause/Box/Resume" (31 characters) and "Box/Resume" (10), index 20 is a
    // slash, so it matches; "ox/Resume" finds the B of "Box" at index 21 and is refused.
    return full.size() == path.size() || full[full.size() - path.size() - 1] == '/';
}

ws::GameObject* FindByPath(std::string_view path) {
    if (path.empty()) return nullptr;
    if (ws::GameObject* exact = ws::GameObject::Find(path)) return exact;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    std::string_view last = path.substr(path.rfind('/') + 1);
    ws::GameObject* found = nullptr;
    // `!found` keeps the first match while later objects are visited. The name is compared before
    // PathEndsWith, which has to build a full path string for each candidate.
    ws::ForEachObject([&](ws::GameObject* go) {
        if (!found && go->activeInHierarchy() && go->name() == last && PathEndsWith(go, path))
            found = go;
    });
    return found;
}

std::optional<ws::Vector2> ScreenCentre(const ws::GameObject* go) {
    auto* rect = go ? go->GetComponent<ws::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    ws::Vector2 corners[4];
    rect->GetScreenCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
    return (corners[0] + corners[2]) * 0.5f;
}

// Measured from +z towards +x: (0,0,1) gives 0 degrees, (1,0,0) gives 90 and (-1,0,0) gives -90.
float YawOf(ws::Vector3 d) { return std::atan2(d.x, d.z) * ws::Mathf::Rad2Deg; }

// The height is set against the horizontal length, which is never negative, so the result stays
// within -90..90; (0,1,1) gives 45.
float PitchOf(ws::Vector3 d) {
    return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * ws::Mathf::Rad2Deg;
}

// Starts from the camera's present direction and adds the turn that body and head have yet to
// make. Without those components the defaults of View stand.
std::optional<View> CurrentView(ws::Ref<ws::Camera>& cached, float frameSeconds) {
    ws::Camera* camera = cached.get();
    // Finding the camera walks the whole scene: keep it while it stays the main one.
    if (!camera || !camera->isActiveAndEnabled() || !camera->gameObject()->CompareTag("MainCamera"))
        cached = camera = ws::Camera::main();
    if (!camera) return std::nullopt;
    ws::Transform* eye = camera->transform();
    View v;
    v.origin = eye->position();
    v.forward = eye->forward();
    v.yaw = YawOf(v.forward);
    v.pitch = PitchOf(v.forward);
    const ws::Vector3 ahead = ws::Vector3::forward();
    if (playerrotate* body = playerrotate::instance.get()) {
        ws::Quaternion now = body->transform()->localRotation();
        // DeltaAngle takes the short way round: from 170 to -170 is +20, not -340. The sum is not
        // wrapped again, so yaw may pass 180.
        v.yaw += ws::Mathf::DeltaAngle(YawOf(now * ahead), YawOf(body->tRotation * ahead));
        v.sensX = body->normalSens;
        // The look eases by smoothFactor-scaled steps: the view trails a steadily turning
        // wanted view by (1 - step) / rate seconds.
        float rate = 25.0f / std::max(body->smoothFactor, 1.0f);
        // With smoothFactor 5 the rate is 5 a second; a frame of 0.02 s makes a step of 0.1 and a
        // lag of 0.9 / 5 = 0.18 s. The clamp keeps the lag from going negative on long frames.
        float step = std::clamp(rate * frameSeconds, 0.0f, 1.0f);
        v.lag = (1.0f - step) / rate;
    }
    if (camerarotate* head = camerarotate::instance.get()) {
        ws::Quaternion now = head->transform()->localRotation();
        // Pitch stays within -90..90, so a plain difference does here without DeltaAngle.
        v.pitch += PitchOf(head->tRotation * ahead) - PitchOf(now * ahead);
        v.sensY = head->normalSens;
        v.minPitch = head->minimumY;
        v.maxPitch = head->maximumY;
    }
    return v;
}

// The collider's centre is in its own local space and has to be brought into the world. `go` must
// not be null.
ws::Vector3 AimPoint(const ws::GameObject* go) {
    if (auto* collider = go->GetComponentInChildren<ws::Collider>())
        return collider->transform()->TransformPoint(collider->center);
    return go->transform()->position();
}

bool IsLiveBird(const ws::GameObject* go) {
    if (!go || !go->activeInHierarchy() || !go->CompareTag("Bird")) return false;
    auto* bird = go->GetComponent<BirdsMoving>();
    return bird && !bird->die;
}

// Neither activity nor `die` is tested, so a bird already shot still answers by its colour.
bool IsRedBird(const ws::GameObject* go) {
    auto* bird = go ? go->GetComponent<BirdsMoving>() : nullptr;
    return bird && bird->isRed();
}

namespace {
ws::GameObject* HitObject(const ws::RaycastHit& hit) {
    return hit.transform ? hit.transform->gameObject() : nullptr;
}
}  // namespace

float BirdSpeed(const ws::GameObject* go) {
    auto* bird = go ? go->GetComponent<BirdsMoving>() : nullptr;
    return bird ? static_cast<float>(bird->speedBird) : 0.0f;
}

// The ray has the reach of a real shot, so a bird beyond kShotReach counts as nothing. It follows
// `forward`, the present direction, not the eased-in yaw and pitch.
ws::GameObject* UnderCrosshair(const View& view) {
    ws::RaycastHit hit;
    if (!ws::Physics::Raycast(view.origin, view.forward, hit, raycastfire::kShotReach))
        return nullptr;
    return HitObject(hit);
}

// The line ends at the aim point, so no hit means a clear view. A hit on the object itself counts
// too, whether its transform or its collider names it. `go` must not be null.
bool InSight(const View& view, const ws::GameObject* go) {
    ws::RaycastHit hit;
    if (!ws::Physics::Linecast(view.origin, AimPoint(go), hit)) return true;
    ws::GameObject* first = HitObject(hit);
    return first == go || (hit.collider && hit.collider->gameObject() == go);
}

bool MarkerRed() {
    raycastfire* shots = raycastfire::instance.get();
    ws::GameObject* marker = shots ? shots->aimSprite.get() : nullptr;
    auto* image = marker ? marker->GetComponent<ws::Image>() : nullptr;
    return image && image->color == ws::Color(1, 0, 0, 1);
}

namespace {
// The kept component while it is active, else the first of its type that `live` takes,
// which is then kept. Finding one walks the whole scene.
template <class T, class Live>
T* Kept(ws::Ref<T>& cached, Live live) {
    // `live` is asked only during a search; a kept component needs just to be active and enabled.
    T* c = cached.get();
    if (c && c->isActiveAndEnabled()) return c;
    c = nullptr;
    for (T* each : ws::FindObjectsOfType<T>())
        if (live(each)) {
            c = each;
            break;
        }
    // Stored even when null, so the next call searches again.
    cached = c;
    return c;
}
}  // namespace

std::optional<Gun> ActiveGun(ws::Ref<FirearmScript>& cached) {
    FirearmScript* gun = Kept(cached, [](FirearmScript* g) { return g->enabled(); });
    if (!gun) return std::nullopt;
    Gun g{gun->currentammo, gun->clipSize, gun->isreloading};
    // The remote detonator places its bomb where the view's ray meets: aimed like a gun.
    auto* launcher = dynamic_cast<ProjectileLauncher*>(gun);
    if (launcher && !dynamic_cast<remoter*>(gun)) {
        g.roundSpeed = launcher->launchSpeed;
        ws::GameObject* round = launcher->projectile.get();
        auto* body = round ? round->GetComponent<ws::Rigidbody>() : nullptr;
        // World gravity points down, so its sign is flipped: -9.81 becomes a fall of 9.81. A round
        // without gravity keeps 0 and flies straight.
        if (body && body->useGravity) g.roundGravity = -ws::Physics::gravity().y;
    }
    return g;
}

ws::GameObject* TheDog() {
    DogAI* dog = DogAI::instance.get();
    return dog && dog->gameObject()->activeInHierarchy() ? dog->gameObject() : nullptr;
}

bool DogCanFetch() {
    DogAI* dog = DogAI::instance.get();
    if (!dog || !dog->gameObject()->activeInHierarchy()) return false;
    // With counterBird 3 and counterDog 2 one bird still waits; equal counts mean there is nothing
    // to fetch.
    if (dog->startMoving || dog->counterDog >= dog->counterBird) return false;
    ws::GameObject* button = dog->dogButton.get();
    auto* press = button ? button->GetComponent<ws::Button>() : nullptr;
    return press && press->IsInteractable();
}

// Can be true while DogOutRun gives nullopt, because that one also needs the bird object.
bool DogOnItsWayOut() {
    DogAI* dog = DogAI::instance.get();
    return dog && dog->startMoving && !dog->move2Player;
}

std::optional<DogRun> DogOutRun() {
    DogAI* dog = DogAI::instance.get();
    if (!dog || !dog->startMoving || dog->move2Player) return std::nullopt;
    // As size_t a negative slot would become a huge one, so the single bounds test below covers
    // both ends.
    size_t slot = static_cast<size_t>(DogAI::SlotOf(dog->counterBird));
    ws::GameObject* bird = slot < dog->birdHolding.size() ? dog->birdHolding[slot].get() : nullptr;
    if (!bird) return std::nullopt;
    ws::GameObject* home = dog->homePoint ? dog->homePoint.get() : dog->player.get();
    DogRun run{dog->transform()->position(), bird->transform()->position(), {}};
    // With neither a home point nor a player, the dog's own position stands in.
    run.home = home ? home->transform()->position() : run.dog;
    return run;
}

// The names are close: birdsFetched is the count so far, fetchedBirds the target. birdHunted and
// huntedBirds pair up the same way.
bool FetchesMissing() {
    GamePlayController* level = GamePlayController::instance.get();
    return level && level->birdsFetched < level->fetchedBirds;
}

std::optional<double> SecondsLeft() {
    static ws::Ref<SimpleTimer> cached;
    SimpleTimer* timer = Kept(cached, [](SimpleTimer* t) { return t->isActiveAndEnabled(); });
    if (!timer) return std::nullopt;
    return timer->targetTime;
}

std::optional<HuntCount> HuntSoFar() {
    GamePlayController* level = GamePlayController::instance.get();
    if (!level) return std::nullopt;
    return HuntCount{level->birdHunted, level->huntedBirds};
}

// A level with a fetch target of 0 never qualifies, since no count lies below it.
bool OnlyFetchesMissing() {
    GamePlayController* level = GamePlayController::instance.get();
    return level && level->birdHunted >= level->huntedBirds &&
           level->pointsScored >= level->totalPoints && level->birdsFetched < level->fetchedBirds;
}

// The flags are read through the class and not the instance, so the manager's presence is tested
// separately. Any stars already awarded mean the level has been rated.
bool LevelInPlay() {
    GamePlayController* level = GamePlayController::instance.get();
    if (!level || !GameManager::instance) return false;
    return !GameManager::GameOver && !GameManager::GamePaused && !GameManager::LevelCleared &&
           level->totalStars == 0;
}

}  // namespace wsapp
