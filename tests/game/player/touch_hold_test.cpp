// The look pad's drag: the sideways lean of the gun holder by the half of the screen the
// finger is in, the grab point kept under the finger, and the return to rest on release.
#include "game/player/TouchHold.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "game/player/register.h"
#include "platform/gameobject.h"

namespace wstest {
namespace {

class TouchHoldTest : public ::testing::Test {
protected:
    TouchHoldTest() {
        ws::RegisterCoreTypes();
        ws::RegisterUiTypes();
        RegisterPlayerTypes();
        engine.Add(std::make_unique<ws::EventSystem>(engine));
        // A phone held upright: 1080 pixels wide, the canvas at one unit a pixel.
        script->SetScreenSize(1080, 1920);
        ws::GameObject* root = engine.CreateObject("Canvas");
        root->AddComponent<ws::RectTransform>();
        root->AddComponent<ws::Canvas>()->referenceResolution = {1080, 1920};
        home = Rect("Home", root, {200, 300}, {0.5f, 0.5f});
        pad = Rect("Pad", root, {200, 300}, {0.5f, 0.5f});
        pad->gameObject()->AddComponent<ws::Image>();
        hold = pad->gameObject()->AddComponent<TouchHold>();
        hold->rectReference = home;
        guns = engine.CreateObject("Weapons")->transform();
        guns->SetLocalPosition({0.3f, 0.5f, 0.2f});
        hold->cube = guns;
        Frame();
    }
    ws::RectTransform* Rect(const char* name, ws::GameObject* parent, ws::Vector2 at,
                            ws::Vector2 pivot) {
        auto* rt =
            engine.CreateObject(name, parent->transform())->AddComponent<ws::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = pivot;
        rt->anchoredPosition = at;
        rt->sizeDelta = {160, 160};
        return rt;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
    ws::Vector2 Corner(int i) const {
        ws::Vector2 c[4];
        pad->GetScreenCorners(c);
        return c[i];
    }

    ws::Engine engine;
    ws::InputSystem* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    ws::ScriptedInput* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
    ws::RectTransform* home = nullptr;
    ws::RectTransform* pad = nullptr;
    TouchHold* hold = nullptr;
    ws::Transform* guns = nullptr;
};

TEST_F(TouchHoldTest, TheHalfOfTheScreenUnderTheFingerLeansTheGuns) {
    struct Case {
        float x, relX;
    };
    script->TouchDown(1, {200, 300});
    Frame();
    for (Case c : {Case{300, -0.12f}, Case{900, 0.12f}, Case{540, 0}, Case{80, -0.12f},
                   Case{1079, 0.12f}}) {
        script->TouchMove(1, {c.x, 700});
        Frame();
        EXPECT_FLOAT_EQ(hold->relX, c.relX) << c.x;
        EXPECT_FLOAT_EQ(guns->localPosition().x, c.relX) << c.x;
        // Only the side changes: height and depth stay.
        EXPECT_FLOAT_EQ(guns->localPosition().y, 0.5f);
        EXPECT_FLOAT_EQ(guns->localPosition().z, 0.2f);
    }
}

TEST_F(TouchHoldTest, TheGrabbedCornerStaysUnderTheFinger) {
    // 10 pixels in from the bottom-left corner.
    const ws::Vector2 grab = Corner(0) + ws::Vector2{10, 10};
    script->TouchDown(1, grab);
    Frame();
    EXPECT_NEAR(hold->normalizedPointScreen.x, 10.0f / 160, 1e-4f);
    EXPECT_NEAR(hold->normalizedPointScreen.y, 10.0f / 160, 1e-4f);
    for (ws::Vector2 to : {ws::Vector2{700, 400}, ws::Vector2{650, 1500}}) {
        script->TouchMove(1, to);
        Frame();
        EXPECT_NEAR(Corner(0).x, to.x - 10, 0.01f);
        EXPECT_NEAR(Corner(0).y, to.y - 10, 0.01f);
    }
}

TEST_F(TouchHoldTest, ReleaseSendsThePadHomeAndTheGunsToTheirOrigin) {
    const ws::Vector2 rest = pad->position();
    script->TouchDown(1, Corner(2) - ws::Vector2{5, 5});
    Frame();
    script->TouchMove(1, {900, 1200});
    Frame();
    ASSERT_NE(pad->position(), rest);
    script->TouchUp(1);
    Frame();
    EXPECT_EQ(pad->pivot, home->pivot);
    EXPECT_NEAR(pad->position().x, rest.x, 0.01f);
    EXPECT_NEAR(pad->position().y, rest.y, 0.01f);
    // It started at (0.3, 0.5, 0.2): release puts it at its origin, not back there.
    EXPECT_EQ(guns->localPosition(), (ws::Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace wstest
