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
    // A screen over everything (the loading screen) leaves no focus to show, until it goes.
    Image* cover = ImageBox("Cover", canvas, {0, 0, 1920, 1080});
    Frame();
    EXPECT_EQ(Focus(), "-");
    cover->gameObject()->SetActive(false);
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

TEST_F(NavigationTest, TheFocusStartsOnTheMainControlAndNeverOnATapOnlyOne) {
    // A tap-only strip across the top (an ad) above A B C, and C the screen's main control.
    Button* strip = ButtonBox("Strip", canvas, {0, 950, 1920, 130});
    strip->navigable = false;
    ws::GameObject::Find("C")->GetComponent<Button>()->firstFocus = true;
    Lean("Vertical", 1);
    EXPECT_EQ(Focus(), "C");
    Lean("Vertical", 1);  // nothing but the strip lies that way
    EXPECT_EQ(Focus(), "C");
    // Without a main control the top-left one takes it, never the strip.
    ws::GameObject::Find("C")->SetActive(false);
    Tap(1, {1500, 200});
    Lean("Horizontal", 1);
    EXPECT_EQ(Focus(), "A");
    // A covered panel hands the focus to the main control of the one that opened.
    Button* main = ButtonBox("Main", canvas, {1200, 100, 200, 100});
    main->firstFocus = true;
    ImageBox("Sheet", canvas, {0, 500, 1000, 300});
    Frame();
    EXPECT_EQ(Focus(), "Main");
}

TEST_F(NavigationTest, AScrollViewThatFollowsTheFocusBringsItsControlsIntoView) {
    for (const char* n : {"A", "B", "C", "D"}) ws::GameObject::Find(n)->SetActive(false);
    // A window 600 wide onto a row of eight items 200 apart.
    RectTransform* view = Box("View", canvas, {100, 100, 600, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Box("Content", view->gameObject(), {0, 0, 1600, 200});
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = ScrollRect::Clamped;
    for (int i = 0; i < 8; ++i)
        ButtonBox("Item" + std::to_string(i), content->gameObject(),
                  {i * 200.0f + 10, 20, 180, 160});
    Frame();
    auto reach = [&](int steps) {
        for (int i = 0; i < steps; ++i) Lean("Horizontal", 1);
    };
    Lean("Horizontal", 1);
    ASSERT_EQ(Focus(), "Item0");
    reach(3);  // a view that does not follow the focus stops at what it shows
    EXPECT_EQ(Focus(), "Item2");
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);

    scroll->scrollToFocus = true;
    struct Step {
        float lean;
        const char* to;
        float x;  // where the content sits: the focused item just inside the window
    } steps[] = {{1, "Item3", -190},  {1, "Item4", -390}, {1, "Item5", -590},  {1, "Item6", -790},
                 {1, "Item7", -990},  {1, "Item7", -990}, {-1, "Item6", -990}, {-1, "Item5", -990},
                 {-1, "Item4", -810}, {-1, "Item3", -610}};
    for (const Step& s : steps) {
        Lean("Horizontal", s.lean);
        EXPECT_EQ(Focus(), s.to) << s.to;
        EXPECT_NEAR(content->anchoredPosition.x, s.x, 0.5f) << s.to;
    }
}
