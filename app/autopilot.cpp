#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/bot_plan.h"
#include "app/script_scene.h"
#include "engine/ui/event_system.h"
#include "platform/gameobject.h"
#include "platform/log.h"

namespace wsapp {
namespace {

// A script's aim turns as fast as a quick hand; it has no reaction time or noise.
constexpr double kScriptTurnSpeed = 720;
// How long a bird may hide behind a tree before the hunter looks for another.
constexpr double kSightGrace = 0.4;
// Seconds between two reload presses, and between two presses of the dog button.
constexpr double kReloadGap = 1.5;
constexpr double kDogGap = 0.5;
// How soon to look again when nothing was there to find.
constexpr double kLookAroundGap = 0.25;
// The hunter reloads at a quarter of a magazine, when nothing is lined up; a hunter who
// plays the dog also tops up a half-spent magazine while nothing may be shot.
constexpr double kLowMagazine = 0.25;
constexpr double kPauseMagazine = 0.5;
// Seconds ahead of the hunt's pace before a hunter holds fire for the dog's sake.
constexpr double kSlackToWait = 3.0;
constexpr float kFirstFrameStep = 1.0f / 60.0f;

// A red bird or the dog this close to the line of fire (degrees, beyond its own size) could
// cross it before the shot goes out.
constexpr float kHazardMargin = 2.0f;
constexpr float kBirdRadius = 0.5f, kDogRadius = 1.0f;

bool Matches(const ws::GameObject* go, const ws::PlayStep::Target& t) {
    if (!go || !go->activeInHierarchy()) return false;
    if (!t.tag.empty()) {
        if (!go->CompareTag(t.tag)) return false;
    } else if (t.name.find('/') == std::string::npos ? go->name() != t.name
                                                     : !PathEndsWith(go, t.name)) {
        return false;
    }
    return !t.red || IsRedBird(go) == *t.red;
}

ws::GameObject* Nearest(const ws::PlayStep::Target& t, ws::Vector3 from) {
    ws::GameObject* best = nullptr;
    float bestDistance = 0;
    auto consider = [&](ws::GameObject* go) {
        if (!Matches(go, t)) return;
        float d = (AimPoint(go) - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = go;
            bestDistance = d;
        }
    };
    if (!t.tag.empty())
        for (ws::GameObject* go : ws::GameObject::FindGameObjectsWithTag(t.tag)) consider(go);
    else
        ws::ForEachObject(consider);
    return best;
}

// The object a press at `point` reaches: the topmost interface target there.
ws::GameObject* TopUiObjectAt(ws::Vector2 point) {
    ws::Engine* engine = ws::Engine::current();
    ws::EventSystem* events = engine ? engine->Get<ws::EventSystem>() : nullptr;
    return events ? events->Raycast(point) : nullptr;
}

// `go` is `root` or lies under it.
bool IsWithin(const ws::GameObject* go, const ws::GameObject* root) {
    for (; go; go = ws::ParentObject(go))
        if (go == root) return true;
    return false;
}

// The angle between the view's (wanted) direction and the direction to a point.
float AngleOff(const View& view, ws::Vector3 point) {
    ws::Vector3 d = point - view.origin;
    float yaw = ws::Mathf::DeltaAngle(view.yaw, YawOf(d));
    float pitch = PitchOf(d) - view.pitch;
    return std::sqrt(yaw * yaw + pitch * pitch);
}

}  // namespace

double Autopilot::ReactionSeconds(double skill) { return 0.2 + 0.8 * (1 - skill); }
double Autopilot::NoiseDegrees(double skill) { return 0.2 + 3.0 * (1 - skill); }
double Autopilot::TurnSpeed(double skill) { return 40 + 200 * skill; }

Autopilot::Autopilot(BotSettings settings)
    : settings_(settings), rng_(settings.seed ^ 0x9e3779b97f4a7c15ull) {}

double Autopilot::Uniform() {
    // splitmix64: small, fast and the same on every machine.
    uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

bool Autopilot::Later(const Event& a, const Event& b) {
    return a.at != b.at ? a.at > b.at : a.seq > b.seq;
}

void Autopilot::Add(Event e) {
    e.seq = ++seq_;
    events_.push_back(std::move(e));
    std::push_heap(events_.begin(), events_.end(), Later);
}

void Autopilot::Click(double at, std::string path, int step) {
    Add({.at = at, .kind = ws::PlayStep::Kind::Click, .path = std::move(path), .step = step});
}

void Autopilot::Aim(double at, std::optional<ws::PlayStep::Target> target) {
    Add({.at = at, .kind = ws::PlayStep::Kind::Aim, .target = std::move(target)});
}

void Autopilot::Bot(double at, bool on) {
    Add({.at = at, .kind = ws::PlayStep::Kind::Bot, .on = on});
}

bool Autopilot::PressAt(ws::GameObject* go, ws::InputFrame& frame) {
    std::optional<ws::Vector2> centre = ScreenCentre(go);
    if (!centre) return false;
    int finger = nextFinger_++;
    frame.SetTouch(finger, *centre);
    lifts_.emplace_back(finger, *centre);
    return true;
}

void Autopilot::Apply(const Event& e, ws::InputFrame& frame) {
    switch (e.kind) {
        case ws::PlayStep::Kind::Click: {
            ws::GameObject* go = FindByPath(e.path);
            char when[32];
            std::snprintf(when, sizeof when, "%.2f", e.at);
            std::string head = "step " + std::to_string(e.step) + ": at " + when + " s ";
            if (!PressAt(go, frame)) {
                problems_.push_back(head + "there is no active UI object '" + e.path +
                                    "' to click");
                break;
            }
            // A button of a closed (or still opening) panel lets the press through to
            // whatever lies beneath it, just as it would a finger's.
            ws::GameObject* hit = TopUiObjectAt(*ScreenCentre(go));
            if (!IsWithin(hit, go)) {
                std::string line =
                    head + "'" + e.path + "' does not take the press at its centre (" +
                    (hit ? "it lands on '" + PathOf(hit) + "'" : "nothing takes it") +
                    "); pressed there all the same";
                ws::Log::Warning("--script: " + line);
                problems_.push_back(line);
            }
            break;
        }
        case ws::PlayStep::Kind::Aim:
            aim_ = e.target;
            aimed_ = {};
            break;
        case ws::PlayStep::Kind::Bot:
            botOn_ = e.on;
            prey_ = {};
            onTargetSince_ = dogSeenAt_ = -1;
            break;
        default:
            break;
    }
}

void Autopilot::Poll(ws::InputFrame& frame, double now) {
    double dt = lastNow_ < 0 ? kFirstFrameStep : now - lastNow_;
    lastNow_ = now;
    for (const auto& [finger, at] : lifts_) frame.LiftTouch(finger, at);
    lifts_.clear();

    while (!events_.empty() && events_.front().at <= now) {
        std::pop_heap(events_.begin(), events_.end(), Later);
        Event e = std::move(events_.back());
        events_.pop_back();
        Apply(e, frame);
    }

    if (!botOn_ && !aim_) return;
    std::optional<View> view = CurrentView(camera_, static_cast<float>(dt));
    if (!view) return;
    if (botOn_)
        Hunt(frame, *view, now, dt);
    else
        FollowAim(frame, *view, dt);
}

ws::Vector3 Autopilot::Lead(Tracker& t, ws::GameObject* go, const View& view, double dt) {
    ws::Vector3 here = AimPoint(go);
    if (t.object.get() != go) {
        t = {go, here, {}};
    } else if (dt > 0) {
        t.velocity = (here - t.last) * static_cast<float>(1.0 / dt);
        t.last = here;
    }
    // The view reaches its wanted direction `lag` later, and the shot goes out in the next
    // frame's update.
    return here + t.velocity * static_cast<float>(view.lag + dt);
}

ws::Vector3 Autopilot::RoundLead(const Tracker& t, const View& view, double ahead) const {
    ws::GameObject* go = t.object.get();
    ws::Vector3 here = go ? AimPoint(go) : t.last;
    ws::Vector3 from = here + t.velocity * static_cast<float>(ahead);
    return botplan::AimAhead(view.origin, from, t.velocity, gunNow_->roundSpeed, gunNow_->roundGravity);
}

void Autopilot::Turn(ws::InputFrame& frame, const View& view, float yaw, float pitch,
                     double maxSpeed, double dt) const {
    float cap = static_cast<float>(maxSpeed * dt);
    float dx = std::clamp(ws::Mathf::DeltaAngle(view.yaw, yaw), -cap, cap);
    float dy = std::clamp(std::clamp(pitch, view.minPitch, view.maxPitch) - view.pitch, -cap, cap);
    if (dx != 0 && view.sensX > 0) frame.SetAxis("Mouse X", dx / view.sensX);
    if (dy != 0 && view.sensY > 0) frame.SetAxis("Mouse Y", dy / view.sensY);
}

void Autopilot::FollowAim(ws::InputFrame& frame, const View& view, double dt) {
    ws::GameObject* go = aimed_.object.get();
    if (!Matches(go, *aim_)) go = Nearest(*aim_, view.origin);
    if (!go) {
        aimed_ = {};
        return;
    }
    ws::Vector3 d = Lead(aimed_, go, view, dt) - view.origin;
    Turn(frame, view, YawOf(d), PitchOf(d), kScriptTurnSpeed, dt);
}

bool Autopilot::FairGame(const ws::GameObject* go, const View& view) const {
    if (!IsLiveBird(go) || (!settings_.reckless && IsRedBird(go))) return false;
    float pitch = PitchOf(AimPoint(go) - view.origin);
    return pitch >= view.minPitch && pitch <= view.maxPitch;
}

ws::GameObject* Autopilot::PickBird(const View& view) const {
    const double care = botplan::DogCare(settings_.skill);
    const double turnSpeed = TurnSpeed(settings_.skill);
    const bool onlyFetches = OnlyFetchesMissing();
    ws::GameObject* best = nullptr;
    double bestCost = 0;
    for (ws::GameObject* go : birds_) {
        if (!FairGame(go, view) || !InSight(view, go)) continue;
        if (TurnsTheDogAway(go, onlyFetches)) continue;
        ws::Vector3 at = AimPoint(go);
        double ground = std::hypot(at.x - view.origin.x, at.z - view.origin.z);
        double cost = botplan::PickCost(AngleOff(view, at), turnSpeed, ground, BirdSpeed(go), care);
        if (!best || cost < bestCost) {
            best = go;
            bestCost = cost;
        }
    }
    return best;
}

bool Autopilot::TurnsTheDogAway(const ws::GameObject* go, bool onlyFetches) const {
    if (!FetchesMissing()) return false;
    std::optional<DogRun> run = DogOutRun();
    if (!run) return false;
    const double care = botplan::DogCare(settings_.skill);
    // Once fetching is all that is left, any hunter holds fire while the dog runs out; one
    // who plays the dog still takes a bird that shortens its run.
    double allowance = onlyFetches ? (care > 0 ? 0.0 : -1.0) : botplan::DetourAllowance(care);
    if (allowance < 0) return true;
    // Before that, only while the hunt is ahead of its pace: the hunt target comes first.
    if (!onlyFetches && care > 0) {
        std::optional<double> left = SecondsLeft();
        std::optional<HuntCount> hunt = HuntSoFar();
        if (!left || !hunt) return false;
        double played = std::max(0.0, lastNow_ - huntStart_);
        if (botplan::HuntSlack(*left, played, hunt->hunted, hunt->target) < kSlackToWait) return false;
    }
    return botplan::DogDetour(run->dog, run->target, AimPoint(go), run->home) > allowance;
}

bool Autopilot::HazardNearTheLine(const View& view) const {
    auto near = [&](const ws::GameObject* go, float radius) {
        ws::Vector3 d = AimPoint(go) - view.origin;
        float distance = d.magnitude();
        if (distance < 1e-3f) return true;
        float cosine = ws::Vector3::Dot(d * (1.0f / distance), view.forward.normalized());
        float off = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * ws::Mathf::Rad2Deg;
        return off < kHazardMargin + std::atan2(radius, distance) * ws::Mathf::Rad2Deg;
    };
    if (!settings_.reckless)
        for (ws::GameObject* go : birds_)
            if (IsLiveBird(go) && IsRedBird(go) && near(go, kBirdRadius)) return true;
    // The dog runs straight at a falling bird and may cross the sky in front of the gun.
    ws::GameObject* dog = TheDog();
    return dog && near(dog, kDogRadius);
}

ws::Vector2 Autopilot::Noise(double now) {
    if (now >= noiseEnd_) {
        noiseFrom_ = noiseTo_;
        double amplitude = NoiseDegrees(settings_.skill);
        // A triangular draw: mostly small slips, now and then a wider one.
        auto draw = [&] { return static_cast<float>((Uniform() + Uniform() - 1.0) * amplitude); };
        noiseTo_ = {draw(), draw()};
        noiseStart_ = now;
        noiseEnd_ = now + 0.3 + 0.4 * Uniform();
    }
    float t = static_cast<float>((now - noiseStart_) / (noiseEnd_ - noiseStart_));
    return ws::Vector2::Lerp(noiseFrom_, noiseTo_, t);
}

void Autopilot::FindBirds() {
    if (birdsFound_) return;
    birds_ = ws::GameObject::FindGameObjectsWithTag("Bird");
    birdsFound_ = true;
}

void Autopilot::Hunt(ws::InputFrame& frame, const View& view, double now, double dt) {
    if (!LevelInPlay()) {
        prey_ = {};
        onTargetSince_ = dogSeenAt_ = -1;
        huntStart_ = -1;
        return;
    }
    if (huntStart_ < 0) huntStart_ = now;
    // Looked up at most once a frame, when first needed: nothing is made or destroyed while
    // the input is read.
    birdsFound_ = false;
    gunNow_ = ActiveGun(gun_);
    const bool launcher = gunNow_ && gunNow_->roundSpeed > 0;
    const double reaction = ReactionSeconds(settings_.skill);
    const double care = botplan::DogCare(settings_.skill);
    const bool onlyFetches = OnlyFetchesMissing();

    // Whether the bird aimed at is in sight, asked once a frame: nothing moves between the
    // looks below.
    const ws::GameObject* seenBird = nullptr;
    bool seen = false;
    ws::GameObject* bird = prey_.object.get();
    if (bird && FairGame(bird, view) && !TurnsTheDogAway(bird, onlyFetches)) {
        seenBird = bird;
        seen = InSight(view, bird);
        if (seen)
            sightLostAt_ = -1;
        else if (sightLostAt_ < 0)
            sightLostAt_ = now;
        if (sightLostAt_ >= 0 && now - sightLostAt_ > kSightGrace) bird = nullptr;
    } else {
        bird = nullptr;
    }
    if (!bird && prey_.object) {
        // The bird is down or gone: it takes a moment to spot the next one.
        prey_ = {};
        nextLook_ = std::max(nextLook_, now + reaction);
    }
    if (!bird && now >= nextLook_) {
        FindBirds();
        bird = PickBird(view);
        seenBird = bird;  // only a bird in sight is picked
        seen = true;
        sightLostAt_ = -1;
        if (!bird) nextLook_ = now + kLookAroundGap;
    }
    if (bird) {
        ws::Vector3 lead = Lead(prey_, bird, view, dt);
        if (launcher) lead = RoundLead(prey_, view, view.lag + dt);
        ws::Vector3 d = lead - view.origin;
        ws::Vector2 slip = Noise(now);
        Turn(frame, view, YawOf(d) + slip.x, PitchOf(d) + slip.y, TurnSpeed(settings_.skill), dt);
    }

    // Fire while the marker shows a bird that may be shot, after the time it takes to see it;
    // with a launcher, while the view points where the round will meet the bird. A new kill
    // turns a dog on its way out toward the new bird, so that is weighed first.
    bool lined = false;
    ws::GameObject* target = nullptr;
    if (launcher) {
        if (bird && prey_.object.get() == bird && (bird == seenBird ? seen : InSight(view, bird))) {
            ws::Vector3 meet = RoundLead(prey_, view, dt);
            float distance = (meet - view.origin).magnitude();
            float room = std::atan2(kBirdRadius * 0.6f, std::max(distance, 1.0f)) * ws::Mathf::Rad2Deg;
            ws::Vector3 forward = view.forward.normalized();
            float off = ws::Vector3::Angle(forward, meet - view.origin);
            lined = off < room;
            target = bird;
        }
    } else {
        ws::GameObject* under = MarkerRed() ? UnderCrosshair(view) : nullptr;
        lined = under && IsLiveBird(under) && (settings_.reckless || !IsRedBird(under));
        target = under;
    }
    if (lined && !settings_.reckless) FindBirds();
    if (lined) lined = !HazardNearTheLine(view);
    bool holdFire = lined && TurnsTheDogAway(target, onlyFetches);
    if (lined && !holdFire) {
        if (onTargetSince_ < 0) onTargetSince_ = now;
        if (now - onTargetSince_ >= reaction) frame.HoldButton("Fire1");
    } else {
        onTargetSince_ = -1;
    }

    // A pause: nothing to aim at, or the dog may not be turned. A hunter who plays the dog
    // fills it with a reload.
    const bool pause = !bird || holdFire;
    if (!lined && now >= nextReload_) {
        const std::optional<Gun>& gun = gunNow_;
        double low = pause && care > 0 ? kLowMagazine + kPauseMagazine * care : kLowMagazine;
        if (gun && !gun->reloading && gun->magazine < gun->clipSize &&
            gun->magazine <= gun->clipSize * low) {
            frame.HoldButton("Reload");
            nextReload_ = now + kReloadGap;
        } else if (!gun) {
            nextReload_ = now + kLookAroundGap;  // a bow, or nothing in hand
        }
    }

    if (DogCanFetch()) {
        if (dogSeenAt_ < 0) dogSeenAt_ = now;
        if (now - dogSeenAt_ >= botplan::DogDelaySeconds(settings_.skill) && now >= nextDog_ &&
            PressAt(ws::GameObject::Find("DogUnleashed"), frame)) {
            nextDog_ = now + kDogGap;
            dogSeenAt_ = -1;
        }
    } else {
        dogSeenAt_ = -1;
    }
}

}  // namespace wsapp
