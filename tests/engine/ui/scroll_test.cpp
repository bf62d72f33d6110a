#include <cmath>
#include <string>

#include "ui_fixture.h"

using namespace ws;
using wstest::UiTest;

namespace {

// A window 1000 wide onto content three times as wide, scrolling sideways.
class ScrollTest : public UiTest {
protected:
    ScrollTest() {
        view = Box("View", canvas, {0, 0, 1000, 600});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = Box("Content", view->gameObject(), {0, 0, 3000, 600});
        scroll->content = content;
        scroll->vertical = false;
        scroll->movementType = ScrollRect::Unrestricted;
    }
    // Presses at `from`, moves to `to` in `frames` even steps, rests, then lets go.
    void Swipe(Vector2 from, Vector2 to, int frames, int restFrames = 0) {
        script->PointerDown(from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            script->MovePointer(Vector2::Lerp(from, to, static_cast<float>(i) / frames));
            Frame();
        }
        Frame(restFrames);
        script->PointerUp(to);
        Frame();
    }
    float x() const { return content->anchoredPosition.x; }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

}  // namespace

TEST_F(ScrollTest, DraggingMovesTheContentWithThePointerAtAnyCanvasScale) {
    struct Case {
        int w, h;
        float wantPerPixel;  // canvas units per screen pixel
    };
    const Case cases[] = {{1920, 1080, 1.0f}, {960, 540, 2.0f}, {3840, 2160, 0.5f}};
    scroll->inertia = false;  // each short, fast drag would otherwise glide into the next case
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        content->anchoredPosition = {};
        SetScreen(c.w, c.h);
        float s = canvas->GetComponent<Canvas>()->scaleFactor();
        // The view's lower-left corner sits at the canvas's lower-left, whatever the scale.
        Vector2 start{400 * s, 300 * s};
        script->PointerDown(start);
        Frame();
        script->MovePointer(start + Vector2{-100, 40});
        Frame();
        EXPECT_TRUE(scroll->dragging());
        EXPECT_NEAR(x(), -100 * c.wantPerPixel, 1e-3f);
        EXPECT_EQ(content->anchoredPosition.y, 0.0f);  // it does not scroll vertically
        script->PointerUp(start + Vector2{-100, 40});
        Frame();
        EXPECT_FALSE(scroll->dragging());
    }
}

TEST_F(ScrollTest, AFlickGlidesOnWhileASlowDragOrARestBeforeLettingGoStops) {
    struct Case {
        const char* name;
        int frames, restFrames;
        bool glides;
    };
    const Case cases[] = {
        {"flick: 400 units in 0.1 s", 6, 0, true},
        {"slow drag: 400 units in 2 s", 120, 0, false},
        {"flick, then a rest of 0.3 s", 6, 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content->anchoredPosition = {};
        scroll->StopMovement();
        Swipe({800, 300}, {400, 300}, c.frames, c.restFrames);
        float released = x();
        EXPECT_NEAR(released, -400, 70);  // the release frame may already glide a little
        Frame(30);
        if (c.glides) {
            EXPECT_LT(x(), released - 200);  // well past the finger, in its direction
            float v = scroll->velocity.x;
            EXPECT_LT(v, 0);
            Frame(240);  // it slows down and stops
            EXPECT_EQ(scroll->velocity.x, 0.0f);
            EXPECT_GT(std::fabs(v), 1.0f);
        } else {
            EXPECT_EQ(x(), released);
            EXPECT_EQ(scroll->velocity, Vector2{});
        }
    }
}

TEST_F(ScrollTest, TouchingGlidingContentHoldsIt) {
    Swipe({800, 300}, {400, 300}, 6);
    Frame(5);
    ASSERT_LT(scroll->velocity.x, 0);
    script->TouchDown(0, {500, 300});
    Frame();
    float held = x();
    Frame(20);
    EXPECT_EQ(x(), held);
    script->TouchUp(0);
    Frame(20);
    EXPECT_EQ(x(), held);
}

TEST_F(ScrollTest, TheMovementTypeDecidesWhetherContentMayLeaveTheWindow) {
    // Dragging right by 300 pulls the content's left edge into the window.
    struct Case {
        int type;
        float minWhileHeld, maxWhileHeld, afterRelease;
    };
    const Case cases[] = {
        {ScrollRect::Unrestricted, 300, 300, 300},
        {ScrollRect::Clamped, 0, 0, 0},
        {ScrollRect::Elastic, 50, 250, 0},  // stretched less than the finger, then springs back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        scroll->movementType = c.type;
        scroll->inertia = false;
        content->anchoredPosition = {};
        script->PointerDown({300, 300});
        Frame();
        script->MovePointer({600, 300});
        Frame();
        EXPECT_GE(x(), c.minWhileHeld);
        EXPECT_LE(x(), c.maxWhileHeld);
        script->PointerUp({600, 300});
        Frame(90);
        EXPECT_NEAR(x(), c.afterRelease, 0.5f);
    }
}

TEST_F(ScrollTest, GlidingRunsOnUnscaledTimeWhileTheGameIsPaused) {
    engine.clock().timeScale = 0.00001f;
    Swipe({800, 300}, {400, 300}, 6);
    float released = x();
    Frame(30);
    EXPECT_LT(x(), released - 200);
}
