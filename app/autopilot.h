// The hand on the controls in headless play. It carries out the script steps that depend on
// the scene at their moment (a click on a UI object, following an object with the view) and,
// once it has the controls, hunts as a player of its skill would: turns toward a normal bird
// in sight (a good hunter the one that is quick to reach and falls near, so the dog's run is
// short), fires while the aim marker shows it (with a launcher, when the view is ahead of
// the bird by the round's flight), reloads a low magazine (a good hunter also in a pause),
// and sends the dog when a shot bird waits, a beginner late, a good hunter at once. While
// the dog is on its way out and fetches are still missing, a good hunter holds fire at
// birds that would turn the dog towards a longer run. It reads the scene to decide but acts
// only through the player's inputs: the look axes, virtual buttons and touches on the
// screen.
//
// Its decisions draw on a random generator of its own, seeded from the run's seed, so a run
// replays exactly and the game's own random sequence stays the game's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/script_scene.h"
#include "engine/input/input_system.h"
#include "engine/scene/script_file.h"
#include "platform/object.h"

namespace ws {
class Camera;
class GameObject;
}  // namespace ws
class FirearmScript;

namespace wsapp {

struct View;

struct BotSettings {
    double skill = 0.7;     // 0..1: reaction time, aim noise, turning speed
    bool reckless = false;  // red birds are fair game too
    uint64_t seed = 0;
};

class Autopilot final : public ws::InputSource {
public:
    explicit Autopilot(BotSettings settings);

    // A touch pressed at the centre of the UI object at `path` and lifted a frame later.
    void Click(double at, std::string path, int step);
    // Follow the nearest object matching `target` (once it stops matching, as a shot bird
    // does, the nearest match then); nullopt stops following.
    void Aim(double at, std::optional<ws::PlayStep::Target> target);
    // Take (or give back) the controls.
    void Bot(double at, bool on);

    void Poll(ws::InputFrame& frame, double now) override;

    // What could not be done (a click on an object that is not there), one line each.
    const std::vector<std::string>& problems() const { return problems_; }

    // Reaction time, aim noise (degrees) and turning speed (degrees per second) of a skill.
    static double ReactionSeconds(double skill);
    static double NoiseDegrees(double skill);
    static double TurnSpeed(double skill);

private:
    struct Event {
        double at = 0;
        uint64_t seq = 0;
        ws::PlayStep::Kind kind = ws::PlayStep::Kind::Click;
        std::string path{};
        int step = 0;
        std::optional<ws::PlayStep::Target> target{};
        bool on = false;
    };
    struct Tracker {
        ws::Ref<ws::GameObject> object;
        ws::Vector3 last;
        ws::Vector3 velocity;
    };

    // The heap order of events_: the earliest on top, steps of one time in script order.
    static bool Later(const Event& a, const Event& b);
    void Add(Event e);
    void Apply(const Event& e, ws::InputFrame& frame);
    bool PressAt(ws::GameObject* go, ws::InputFrame& frame);

    void FollowAim(ws::InputFrame& frame, const View& view, double dt);
    void Hunt(ws::InputFrame& frame, const View& view, double now, double dt);
    ws::GameObject* PickBird(const View& view) const;
    bool FairGame(const ws::GameObject* go, const View& view) const;
    // A shot at `go` now would turn the dog on its way out to a run longer than this
    // hunter accepts (`onlyFetches`: the fetch target is all the level still asks).
    bool TurnsTheDogAway(const ws::GameObject* go, bool onlyFetches) const;
    // A red bird (unless reckless) or the dog close to the line of fire.
    bool HazardNearTheLine(const View& view) const;

    // Where `go` will be when the eased view gets there.
    ws::Vector3 Lead(Tracker& t, ws::GameObject* go, const View& view, double dt);
    // Where a launcher's round must be sent to meet the tracked bird, leaving `ahead`
    // seconds from now.
    ws::Vector3 RoundLead(const Tracker& t, const View& view, double ahead) const;
    void Turn(ws::InputFrame& frame, const View& view, float yaw, float pitch, double maxSpeed,
              double dt) const;
    ws::Vector2 Noise(double now);
    double Uniform();  // 0..1

    BotSettings settings_;
    std::vector<Event> events_;           // a heap (Later), so a long script costs little per frame
    // This frame's birds, while hunting; FindBirds looks them up once a frame when needed.
    void FindBirds();
    std::vector<ws::GameObject*> birds_;
    bool birdsFound_ = false;
    uint64_t seq_ = 0;
    std::vector<std::pair<int, ws::Vector2>> lifts_;  // touches to lift in the next frame
    int nextFinger_ = 1000;                           // clear of the ids real fingers get
    double lastNow_ = -1;
    std::vector<std::string> problems_;

    ws::Ref<ws::Camera> camera_;
    ws::Ref<FirearmScript> gun_;

    std::optional<ws::PlayStep::Target> aim_;
    Tracker aimed_;

    bool botOn_ = false;
    Tracker prey_;
    double sightLostAt_ = -1;
    double onTargetSince_ = -1;
    double dogSeenAt_ = -1;
    double nextReload_ = 0, nextDog_ = 0;
    std::optional<Gun> gunNow_;  // this frame's
    double huntStart_ = -1;      // when the level came into play
    double nextLook_ = 0;  // no bird was fair game: when to look around again
    ws::Vector2 noiseFrom_, noiseTo_;
    double noiseStart_ = 0, noiseEnd_ = 0;
    uint64_t rng_;
};

}  // namespace wsapp
