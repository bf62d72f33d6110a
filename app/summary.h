// The account of a headless run, printed at exit as one JSON object (--summary): the
// scene, how long it ran, the level's result and figures, the shots fired and red birds hit,
// the saved balance and every saved key, the time scale and the open panels; with
// --dump-ui, also every active text on the screen in scene order.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/engine.h"
#include "platform/gameobject.h"

namespace wsapp {

// Counts what the level keeps no count of, frame by frame: bullets fired (the shot
// resolution's "Firing Bullet" lines), red birds brought down, how long each fetch took
// from the dog button to the count (level seconds), and how far each shot bird came down
// from where it was hit (horizontal units, to where it lay when it was switched off or the
// run ended).
class RunRecorder final : public ws::Subsystem {
public:
    explicit RunRecorder(ws::Engine& engine);

    void EndFrame() override;

    int shots() const { return shots_; }
    int redHits() const { return redHits_; }
    const std::vector<double>& fetchSeconds() const { return fetchSeconds_; }
    std::vector<double> fallDistances() const;

private:
    ws::Engine& engine_;
    static constexpr int kLookEvery = 60;
    int shots_ = 0, redHits_ = 0;
    int framesSinceLook_ = 0;
    bool killedThisFrame_ = false;
    std::set<uint64_t> downedRed_;  // red birds already counted
    void WatchDog();
    void WatchFalls();
    double fetchStart_ = -1;  // level time the running fetch began, -1 while none runs
    int fetchedSoFar_ = 0;
    std::vector<double> fetchSeconds_;
    struct Fall {
        ws::Ref<ws::GameObject> bird;
        float hitX, hitZ, lastX, lastZ;
        bool landed;  // switched off where it lay
    };
    std::map<uint64_t, Fall> falls_;  // shot birds by object
};

// "cleared", "game_over" or "running": how the level of the active scene stands.
std::string LevelResult();
// The result is in and the level has shown its panel: nothing more will change it.
bool LevelSettled();

// Where a run's wall time went: building the game and its first scene, then the frames.
struct RunTimes {
    double setup = 0, loop = 0, wall = 0;
};

std::string SummaryJson(ws::Engine& engine, const Options& o, const RunRecorder& recorder,
                        const RunTimes& times);

}  // namespace wsapp
