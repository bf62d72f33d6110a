// Keyboard, mouse and controllers through the shipped bindings table, fed as window events.
#include "engine/input/device_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/scene/input_files.h"
#include "platform/input.h"

namespace wstest {
namespace {

using E = ws::WindowEvent;

// Feeds window events to a DeviceInput built from the shipped table and reads the outcome through
// ws::Input. Events are handed over between frames; their effect on buttons, axes and touches is
// read after the next Frame.
class DeviceTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // The body runs after the member initialisers, so input already exists when the source is
    // added. EXPECT is used because gtest's fatal assertions cannot be used in a constructor.
    DeviceTest() {
        ws::InputBindings table;
        std::string error;
        EXPECT_TRUE(ws::LoadInputBindings(WS_CONTENT_DIR, &table, &error)) << error;
        // Kept so that the expected stick values follow the shipped table when its look speed is
        // tuned.
        lookSpeed = table.lookSpeed;
        // The unique_ptr hands the source over to the input system; devices is only a plain
        // pointer to it.
        devices = input->AddSource(std::make_unique<ws::DeviceInput>(table));
    }
    void Frame() { engine.Step(kDt); }
    // Covers events described by a key name, an id and a value. The id tells controllers and
    // fingers apart, and keyboard events leave it at 0.
    void Send(E::Type type, std::string key = {}, int id = 0, float value = 0) {
        E e;
        e.type = type;
        e.key = std::move(key);
        e.id = id;
        e.value = value;
        devices->Feed(e);
    }
    void Move(ws::Vector2 delta) {
        E e;
        e.type = E::MouseMotion;
        e.delta = delta;
        devices->Feed(e);
    }
    void Mouse(E::Type type, int button) {
        E e;
        e.type = type;
        e.button = button;
        devices->Feed(e);
    }

    ws::Engine engine;
    // The initialiser uses engine, so engine has to be declared before this member.
    ws::InputSystem* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    ws::DeviceInput* devices = nullptr;
    float lookSpeed = 0;
};

TEST_F(DeviceTest, KeysDriveButtonsAxesAndKeyQueries) {
    // A row fills in either button or axis and leaves the other null; the null decides which
    // checks run.
    struct Case {
        const char* key;  // as the window names it
        const char* button;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {"Space", "Jump", nullptr, 0},    {"C", "Crouch", nullptr, 0},
        {"R", "Reload", nullptr, 0},      {"G", "ThrowGrenade", nullptr, 0},
        {"V", "Melee", nullptr, 0},       {"Tab", "Inventory", nullptr, 0},
        {"E", "Action", nullptr, 0},      {"Left Shift", "Fire2", nullptr, 0},
        {"W", nullptr, "Vertical", 1},    {"Down", nullptr, "Vertical", -1},
        {"A", nullptr, "Horizontal", -1}, {"Right", nullptr, "Horizontal", 1},
    };
    // Each key goes through press, hold and release, one frame apiece. GetButtonDown is true only
    // in the first and GetButtonUp is checked in the last. The release also leaves nothing held
    // for the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Send(E::KeyDown, c.key);
        Frame();
        if (c.button) {
            EXPECT_TRUE(ws::Input::GetButtonDown(c.button));
            EXPECT_TRUE(ws::Input::GetButton(c.button));
        } else {
            EXPECT_FLOAT_EQ(ws::Input::GetAxis(c.axis), c.value);
        }
        Frame();
        if (c.button) {
            EXPECT_FALSE(ws::Input::GetButtonDown(c.button));
            EXPECT_TRUE(ws::Input::GetButton(c.button));
        }
        Send(E::KeyUp, c.key);
        Frame();
        if (c.button)
            EXPECT_TRUE(ws::Input::GetButtonUp(c.button));
        else
            EXPECT_FLOAT_EQ(ws::Input::GetAxis(c.axis), 0.0f);
    }

    Send(E::KeyDown, "Escape");
    Send(E::KeyDown, "Q");
    Frame();
    EXPECT_TRUE(ws::Input::GetKeyDown(ws::KeyCode::Escape));
    EXPECT_TRUE(ws::Input::GetKey(ws::KeyCode::Q));
    // Q alone steps the weapon rows back; quitting takes Ctrl+Q, with either control key.
    EXPECT_FALSE(ws::Input::GetButton("Quit"));
    // Q stays down from above through both rounds, so only the control key changes: pressing it
    // starts Quit and letting go ends it.
    for (const char* ctrl : {"Left Ctrl", "Right Ctrl"}) {
        SCOPED_TRACE(ctrl);
        Send(E::KeyDown, ctrl);
        Frame();
        EXPECT_TRUE(ws::Input::GetButtonDown("Quit"));
        Send(E::KeyUp, ctrl);
        Frame();
        EXPECT_FALSE(ws::Input::GetButton("Quit"));
    }
    Send(E::KeyUp, "Q");
    // The other half of the combination: with Q released, a control key alone must not quit.
    Send(E::KeyDown, "Left Ctrl");
    Frame();
    EXPECT_FALSE(ws::Input::GetButton("Quit"));
}

TEST_F(DeviceTest, TapBetweenFramesAndKeyRepeatAndLostFocus) {
    // Down and up before the frame saw it: still one frame held.
    Send(E::KeyDown, "Space");
    Send(E::KeyUp, "Space");
    Frame();
    EXPECT_TRUE(ws::Input::GetButtonDown("Jump"));
    Frame();
    EXPECT_FALSE(ws::Input::GetButton("Jump"));

    // Repeats of a held key are no new presses; losing focus lets every key go.
    Send(E::KeyDown, "R");
    Frame();
    // Built by hand because Send has no parameter for the repeat flag.
    E repeat;
    repeat.type = E::KeyDown;
    repeat.key = "R";
    repeat.repeat = true;
    devices->Feed(repeat);
    Frame();
    EXPECT_FALSE(ws::Input::GetButtonDown("Reload"));
    // No KeyUp for R is ever sent, so the lost focus alone must release it.
    Send(E::FocusLost);
    Frame();
    EXPECT_FALSE(ws::Input::GetButton("Reload"));
}

TEST_F(DeviceTest, MouseLooksOnlyWhileLockedScaledBySensitivityAndFires) {
    // mouseLook has not been switched on yet. The same total motion is used again below, where it
    // does turn the view.
    Move({40, -20});
    Frame();
    EXPECT_FLOAT_EQ(ws::Input::GetAxis("Mouse X"), 0.0f);  // a free cursor is for the menus

    devices->mouseLook = true;
    Move({30, 10});
    Move({10, -30});  // motions of one frame add up
    Frame();
    const float x = ws::Input::GetAxis("Mouse X"), y = ws::Input::GetAxis("Mouse Y");
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(y, 0.0f);
    // The sum of both motions is (40, -20). Comparing the ratio, -2, checks the adding and the
    // equal scale of both axes without fixing the sensitivity of the shipped table.
    EXPECT_FLOAT_EQ(x / y, 40.0f / -20.0f);
    Frame();
    EXPECT_FLOAT_EQ(ws::Input::GetAxis("Mouse X"), 0.0f);  // no motion, no look

    devices->SetMouseSensitivity(2.5f);
    Move({40, -20});
    Frame();
    // The motion equals the earlier total, so x serves as the unit and the new sensitivity must
    // show up as a factor of 2.5.
    EXPECT_FLOAT_EQ(ws::Input::GetAxis("Mouse X"), 2.5f * x);

    Mouse(E::MouseButtonDown, 0);
    Mouse(E::MouseButtonDown, 1);
    Frame();
    EXPECT_TRUE(ws::Input::GetButtonDown("Fire1"));
    // Fire1 is bound as an axis as well as a button, and both must answer to the left mouse
    // button.
    EXPECT_GT(ws::Input::GetAxis("Fire1"), 0.1f);
    EXPECT_TRUE(ws::Input::GetButton("Aim"));
    EXPECT_TRUE(ws::Input::GetMouseButton(0));
    // Only button 0 is released, so Aim, held by button 1, has to stay on.
    Mouse(E::MouseButtonUp, 0);
    Frame();
    EXPECT_FALSE(ws::Input::GetButton("Fire1"));
    EXPECT_TRUE(ws::Input::GetButton("Aim"));
}

TEST_F(DeviceTest, StickLookHasADeadZoneACurveAndIsPerSecond) {
    Send(E::ControllerAdded, {}, 3);
    // The wanted look is given as a share of lookSpeed, so full tilt is 1 and the sign follows the
    // stick.
    struct Case {
        float tilt, wantPerSecond;  // right stick pushed right
    };
    // Dead zone 0.15, curve 2 (input.json): the look grows as the square of the tilt past it.
    const Case cases[] = {{0.1f, 0}, {0.15f, 0}, {0.575f, 0.25f}, {1.0f, 1.0f}, {-1.0f, -1.0f}};
    for (const Case& c : cases) {
        Send(E::ControllerAxis, "rightx", 3, c.tilt);
        Frame();
        // The second frame gets no new event, so the look must come from the tilt being held and
        // not from the change.
        Frame();
        // The look is a speed, so one frame contributes only its share of a second, which is the
        // factor kDt.
        EXPECT_NEAR(ws::Input::GetAxis("Mouse X"), c.wantPerSecond * lookSpeed * kDt, 1e-4)
            << c.tilt;
    }
    Send(E::ControllerAxis, "rightx", 3, 0);
    Send(E::ControllerAxis, "righty", 3, -1);  // the stick pushed up looks up
    Frame();
    Frame();
    EXPECT_NEAR(ws::Input::GetAxis("Mouse Y"), lookSpeed * kDt, 1e-4);
    // The dead zone is of the whole tilt: a push up-and-right does not stick to one axis.
    Send(E::ControllerAxis, "rightx", 3, 0.1f);
    // A tilt of 0.1 alone gave no look in the first row above. With righty still at -1 the whole
    // tilt is about 1.005, so the small sideways part now counts.
    Frame();
    EXPECT_GT(ws::Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(DeviceTest, ControllerFiresAimsAndPausesAndMayComeAndGo) {
    Send(E::ControllerAdded, {}, 1);
    // At 0.3 the trigger is enough for the axis but not for the button; 0.9 below crosses both
    // limits.
    Send(E::ControllerAxis, "righttrigger", 1, 0.3f);
    Frame();
    EXPECT_GT(ws::Input::GetAxis("Fire1"), 0.1f);  // the trigger's axis is pressed ...
    EXPECT_FALSE(ws::Input::GetButton("Fire1"));   // ... its button only past halfway
    Send(E::ControllerAxis, "righttrigger", 1, 0.9f);
    Send(E::ControllerAxis, "lefttrigger", 1, 1.0f);
    Send(E::ControllerButtonDown, "start", 1);
    Send(E::ControllerButtonDown, "a", 1);
    Frame();
    EXPECT_TRUE(ws::Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(ws::Input::GetButton("Aim"));
    EXPECT_TRUE(ws::Input::GetKeyDown(ws::KeyCode::Escape));
    EXPECT_TRUE(ws::Input::GetButton("Jump"));

    // A second pad holds its own; unplugging the first lets go of what it held.
    Send(E::ControllerAdded, {}, 2);
    Send(E::ControllerButtonDown, "x", 2);
    // No release events are sent for the first pad, so removing it must by itself end the
    // trigger's fire and the jump held by its a button.
    Send(E::ControllerRemoved, {}, 1);
    Frame();
    EXPECT_FALSE(ws::Input::GetButton("Fire1"));
    EXPECT_FALSE(ws::Input::GetButton("Jump"));
    EXPECT_TRUE(ws::Input::GetButton("Reload"));
    EXPECT_EQ(devices->controllerCount(), 1);
}

TEST_F(DeviceTest, FingersBecomeTouchesAndAQuickTapIsNotLost) {
    E down;
    down.type = E::FingerDown;
    down.id = 5;
    down.position = {1500, 400};
    devices->Feed(down);
    Frame();
    ASSERT_EQ(ws::Input::touchCount(), 1);
    EXPECT_EQ(ws::Input::GetTouch(0).phase, ws::TouchPhase::Began);
    EXPECT_TRUE(devices->touchSeen());
    // Copying the earlier event keeps finger id 5, which ties the three events to one touch. The
    // release likewise keeps the last position.
    E move = down;
    move.type = E::FingerMotion;
    move.position = {1520, 410};
    devices->Feed(move);
    Frame();
    EXPECT_EQ(ws::Input::GetTouch(0).phase, ws::TouchPhase::Moved);
    // The change since the previous frame: 1520 - 1500 and 410 - 400.
    EXPECT_EQ(ws::Input::GetTouch(0).deltaPosition, (ws::Vector2{20, 10}));
    E up = move;
    up.type = E::FingerUp;
    devices->Feed(up);
    Frame();
    EXPECT_EQ(ws::Input::GetTouch(0).phase, ws::TouchPhase::Ended);
    // An ended touch is reported for one frame and is gone in the next.
    Frame();
    EXPECT_EQ(ws::Input::touchCount(), 0);

    down.id = 6;
    devices->Feed(down);
    up.id = 6;
    // Both events arrive before a single frame. The touch is still reported as begun first, and
    // its end is held back to the frame after.
    devices->Feed(up);
    Frame();
    ASSERT_EQ(ws::Input::touchCount(), 1);
    EXPECT_EQ(ws::Input::GetTouch(0).phase, ws::TouchPhase::Began);
    Frame();
    EXPECT_EQ(ws::Input::GetTouch(0).phase, ws::TouchPhase::Ended);
}

}  // namespace
}  // namespace wstest

namespace wstest {
namespace {

// The device in use follows the last deliberate use, so help texts can name its controls.
TEST_F(DeviceTest, TheLastDeviceUsedIsTheOneInUse) {
    // The result is an optional that stays empty until some device has been used on purpose.
    EXPECT_FALSE(devices->lastDevice());
    Move({3, 1});  // a mouse nudged on the desk is no choice
    EXPECT_FALSE(devices->lastDevice());
    // A step without a device must leave the previous answer as it was.
    struct Step {
        E::Type type;
        const char* key;
        float value;
        std::optional<ws::InputDevice> device;
    };
    using D = ws::InputDevice;
    // A stick at 0.2 is past the look's dead zone of 0.15 and still does not count as a choice,
    // while 0.8 does. The later rows switch back and forth, so each device has to take over from
    // another.
    const Step steps[] = {{E::ControllerAxis, "rightx", 0.2f, std::nullopt},  // drift
                          {E::ControllerAxis, "rightx", 0.8f, D::Gamepad},
                          {E::KeyDown, "R", 0, D::MouseKeys},
                          {E::ControllerButtonDown, "x", 0, D::Gamepad},
                          {E::MouseButtonDown, "", 0, D::MouseKeys},
                          {E::FingerDown, "", 0, D::Touch}};
    std::optional<ws::InputDevice> expect;
    for (const Step& s : steps) {
        // Mouse buttons are told apart by the button field, which Send does not set.
        if (s.type == E::MouseButtonDown)
            Mouse(s.type, 0);
        else
            Send(s.type, s.key, 1, s.value);
        if (s.device) expect = s.device;
        // No frame is stepped in this test, so lastDevice must follow each event as soon as it is
        // fed.
        EXPECT_EQ(devices->lastDevice(), expect) << s.key;
    }
}

}  // namespace
}  // namespace wstest
