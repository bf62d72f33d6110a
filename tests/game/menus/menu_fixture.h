// The shipped main menu scene on a real engine (every module, the shipped content), driven
// through taps, touch drags and the keys as a player drives it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/setup.h"
#include "engine/input/scripted_input.h"
#include "game/common/Menu1.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

namespace wstest {

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest();

    void Load(const std::string& scene = "MainMenu");
    void Frames(int n);
    // Runs until the panels have finished opening and closing.
    void Settle() { Frames(30); }
    ws::GameObject* At(const std::string& path) const;  // under the menu's canvas, active
    ws::GameObject* Any(const std::string& path) const;  // the same, active or not
    Menu1* Panel(const std::string& name) const;
    // Open and resting, so that it takes touches.
    bool Shown(const std::string& panel) const;
    std::string TextAt(const std::string& path) const;
    ws::Vector2 CentreOf(const std::string& path) const;
    // A tap on the middle of the object, then a few frames.
    void Tap(const std::string& path);
    void PressButton(const std::string& virtualButton);
    void Lean(const char* axis, float value);  // one frame of an axis, then a rest
    // The star icons shown on level button n (1-based).
    int StarsShown(int level) const;
    std::string ActiveScene() const;

    wsapp::Game game_{std::make_unique<ws::Engine>()};
    ws::Engine& engine_ = *game_.engine;
    ws::ScriptedInput* input_ = nullptr;
    std::string opened_;
    int skippedStarRecords_ = 0;  // warnings about star records the menu could not show
};

}  // namespace wstest
