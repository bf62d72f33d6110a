// Keyboard and controller focus: where it starts, where each direction takes it, what
// Submit presses, and when there is none.
#include <string>

#include "ui_fixture.h"

using namespace ws;
using wstest::UiTest;

namespace {

class NavigationTest : public UiTest {
protected:
    NavigationTest() {
        // Two rows:  A B C
        //              D      (D under B, a little to the right)
        for (auto [name, r] : {std::pair{"A", Rect{100, 600, 200, 100}}, {"B", {400, 600, 200, 100}},
                               {"C", {700, 600, 200, 100}}, {"D", {450, 300, 200, 100}}}) {
            Button* b = ButtonBox(name, canvas, r);
            b->onClickListeners.AddListener([this, n = std::string(name)] { pressed += n; });
        }
    }
    void Lean(const char* axis, float v) {
        script->SetAxis(axis, v, ScriptedInput::kNext, 1.0 / 120);
        Frame(2);
    }
    std::string Focus() const {
        Selectable* s = events->focused();
        return s ? s->gameObject()->name() : "-";
    }
    std::string pressed;
};

}  // namespace

TEST_F(NavigationTest, DirectionsMoveToTheNearestControlThatWay) {
    Frame();
    EXPECT_EQ(Focus(), "-");
    Lean("Horizontal", 1);  // shows the focus first, on the top-left control
    EXPECT_EQ(Focus(), "A");
    struct Step {
        const char* axis;
        float value;
        const char* to;
    } steps[] = {{"Horizontal", 1, "B"}, {"Horizontal", 1, "C"}, {"Horizontal", 1, "C"},
                 {"Vertical", -1, "D"}, {"Vertical", -1, "D"},  {"Vertical", 1, "B"},
                 {"Horizontal", -1, "A"}, {"Vertical", -1, "D"}};
    for (const Step& s : steps) {
        Lean(s.axis, s.value);
        EXPECT_EQ(Focus(), s.to) << s.axis << " " << s.value;
    }
    script->PressButton("Submit");
    Frame(2);
    EXPECT_EQ(pressed, "D");
}

TEST_F(NavigationTest, AHeldDirectionRepeatsAfterADelay) {
    Lean("Horizontal", 1);  // shows the focus on A
    script->SetAxis("Horizontal", 1, ScriptedInput::kNext, events->navRepeatDelay - 0.05);
    Frame(static_cast<int>(events->navRepeatDelay * 60) + 2);
    EXPECT_EQ(Focus(), "B");  // let go before the repeat
    Lean("Horizontal", -1);
    ASSERT_EQ(Focus(), "A");
    script->SetAxis("Horizontal", 1, ScriptedInput::kNext, events->navRepeatDelay + 0.05);
    Frame(static_cast<int>((events->navRepeatDelay + 0.1) * 60));
    EXPECT_EQ(Focus(), "C");  // the move at once, then one repeat
}

TEST_F(NavigationTest, CoveredInertAndLockedControlsAreOutOfReach) {
    // A sheet over B takes the pointer there, so B cannot be reached either.
    ImageBox("Sheet", canvas, {380, 580, 240, 140});
    ws::GameObject::Find("C")->GetComponent<Button>()->interactable = false;
    Lean("Horizontal", 1);
    ASSERT_EQ(Focus(), "A");
    Lean("Horizontal", 1);  // past B and C to the only control left that way
    EXPECT_EQ(Focus(), "D");
    // The focused control closing hands the focus on.
    ws::GameObject::Find("D")->SetActive(false);
    Frame();
    EXPECT_EQ(Focus(), "A");
    // A tap hides it; a locked cursor (the game's look) allows none.
    Tap(1, {1500, 900});
    EXPECT_EQ(Focus(), "-");
    input->lockState = CursorLockMode::Locked;
    Lean("Horizontal", 1);
    script->PressButton("Submit");
    Frame(2);
    EXPECT_EQ(Focus(), "-");
    EXPECT_EQ(pressed, "");
}

TEST_F(NavigationTest, ASliderInFocusMovesWithLeftAndRight) {
    for (const char* n : {"A", "B", "C", "D"}) ws::GameObject::Find(n)->SetActive(false);
    Image* track = ImageBox("Track", canvas, {100, 100, 400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->value = 0.5f;
    Frame();
    Lean("Horizontal", 1);  // shows the focus
    ASSERT_EQ(Focus(), "Track");
    Lean("Horizontal", 1);
    EXPECT_FLOAT_EQ(slider->value, 0.55f);
    Lean("Horizontal", -1);
    Lean("Horizontal", -1);
    EXPECT_FLOAT_EQ(slider->value, 0.45f);
}
