#include <ostream>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/time.h"

using namespace ws;
using wstest::InputTest;

namespace {

// One control read three ways; each kind is scripted and read through its own calls.
enum class Control { Button, Key, MouseButton };
void PrintTo(Control c, std::ostream* os) {
    *os << (c == Control::Button ? "button" : c == Control::Key ? "key" : "mouse button");
}

struct Reading {
    bool held, down, up;
    bool operator==(const Reading&) const = default;
};

Reading Read(Control c) {
    switch (c) {
        case Control::Button:
            return {Input::GetButton("Fire1"), Input::GetButtonDown("Fire1"),
                    Input::GetButtonUp("Fire1")};
        case Control::Key:
            return {Input::GetKey(KeyCode::Escape), Input::GetKeyDown(KeyCode::Escape),
                    Input::GetKeyUp(KeyCode::Escape)};
        case Control::MouseButton:
            return {Input::GetMouseButton(0), Input::GetMouseButtonDown(0),
                    Input::GetMouseButtonUp(0)};
    }
    return {};
}

class HeldVersusPressed : public InputTest, public ::testing::WithParamInterface<Control> {
protected:
    void Hold() {
        switch (GetParam()) {
            case Control::Button:
                script->HoldButton("Fire1");
                break;
            case Control::Key:
                script->HoldKey(KeyCode::Escape);
                break;
            case Control::MouseButton:
                script->PointerDown({10, 10});
                break;
        }
    }
    void Release() {
        switch (GetParam()) {
            case Control::Button:
                script->ReleaseButton("Fire1");
                break;
            case Control::Key:
                script->ReleaseKey(KeyCode::Escape);
                break;
            case Control::MouseButton:
                script->PointerUp({10, 10});
                break;
        }
    }
    void Tap() {
        switch (GetParam()) {
            case Control::Button:
                script->PressButton("Fire1");
                break;
            case Control::Key:
                script->PressKey(KeyCode::Escape);
                break;
            case Control::MouseButton:
                script->Click({10, 10});
                break;
        }
    }
};

}  // namespace

TEST_P(HeldVersusPressed, HeldEveryFrameDownAndUpOnlyOnTheirFrame) {
    // Frame by frame: what the script does before the frame, and what the game then reads.
    enum Act { None, HoldIt, ReleaseIt, TapIt, HoldAndReleaseIt };
    struct Row {
        Act act;
        Reading want;
    };
    const std::vector<Row> rows = {
        {None, {false, false, false}},
        {HoldIt, {true, true, false}},
        {None, {true, false, false}},
        {None, {true, false, false}},
        {ReleaseIt, {false, false, true}},
        {None, {false, false, false}},
        // A tap is held for exactly one frame.
        {TapIt, {true, true, false}},
        {None, {false, false, true}},
        {None, {false, false, false}},
        // A press and release scripted for the same frame still shows as a one-frame press.
        {HoldAndReleaseIt, {true, true, false}},
        {None, {false, false, true}},
        {None, {false, false, false}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        switch (rows[i].act) {
            case None:
                break;
            case HoldIt:
                Hold();
                break;
            case ReleaseIt:
                Release();
                break;
            case TapIt:
                Tap();
                break;
            case HoldAndReleaseIt:
                Hold();
                Release();
                break;
        }
        Frame();
        EXPECT_EQ(Read(GetParam()), rows[i].want) << "frame " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, HeldVersusPressed,
                         ::testing::Values(Control::Button, Control::Key, Control::MouseButton));

TEST_F(InputTest, AxisSetForASpanHoldsItsValueInTheFramesOfThatSpan) {
    // From 0.11 s for 0.2 s: the frames starting at 7/60 .. 18/60 s (frames 8 to 19).
    script->SetAxis("Horizontal", -1.0f, 0.11, 0.2);
    script->SetAxis("Mouse X", 2.5f, StartOf(3), 0);  // a one-frame look flick
    std::vector<int> horizontal, mouseX;
    for (int f = 1; f <= 24; ++f) {
        if (f == 10) Time::SetTimeScale(0.00001f);  // the script runs on unscaled time
        Frame();
        if (Input::GetAxis("Horizontal") == -1.0f)
            horizontal.push_back(f);
        else
            EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "frame " << f;
        if (Input::GetAxis("Mouse X") != 0.0f) mouseX.push_back(f);
    }
    std::vector<int> want;
    for (int f = 8; f <= 19; ++f) want.push_back(f);
    EXPECT_EQ(horizontal, want);
    EXPECT_EQ(mouseX, std::vector<int>{3});
    EXPECT_TRUE(script->finished());
}

TEST_F(InputTest, TimedHoldSpanCountsFromItsStartAndFromTheNextFrame) {
    script->HoldButton("Jump", StartOf(3), 3 * kDt);  // frames 3, 4, 5
    Frame();
    Frame();
    script->HoldButton("Crouch", ScriptedInput::kNext, 2 * kDt - 1e-4);  // frames 3, 4
    std::string seen;
    for (int f = 3; f <= 7; ++f) {
        Frame();
        seen += std::to_string(f) + (Input::GetButton("Jump") ? "J" : "") +
                (Input::GetButton("Crouch") ? "C" : "") + " ";
    }
    EXPECT_EQ(seen, "3JC 4JC 5J 6 7 ");
}

namespace {
// A second source, as a controller beside the keyboard would be.
class FixedSource : public InputSource {
public:
    float horizontal = 0;
    bool jump = false;
    void Poll(InputFrame& frame, double) override {
        frame.SetAxis("Horizontal", horizontal);
        if (jump) frame.HoldButton("Jump");
    }
};
}  // namespace

TEST_F(InputTest, SourcesCombineAndAHeldButtonDrivesItsAxis) {
    auto* pad = input->AddSource(std::make_unique<FixedSource>());
    pad->horizontal = 0.4f;
    script->SetAxis("Horizontal", -0.9f);
    script->HoldButton("Fire1");
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.9f);  // the larger magnitude wins
    EXPECT_FLOAT_EQ(Input::GetAxis("Fire1"), 1.0f);        // a held trigger reads as pressed
    EXPECT_FLOAT_EQ(Input::GetAxis("Aim"), 0.0f);

    // A button held by one source stays held while the other lets go.
    pad->jump = true;
    script->HoldButton("Jump");
    Frame();
    script->ReleaseButton("Jump");
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
    input->RemoveSource(pad);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

TEST_F(InputTest, ReadingAnUnknownNameLogsOnceAndReadsNothing) {
    Frame();
    EXPECT_FALSE(Input::GetButton("Fire3"));
    EXPECT_FALSE(Input::GetButtonDown("Fire3"));
    EXPECT_EQ(Input::GetAxis("Mouse Z"), 0.0f);
    EXPECT_EQ(engine.log().Count("Input button 'Fire3' is not set up"), 1u);
    EXPECT_EQ(engine.log().Count("Input axis 'Mouse Z' is not set up"), 1u);
    // Every name the game reads is known.
    for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Fire1", "Aim"})
        Input::GetAxis(a);
    for (const char* b : {"Fire1", "Fire2", "Aim", "Jump", "Crouch", "Reload", "ThrowGrenade",
                          "Melee", "Inventory", "Action", "Quit", "Submit", "Cancel"})
        Input::GetButton(b);
    EXPECT_EQ(engine.log().errors(), 2u);
}

TEST_F(InputTest, ANameReadsByItsTextWhereverThatTextIsKept) {
    script->HoldButton("Jump");
    script->SetAxis("Horizontal", 0.5f);
    Frame();
    // One buffer, its text changed in place between reads: each read follows the text.
    std::string name;
    name.reserve(32);
    const char* const buffer = name.data();
    struct Read {
        const char* text;
        bool held;
        float axis;
    };
    for (int round = 0; round < 2; ++round)
        for (const Read& r : {Read{"Jump", true, 0.0f}, Read{"Fire1", false, 0.0f},
                              Read{"Horizontal", false, 0.5f}, Read{"Jump", true, 0.0f},
                              Read{"Fire3", false, 0.0f}}) {
            name = r.text;
            ASSERT_EQ(name.data(), buffer);
            SCOPED_TRACE(name);
            EXPECT_EQ(Input::GetButton(name), r.held);
            if (name == "Horizontal" || name == "Fire1") {
                EXPECT_FLOAT_EQ(Input::GetAxis(name), r.axis);
            }
        }
    // The same text from elsewhere reads the same (this is the frame of the press), and the
    // unknown name logged only once.
    EXPECT_TRUE(Input::GetButton(std::string("Jump")));
    EXPECT_TRUE(Input::GetButtonDown(std::string("Jump")));
    EXPECT_EQ(engine.log().Count("Input button 'Fire3' is not set up"), 1u);
    EXPECT_EQ(engine.log().Count("Input button 'Horizontal' is not set up"), 1u);
    EXPECT_EQ(engine.log().errors(), 2u);

    // A button first held after all those reads, and one let go, read on their frame.
    script->HoldButton("SendDog");
    script->ReleaseButton("Jump");
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("SendDog"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
}

TEST_F(InputTest, ManyNamesReadInTurnEachReadTheirOwnState) {
    // More names than the reads' memo has places, so places are shared and taken over.
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("Button" + std::to_string(i));
        input->DefineButton(names.back());
        if (i % 3 == 0) script->HoldButton(names.back());
    }
    Frame();
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < names.size(); ++i) {
            ASSERT_EQ(Input::GetButton(names[i]), i % 3 == 0) << names[i] << ", round " << round;
            ASSERT_EQ(Input::GetButtonDown(names[(i * 7) % names.size()]), (i * 7) % 3 == 0)
                << names[(i * 7) % names.size()];
        }
    EXPECT_EQ(engine.log().errors(), 0u);
}

TEST_F(InputTest, CursorAndScreenFollowTheInputSystem) {
    script->SetScreenSize(1024, 768);
    Frame();
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 768);
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(input->lockState, CursorLockMode::Locked);
    EXPECT_FALSE(input->cursorVisible);
    Frame();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_EQ(Screen::width(), 1024);  // the size stays until a source changes it
}

TEST(InputWithoutSystem, ReadsAsNoInputOnADefaultScreen) {
    Engine engine;
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
}
