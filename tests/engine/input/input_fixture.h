// An engine with the input system and a scripted source, stepped at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "platform/input.h"

namespace wstest {

class InputTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    void Frame() { engine.Step(kDt); }
    // A moment before frame n (1-based) starts, so that an action timed there lands in it.
    static double StartOf(int n) { return (n - 1) * static_cast<double>(kDt) - 1e-4; }

    ws::Engine engine;
    ws::InputSystem* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    ws::ScriptedInput* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
};

}  // namespace wstest
