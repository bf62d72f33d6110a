// The account of a headless run, printed at exit as one JSON object (--summary): the
// scene, how long it ran, the level's result and figures, the shots fired and red birds hit,
// the saved balance and every saved key, the time scale and the open panels; with
// --dump-ui, also every active text on the screen in scene order.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "app/options.h"
#include "engine/core/engine.h"

namespace wsapp {

// Counts what the level keeps no count of, frame by frame: bullets fired (the shot
// resolution's "Firing Bullet" lines) and red birds brought down.
class RunRecorder final : public ws::Subsystem {
public:
    explicit RunRecorder(ws::Engine& engine);

    void EndFrame() override;

    int shots() const { return shots_; }
    int redHits() const { return redHits_; }

private:
    ws::Engine& engine_;
    static constexpr int kLookEvery = 60;
    int shots_ = 0, redHits_ = 0;
    int framesSinceLook_ = 0;
    bool killedThisFrame_ = false;
    std::set<uint64_t> downedRed_;  // red birds already counted
};

// "cleared", "game_over" or "running": how the level of the active scene stands.
std::string LevelResult();
// The result is in and the level has shown its panel: nothing more will change it.
bool LevelSettled();

std::string SummaryJson(ws::Engine& engine, const Options& o, const RunRecorder& recorder,
                        double wallSeconds);

}  // namespace wsapp
