// An engine with scripted input, the interface's events and the test ad network, stepped at
// a fixed 1/60 s so that its real time is simulated, and a log to read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_system.h"
#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

namespace wstest {

// The defaults make a load fill and answer after half a second, so tests wait 0.6 s for it.
// closeDelay and videoSeconds are fixed because tests check the counts drawn from them, "in 2" and
// "Reward in 3 s".
inline ws::TestAdSettings AdSettings(double fill = 1.0, double latency = 0.5, uint64_t seed = 1) {
    ws::TestAdSettings s;
    s.network.fillRate = fill;
    s.network.latency = latency;
    s.network.seed = seed;
    s.closeDelay = 2.0;
    s.videoSeconds = 3.0;
    return s;
}

class AdsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // The members' initialisers have already put input and events into the engine when this body
    // runs. The log listener goes on before Initialize, so that lines logged from there on are
    // kept.
    explicit AdsTest(ws::TestAdSettings settings = AdSettings()) {
        ws::RegisterCoreTypes();
        ws::RegisterUiTypes();
        ads = ws::InstallAds(engine, settings);
        engine.log().AddListener(
            [this](std::string_view, std::string_view line) { log.emplace_back(line); });
        ads->Initialize("test-app");
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Rounds to whole frames: 0.4 s gives 24 and 2.1 s gives 126.
    void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }

    // The active object at a path, as a script's click finds it.
    ws::GameObject* At(const std::string& path) {
        // Find takes no engine, so this one is made current for the lookup and the previous one
        // put back.
        ws::Engine* prev = ws::Engine::SwapCurrent(&engine);
        ws::GameObject* go = ws::GameObject::Find(path);
        ws::Engine::SwapCurrent(prev);
        return go;
    }
    // Corners 0 and 2 are diagonal, so their mean is the centre. The object must not be null and
    // needs a RectTransform.
    ws::Vector2 CentreOf(ws::GameObject* go) {
        ws::Engine* prev = ws::Engine::SwapCurrent(&engine);
        ws::Vector2 c[4];
        go->GetComponent<ws::RectTransform>()->GetScreenCorners(c);
        ws::Engine::SwapCurrent(prev);
        return (c[0] + c[2]) * 0.5f;
    }
    // Press and release get a frame each, so a click takes two frames of simulated time.
    void Click(ws::Vector2 p) {
        script->PointerDown(p);
        Frame();
        script->PointerUp(p);
        Frame();
    }
    // Searches everything logged since construction; the log is not cleared between steps of a
    // test.
    bool Logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // Must stay declared before input, script and events, whose initialisers use it in this order.
    ws::Engine engine;
    ws::InputSystem* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    ws::ScriptedInput* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
    ws::EventSystem* events = engine.Add(std::make_unique<ws::EventSystem>(engine));
    ws::AdSystem* ads = nullptr;
    std::vector<std::string> log;
};

}  // namespace wstest
