// The on-screen controls: hidden until a touch device shows itself (never for a script's or
// the bot's touches) and behind any panel over the play screen, buttons held by the finger
// that pressed them, the drawer, and the look drag, which turns the view by the same amount
// for the same share of the screen whatever its resolution.
#include "engine/input/touch_controls.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "platform/gameobject.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace wstest {
namespace {

class TouchTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    TouchTest() {
        ws::RegisterCoreTypes();
        ws::RegisterUiTypes();
        ws::RegisterTouchControlTypes();
        touch = &ws::TouchInput::Of(engine);
        engine.Add(std::make_unique<ws::EventSystem>(engine));

        ws::GameObject* root = engine.CreateObject("TouchControls");
        controls = root->AddComponent<ws::TouchControls>();
        layout = Canvas("Layout", root, -1);
        controls->layout = layout;
        fire = Control("Fire", layout, {1600, 100, 200, 200}, "Fire1", "");
        up = Control("Up", layout, {100, 300, 100, 100}, "", "Vertical");
        // The level's own interface, over the controls: a pause button.
        ws::GameObject* ui = Canvas("LevelUI", nullptr, 0);
        Rect("Pause", ui, {1780, 940, 120, 120})->gameObject()->AddComponent<ws::Image>();
    }

    ws::GameObject* Canvas(const char* name, ws::GameObject* parent, int order) {
        ws::GameObject* go = engine.CreateObject(name, parent ? parent->transform() : nullptr);
        go->AddComponent<ws::RectTransform>();
        go->AddComponent<ws::Canvas>()->sortingOrder = order;
        return go;
    }
    ws::RectTransform* Rect(const char* name, ws::GameObject* parent, ws::Rect r) {
        auto* rt =
            engine.CreateObject(name, parent->transform())->AddComponent<ws::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = r.min();
        rt->sizeDelta = r.size();
        return rt;
    }
    ws::TouchControl* Control(const char* name, ws::GameObject* parent, ws::Rect r,
                              const char* button, const char* axis) {
        ws::GameObject* go = Rect(name, parent, r)->gameObject();
        go->AddComponent<ws::Image>()->color = {1, 1, 1, 0.3f};
        auto* c = go->AddComponent<ws::TouchControl>();
        c->button = button;
        c->axis = axis;
        return c;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // The look of a drag from `from` to `to` (screen pixels) in ten steps, summed over the
    // frames it takes and the one after, in which the last step reaches the virtual input.
    ws::Vector2 LookOfDrag(ws::Vector2 from, ws::Vector2 to) {
        ws::Vector2 sum;
        auto frame = [&] {
            Frame();
            sum += {ws::Input::GetAxis("Mouse X"), ws::Input::GetAxis("Mouse Y")};
        };
        script->TouchDown(1, from);
        frame();
        for (int i = 1; i <= 10; ++i) {
            script->TouchMove(1, ws::Vector2::Lerp(from, to, static_cast<float>(i) / 10));
            frame();
        }
        script->TouchUp(1);
        for (int i = 0; i < 3; ++i) frame();
        return sum;
    }

    ws::Engine engine;
    ws::InputSystem* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    ws::ScriptedInput* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
    ws::TouchInput* touch = nullptr;
    ws::TouchControls* controls = nullptr;
    ws::GameObject* layout = nullptr;
    ws::TouchControl* fire = nullptr;
    ws::TouchControl* up = nullptr;
};

TEST_F(TouchTest, HiddenUntilAFingerTouchesOrTouchIsAskedFor) {
    Frame();
    EXPECT_FALSE(layout->activeSelf());
    // A script (or the bot) pressing a button on the screen is no touch screen.
    script->TouchDown(1, {900, 500});
    Frame(2);
    EXPECT_FALSE(layout->activeSelf());
    touch->touchSeen = true;  // what the window reports for a real finger
    Frame();
    EXPECT_TRUE(layout->activeSelf());

    ws::Engine other;
    ws::TouchInput& forced = ws::TouchInput::Of(other);
    EXPECT_FALSE(forced.shown());
    forced.forceShow = true;
    EXPECT_TRUE(forced.shown());
}

TEST(TouchLook, SameShareOfTheScreenTurnsTheSameWhateverTheResolution) {
    struct Case {
        int height;
        ws::Vector2 pixels;  // a tenth of that screen's height, across or up
        ws::Vector2 look;
    };
    const float k = 108 * 0.03f;
    const Case cases[] = {{1080, {108, 0}, {k, 0}},
                          {540, {54, 0}, {k, 0}},
                          {2160, {216, -216}, {k, -k}},
                          {720, {0, 72}, {0, k}},
                          {0, {50, 50}, {0, 0}}};  // no screen yet: no look
    for (const Case& c : cases) {
        ws::Vector2 look = ws::TouchLook(c.pixels, c.height, 0.03f);
        EXPECT_NEAR(look.x, c.look.x, 1e-4) << c.height;
        EXPECT_NEAR(look.y, c.look.y, 1e-4) << c.height;
    }
}

TEST_F(TouchTest, DragOnTheRightTurnsTheViewAlikeOnEveryScreen) {
    touch->forceShow = true;
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1920, 1080}, Case{960, 540}, Case{2560, 1440}}) {
        SCOPED_TRACE(c.w);
        script->SetScreenSize(c.w, c.h);
        Frame();
        const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        // A tenth of the width to the right and of the height up, mid-right of the screen.
        ws::Vector2 look = LookOfDrag({0.6f * w, 0.45f * h}, {0.7f * w, 0.55f * h});
        EXPECT_NEAR(look.x, 192 * touch->lookScale, 0.02f);
        EXPECT_NEAR(look.y, 108 * touch->lookScale, 0.02f);
    }
}

TEST_F(TouchTest, DragsThatStartOnTheLeftOnAControlOrOnTheInterfaceDoNotLook) {
    touch->forceShow = true;
    touch->lookFrom = 0.4f;
    Frame();
    for (auto [from, to] :
         {std::pair{ws::Vector2{300, 600}, ws::Vector2{500, 700}},        // left part
          std::pair{ws::Vector2{1700, 200}, ws::Vector2{1300, 500}},      // from Fire
          std::pair{ws::Vector2{1840, 1000}, ws::Vector2{1500, 800}}}) {  // from Pause
        ws::Vector2 look = LookOfDrag(from, to);
        EXPECT_EQ(look, (ws::Vector2{})) << from.x << "," << from.y;
    }
}

TEST_F(TouchTest, ControlsHoldWhileTheirFingerStaysDownBesideALookingFinger) {
    touch->forceShow = true;
    Frame();
    script->TouchDown(7, {1700, 200});  // on Fire
    script->TouchDown(8, {150, 350});   // on Up
    Frame(2);
    EXPECT_TRUE(ws::Input::GetButton("Fire1"));
    EXPECT_FLOAT_EQ(ws::Input::GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(fire->pressed());
    EXPECT_FLOAT_EQ(fire->gameObject()->GetComponent<ws::Image>()->color.a, fire->pressedAlpha);

    // The thumb slides off the button: it still fires. Another finger looks meanwhile.
    script->TouchMove(7, {1400, 250});
    script->TouchUp(8);
    const double now = engine.clock().unscaledTime + kDt / 2;
    script->DragTouch(9, {1200, 600}, {1300, 600}, now, 0.1);
    float looked = 0;
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_TRUE(ws::Input::GetButton("Fire1"));
        looked += ws::Input::GetAxis("Mouse X");
    }
    EXPECT_GT(looked, 0.0f);
    EXPECT_FLOAT_EQ(ws::Input::GetAxis("Vertical"), 0.0f);

    script->TouchUp(7);
    Frame(2);
    EXPECT_FALSE(ws::Input::GetButton("Fire1"));
    EXPECT_FLOAT_EQ(fire->gameObject()->GetComponent<ws::Image>()->color.a, 0.3f);
}

TEST_F(TouchTest, APanelOverThePlayScreenHidesTheControlsAndLetsGoOfThem) {
    touch->forceShow = true;
    ws::GameObject* play = Canvas("PlayScreen", nullptr, 0);
    auto* group = play->AddComponent<ws::CanvasGroup>();
    controls->playScreen = group;
    Frame();
    ASSERT_TRUE(layout->activeSelf());
    script->TouchDown(3, {1700, 200});  // on Fire
    Frame(2);
    ASSERT_TRUE(ws::Input::GetButton("Fire1"));

    group->interactable = false;  // the pause panel opens: the play screen is closed
    Frame(2);
    EXPECT_FALSE(layout->activeSelf());
    EXPECT_FALSE(ws::Input::GetButton("Fire1"));

    script->TouchUp(3);
    group->interactable = true;
    Frame(2);
    EXPECT_TRUE(layout->activeSelf());
    EXPECT_FALSE(ws::Input::GetButton("Fire1"));
}

TEST_F(TouchTest, TheDrawerOpensAndShutsAndItsControlsWorkOnlyWhileOpen) {
    touch->forceShow = true;
    ws::TouchControl* more = Control("More", layout, {100, 100, 100, 100}, "", "");
    ws::GameObject* drawer = Rect("Drawer", layout, {0, 0, 0, 0})->gameObject();
    drawer->SetActive(false);
    more->toggles = drawer;
    Control("Jump", drawer, {100, 250, 100, 100}, "Jump", "");
    Frame();

    auto tap = [&](int finger, ws::Vector2 at) {
        script->TouchDown(finger, at);
        Frame(2);
        const bool held = ws::Input::GetButton("Jump");
        script->TouchUp(finger);
        Frame(2);
        return held;
    };
    EXPECT_FALSE(tap(1, {150, 300}));  // shut: nothing there
    tap(2, {150, 150});
    EXPECT_TRUE(drawer->activeSelf());
    EXPECT_TRUE(tap(3, {150, 300}));
    tap(4, {150, 150});
    EXPECT_FALSE(drawer->activeSelf());
    EXPECT_FALSE(tap(5, {150, 300}));
}

TEST_F(TouchTest, TheLookPadAndFreeScreenAnywhereTurnTheView) {
    touch->forceShow = true;
    touch->lookFrom = 0;
    // A surface of the layout that is no control: the look pad.
    Rect("LookPad", layout, {100, 500, 200, 200})->gameObject()->AddComponent<ws::Image>();
    Frame();
    EXPECT_GT(LookOfDrag({200, 600}, {300, 600}).x, 0.0f);  // on the pad
    EXPECT_GT(LookOfDrag({500, 900}, {600, 900}).x, 0.0f);  // far left, free screen
    EXPECT_EQ(LookOfDrag({1700, 200}, {1800, 200}), (ws::Vector2{}));  // from Fire
}

}  // namespace
}  // namespace wstest
