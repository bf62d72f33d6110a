// The animated panel with the shipped panel animator: when it takes touches, on real time.
#include "game/common/Menu1.h"

#include <gtest/gtest.h>

#include "engine/scene/animation_files.h"
#include "engine/core/register.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "game/common/register.h"
#include "platform/assets.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

class Menu1Test : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        ws::RegisterCoreTypes();
        ws::RegisterUiTypes();
        ws::RegisterAnimationTypes();
        RegisterCommonTypes();
        ws::InstallAnimation(engine, WS_CONTENT_DIR);
        // As a scene would build it: the components first, then everything wakes.
        auto* go = engine.CreateObject("Pause");
        go->SetActive(false);
        group = go->AddComponent<ws::CanvasGroup>();
        animator = go->AddComponent<ws::Animator>();
        animator->controller = ws::Assets::Find<ws::AnimatorController>("panel");
        panel = go->AddComponent<Menu1>();
        go->SetActive(true);
        ASSERT_TRUE(animator->controller);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    bool TakesTouches() const { return group->interactable && group->blocksRaycasts; }
    bool Inert() const { return !group->interactable && !group->blocksRaycasts; }
    // Frames until the panel takes touches (-1: not within `limit`).
    int FramesUntilTakesTouches(int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (TakesTouches()) return i;
            EXPECT_TRUE(Inert()) << "frame " << i;
        }
        return -1;
    }
    float OpeningSeconds() const {
        const ws::AnimatorLayer& layer = animator->controller->layers[0];
        return layer.states[static_cast<size_t>(layer.FindState("Opening"))].Length();
    }

    ws::Engine engine;
    ws::CanvasGroup* group = nullptr;
    ws::Animator* animator = nullptr;
    Menu1* panel = nullptr;
};

TEST_F(Menu1Test, TakesTheNeighboursAndStartsClosedAndInert) {
    EXPECT_EQ(panel->_animator.get(), animator);
    EXPECT_EQ(panel->_canvasGroup.get(), group);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_TRUE(Inert());  // from creation on, before any frame
    Frames(30);
    EXPECT_TRUE(Inert());
    EXPECT_EQ(animator->GetCurrentStateName(0), "Closed");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(Menu1Test, IsOpenReadsBackWhatWasSetBeforeAnyAnimation) {
    panel->set_isOpen(true);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(animator->GetBool("isOpen"));
    panel->set_isOpen(false);
    EXPECT_FALSE(panel->isOpen());
    panel->set_isOpen(true);
    panel->set_isOpen(true);  // opening an open panel changes nothing
    EXPECT_TRUE(panel->isOpen());
}

TEST_F(Menu1Test, OpensOnRealTimeWhileTheLevelIsFrozen) {
    for (float scale : {1.0f, 0.00001f}) {
        ws::Time::SetTimeScale(scale);
        panel->set_isOpen(true);
        int frames = FramesUntilTakesTouches();
        // Not before the opening has run its real-time length; then within two frames
        // (the animator reaches "Open", the panel sees it on its next update).
        float opening = OpeningSeconds() / kDt;
        EXPECT_GE(frames, opening - 0.5f) << "time scale " << scale;
        EXPECT_LE(frames, opening + 2.5f) << "time scale " << scale;
        EXPECT_EQ(animator->GetCurrentStateName(0), "Open");
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.0f);

        panel->set_isOpen(false);
        Frames(60);
        EXPECT_EQ(animator->GetCurrentStateName(0), "Closed");
    }
}

TEST_F(Menu1Test, AClosingPanelStopsTakingTouchesAtOnce) {
    panel->set_isOpen(true);
    ASSERT_GT(FramesUntilTakesTouches(), 0);
    panel->set_isOpen(false);
    // Before the animator has run again: the very next pointer event finds it inert.
    EXPECT_TRUE(Inert());
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_TRUE(Inert()) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(Menu1Test, ReopeningHalfwayThroughClosingWaitsForTheOpeningAgain) {
    panel->set_isOpen(true);
    ASSERT_GT(FramesUntilTakesTouches(), 0);
    panel->set_isOpen(false);
    Frames(5);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Closing");
    panel->set_isOpen(true);
    int frames = FramesUntilTakesTouches();
    EXPECT_GE(frames, OpeningSeconds() / kDt - 0.5f);
}

TEST_F(Menu1Test, WithoutItsNeighboursThePanelDoesNothing) {
    auto* bare = engine.CreateObject("Loose")->AddComponent<Menu1>();
    bare->set_isOpen(true);
    EXPECT_FALSE(bare->isOpen());
    Frames(3);  // and its updates end quietly
}

}  // namespace

namespace {

// The same panel on a canvas, clicked through the event system: a button on the panel, and
// one on the screen behind it.
class Menu1ClickTest : public Menu1Test {
protected:
    void SetUp() override {
        Menu1Test::SetUp();
        input = engine.Add(std::make_unique<ws::InputSystem>(engine));
        script = input->AddSource(std::make_unique<ws::ScriptedInput>());
        engine.Add(std::make_unique<ws::EventSystem>(engine));
        auto* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<ws::RectTransform>();
        canvas->AddComponent<ws::Canvas>();
        behind = MakeButton("Play", canvas, &behindClicks);
        // The panel fills the screen, with its button over the one behind.
        ws::GameObject* pause = panel->gameObject();
        pause->transform()->SetParent(canvas->transform(), false);
        auto* rt = pause->AddComponent<ws::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        MakeButton("Resume", pause, &panelClicks);
        Frames(1);
    }
    ws::Button* MakeButton(const char* name, ws::GameObject* parent, int* clicks) {
        auto* go = engine.CreateObject(name, parent->transform());
        auto* rt = go->AddComponent<ws::RectTransform>();
        rt->sizeDelta = {400, 200};  // centred on the screen
        go->AddComponent<ws::Image>();
        auto* b = go->AddComponent<ws::Button>();
        b->onClickListeners.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void ClickCentre() {
        script->Click({960, 540});
        Frames(2);
    }

    ws::InputSystem* input = nullptr;
    ws::ScriptedInput* script = nullptr;
    ws::Button* behind = nullptr;
    int panelClicks = 0, behindClicks = 0;
};

TEST_F(Menu1ClickTest, AnOpeningPanelIgnoresClicksUntilOpenWhileTimeIsFrozen) {
    ws::Time::SetTimeScale(0.00001f);
    panel->set_isOpen(true);
    ClickCentre();  // still opening: the click goes through to the screen behind
    EXPECT_EQ(panelClicks, 0);
    EXPECT_EQ(behindClicks, 1);
    Frames(static_cast<int>(OpeningSeconds() / kDt) + 2);
    ClickCentre();
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(behindClicks, 1);  // an open panel catches the touches over it

    panel->set_isOpen(false);
    ClickCentre();
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(behindClicks, 2);
}

}  // namespace
