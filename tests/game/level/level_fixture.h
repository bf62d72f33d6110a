// An engine with scripted input, in-memory prefs and a scene list of "MainMenu" and
// "Level1".."Level12", whose scenes are small level set-ups built in code: the level
// state controller, the in-level menu, the rating controller, the counters, the timer and
// the five panels, wired as a level scene wires them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "game/level/DogRetrieveBrid.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/SimpleTimer.h"
#include "game/level/TotalBirdHits.h"
#include "game/level/TotalCoins.h"
#include "game/level/gamplaymanager.h"
#include "game/common/Menu1.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

namespace wstest {

inline constexpr int kLastTestLevel = 12;

// Builds scenes by name with a function, all in one step.
class CodeScenes final : public ws::SceneSource {
public:
    explicit CodeScenes(ws::Engine& engine) : engine_(engine) {}
    std::unique_ptr<ws::SceneBuild> Begin(const std::string& name, ws::SceneData& staging) override;
    // Targets and timer of the levels built from now on.
    int hunt = 4, points = 100, fetched = 1;
    float timer = 60;
    // Levels built from now on carry the tutorial with its seven panels ("Canvas/Tutorial").
    bool tutorial = false;

private:
    void BuildLevel(ws::SceneData& scene);
    ws::Engine& engine_;
};

class LevelTest : public ::testing::Test {
protected:
    LevelTest();
    ~LevelTest() override;

    // Loads a scene at once and runs no frame.
    void Load(const std::string& name);
    void Frames(int n, float dt = 1.0f / 60.0f);
    // Frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);
    void PressEscape();

    std::string ActiveScene() const;
    ws::GameObject* Object(const std::string& path) const;
    Menu1* Panel(const std::string& name) const;  // "Play", "Pause", "LevelClear", ...
    std::string TextOf(const std::string& path) const;
    GameManager* Manager() const { return GameManager::instance.get(); }
    gamplaymanager* Menu() const;
    GamePlayController* Rating() const { return GamePlayController::instance.get(); }
    SimpleTimer* Timer() const;
    int ActiveStars() const;  // star images shown on the level-clear panel
    // The log lines equal to `line` since the test began.
    size_t LogCount(const std::string& line) { return engine_.log().Count(line); }

    static int interstitials;
    static int bannerRemovals;

    ws::Engine engine_;
    std::unique_ptr<CodeScenes> scenes_;
    ws::ScriptedInput* input_ = nullptr;
    std::vector<std::string> opened_;  // addresses handed to the browser
};

}  // namespace wstest
