// A help line names the control of the device in hand, and the dog button's shortcut
// clicks it.
#include "game/common/ControlHint.h"

#include <gtest/gtest.h>

#include "engine/core/register.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch_input.h"
#include "engine/ui/register.h"
#include "game/common/ButtonHotkey.h"
#include "game/common/register.h"
#include "platform/ui.h"

namespace {

// Steps a bare engine by hand and checks two components that read the input system: a hint that
// shows one of three child objects for the device in use, and a hotkey that clicks the button on
// its own object. The engine must stay the first member, because the input system and the scripted
// source are built from it in declaration order. Both are added before the constructor body
// registers the types that the tests then create.
class ControlHintTest : public ::testing::Test {
protected:
    ControlHintTest() {
        ws::RegisterCoreTypes();
        ws::RegisterUiTypes();
        RegisterCommonTypes();
    }
    void Frame() { engine.Step(1.0f / 60.0f); }

    ws::Engine engine;
    ws::InputSystem* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    ws::ScriptedInput* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
};

TEST_F(ControlHintTest, ShowsTheVariantOfTheDeviceInUse) {
    ws::GameObject* go = engine.CreateObject("Hint");
    auto* hint = go->AddComponent<ControlHint>();
    ws::GameObject* keys = engine.CreateObject("MouseKeys", go->transform());
    ws::GameObject* pad = engine.CreateObject("Gamepad", go->transform());
    ws::GameObject* touch = engine.CreateObject("Touch", go->transform());
    hint->mouseKeys = keys;
    hint->gamepad = pad;
    hint->touch = touch;
    // Joins the names of all active variants, so one comparison also proves the others hidden: two
    // showing at once would give "keyspad".
    auto shown = [&] {
        return std::string(keys->activeSelf() ? "keys" : "") + (pad->activeSelf() ? "pad" : "") +
               (touch->activeSelf() ? "touch" : "");
    };
    Frame();
    EXPECT_EQ(shown(), "keys");  // nothing used yet
    ws::TouchInput::Of(engine).forceShow = true;
    Frame();
    EXPECT_EQ(shown(), "touch");  // started with the on-screen controls
    // The forced touch controls stay on from here, so "pad" and "keys" show that a device really
    // used outranks them.
    input->deviceUsed = ws::InputDevice::Gamepad;
    Frame();
    EXPECT_EQ(shown(), "pad");
    input->deviceUsed = ws::InputDevice::MouseKeys;
    Frame();
    EXPECT_EQ(shown(), "keys");
}

TEST_F(ControlHintTest, AHotkeyClicksItsButtonOnlyWhileItTakesClicks) {
    ws::GameObject* go = engine.CreateObject("DogUnleashed");
    auto* button = go->AddComponent<ws::Button>();
    int clicks = 0;
    button->onClickListeners.AddListener([&] { ++clicks; });
    go->AddComponent<ButtonHotkey>()->button = "SendDog";
    Frame();
    // The button stays down over three frames, yet only the first may click.
    script->HoldButton("SendDog");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(clicks, 1);  // once per press, not every frame it is held
    // The frame after the release lets the next press count as a new one.
    script->ReleaseButton("SendDog");
    Frame();
    // With the button still interactable, the second press would bring the count to 2.
    button->interactable = false;
    script->PressButton("SendDog");
    Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
