/*
 * Checks the geometry of UI rectangles: canvas scaling, anchors, pivots, rotation and the
 * conversions between screen and local points. Tests set a screen size, place rectangles in canvas
 * units, and compare the results with values worked out by hand, where one canvas unit is the
 * canvas scale in screen pixels. Local points are measured from a rectangle's pivot, so moving the
 * pivot changes the local coordinates of the same spot.
 */
#include <cmath>
#include <memory>
#include <string>

#include "ui_fixture.h"

using namespace ws;
using wstest::UiTest;

namespace {

// Compares each axis by itself; the slack absorbs float rounding through scale and rotation.
void ExpectNear(Vector2 got, Vector2 want, float tol = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

}  // namespace

TEST_F(UiTest, ScreenAndLocalPointsConvertThroughTheCanvasScaleOnAnyScreenShape) {
    // A 200x100 badge hung 20 across and 30 down from the top-right corner, and a bar that
    // stretches across the canvas leaving 20 units at each side.
    RectTransform* badge = Box("Badge", canvas, {0, 0, 200, 100});
    badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
    badge->anchoredPosition = {-20, -30};
    RectTransform* bar = Box("Bar", canvas, {0, 0, 0, 50});
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    // With anchors at both sides the size is added to the anchored span, so -40 leaves the canvas
    // width less 40.
    bar->sizeDelta = {-40, 50};
    bar->pivot = {0.5f, 0};

    struct Case {
        int w, h;
        float match, wantScale;
        bool expand = false;
    };
    // The reference is 1920x1080. For 1024x768 the width gives 0.533 and the height 0.711; a match
    // of 0.5 takes their geometric mean, about 0.616. Expanding takes the smaller factor whatever
    // the match: the last two rows use the match that would otherwise give the larger one, 0.711
    // and 1.219.
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},
        {1024, 768, 0.0f, 1024.0f / 1920.0f},  // 4:3, matched by width
        {1024, 768, 1.0f, 768.0f / 1080.0f},   // 4:3, matched by height
        {1024, 768, 0.5f, std::sqrt((1024.0f / 1920.0f) * (768.0f / 1080.0f))},
        {2560, 1080, 0.5f, std::sqrt(2560.0f / 1920.0f)},  // 21:9
        // Expanded: the whole 1920x1080 rectangle stays on the screen.
        {1024, 768, 1.0f, 1024.0f / 1920.0f, true},
        {2340, 1080, 0.0f, 1.0f, true},  // a phone's 19.5:9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " +
                     std::to_string(c.match) + (c.expand ? " expanded" : ""));
        canvas->GetComponent<Canvas>()->matchWidthOrHeight = c.match;
        canvas->GetComponent<Canvas>()->expand = c.expand;
        SetScreen(c.w, c.h);
        float s = c.wantScale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), s, 1e-5f);

        Vector2 corners[4];
        badge->GetScreenCorners(corners);
        // The far corner is offset plus size: 20 + 200 = 220 across and 30 + 100 = 130 down,
        // scaled to pixels.
        ExpectNear(corners[0], {W - 220 * s, H - 130 * s});
        ExpectNear(corners[2], {W - 20 * s, H - 30 * s});
        ExpectNear(badge->position(), corners[2]);  // the pivot is the top-right corner

        Vector2 local;
        ASSERT_TRUE(badge->ScreenToLocal(corners[0], local));
        ExpectNear(local, {-200, -100});
        // The middle of the badge, 20 + 100 in from the side and 30 + 50 down, is half its size
        // from the pivot.
        ASSERT_TRUE(badge->ScreenToLocal({W - 120 * s, H - 80 * s}, local));
        ExpectNear(local, {-100, -50});
        EXPECT_TRUE(badge->ContainsScreenPoint({W - 120 * s, H - 80 * s}));
        // Ten units from the edge is in the 20-unit gap beside the badge.
        EXPECT_FALSE(badge->ContainsScreenPoint({W - 10 * s, H - 80 * s}));

        // At 1024x768 matched by height the canvas is 1024 / 0.711 = 1440 units wide, so the bar
        // measures 1400.
        EXPECT_NEAR(bar->rect().width, W / s - 40, 1e-2f);
        bar->GetScreenCorners(corners);
        ExpectNear(corners[0], {20 * s, 0});
        ExpectNear(corners[3], {W - 20 * s, 0});
    }
}

TEST_F(UiTest, RotatedAndScaledRectanglesMapBothWays) {
    // Both sides shrink by the same factor, so the scale is 2/3 for any match value.
    SetScreen(1280, 720);  // scale 2/3
    const float s = 1280.0f / 1920.0f;
    RectTransform* holder = Box("Holder", canvas, {100, 100, 400, 400});
    RectTransform* dial = Box("Dial", holder->gameObject(), {200, 200, 100, 50});
    dial->pivot = {0.5f, 0.5f};
    dial->anchoredPosition = {200, 200};
    dial->transform()->SetLocalEulerAngles({0, 0, 90});
    dial->transform()->SetLocalScale({2, 2, 1});

    // The dial's pivot sits 300 units right and up of the canvas corner; its local x axis
    // points up the screen and is stretched twice.
    Vector2 pivot = dial->position();
    ExpectNear(pivot, {300 * s, 300 * s});
    ExpectNear(dial->LocalToScreen({10, 0}), pivot + Vector2{0, 20 * s});
    ExpectNear(dial->LocalToScreen({0, 10}), pivot + Vector2{-20 * s, 0});
    // Points off both axes, one of them a corner, so that a swapped axis or a lost sign would
    // show.
    for (Vector2 p : {Vector2{-50, -25}, Vector2{13, 7}, Vector2{49, -24}}) {
        Vector2 back;
        ASSERT_TRUE(dial->ScreenToLocal(dial->LocalToScreen(p), back));
        ExpectNear(back, p, 1e-3f);
    }
    // Turned a quarter, the 100x50 dial is 100 wide and 200 high on the canvas.
    EXPECT_TRUE(dial->ContainsScreenPoint(pivot + Vector2{45 * s, 95 * s}));
    // The half extents are 50 across and 100 up, so the same offsets with the axes exchanged fall
    // outside.
    EXPECT_FALSE(dial->ContainsScreenPoint(pivot + Vector2{95 * s, 45 * s}));

    // A zero scale flattens the x axis, so no local point can be recovered; the call must report
    // failure and leave its output as it was.
    dial->transform()->SetLocalScale({0, 2, 1});
    Vector2 untouched{7, 7};
    EXPECT_FALSE(dial->ScreenToLocal(pivot, untouched));
    EXPECT_EQ(untouched, Vector2(7, 7));
}

TEST_F(UiTest, MovingThePivotAndPositionKeepsAGrabbedPointUnderTheFinger) {
    SetScreen(1080, 1920);  // a phone held upright
    RectTransform* panel = Box("Panel", canvas, {0, 0, 600, 600});
    // A scaled parent makes the conversions pass through more than the canvas scale.
    panel->transform()->SetLocalScale({1.5f, 1.5f, 1});
    RectTransform* stick = Box("Stick", panel->gameObject(), {50, 50, 200, 120});
    stick->pivot = {0.5f, 0.5f};
    // Grab near the upper-right corner, as a drag handler would on a press.
    Vector2 grabScreen = stick->LocalToScreen({90, 50});
    Vector2 local;
    ASSERT_TRUE(stick->ScreenToLocal(grabScreen, local));
    // The stick reaches from (-100, -60) to (100, 60) around its pivot, so (90, 50) becomes 190 /
    // 200 = 0.95 and 110 / 120 = 0.9167.
    Vector2 n = Rect::PointToNormalized(stick->rect(), local);
    ExpectNear(n, {0.95f, 0.9166667f}, 1e-4f);
    for (Vector2 finger : {Vector2{700, 900}, Vector2{100, 1800}, Vector2{540, 960}}) {
        stick->pivot = n;
        stick->SetPosition(finger);
        ExpectNear(stick->position(), finger);
        // The rectangle is read again because it shifts with the pivot; the grabbed point is now
        // the local origin.
        ExpectNear(stick->LocalToScreen(Rect::NormalizedToPoint(stick->rect(), n)), finger);
    }
}

TEST_F(UiTest, SizesFollowAnchorsAndSpriteNativeSize) {
    RectTransform* parent = Box("Parent", canvas, {0, 0, 800, 400});
    RectTransform* half = Box("Half", parent->gameObject(), {0, 0, 0, 0});
    half->anchorMin = {0, 0};
    half->anchorMax = {0.5f, 1};
    half->sizeDelta = {};
    EXPECT_EQ(half->size(), Vector2(400, 400));
    // The anchors still span 400x400, so the wanted size is stored as a difference: 300 - 400 =
    // -100 and 100 - 400 = -300.
    half->SetSize({300, 100});
    EXPECT_EQ(half->size(), Vector2(300, 100));
    EXPECT_EQ(half->sizeDelta, Vector2(-100, -300));

    auto icon = std::make_shared<Sprite>();
    icon->textureRect = {0, 0, 64, 32};
    Image* img = half->gameObject()->AddComponent<Image>();
    img->SetNativeSize();  // no sprite yet: nothing happens
    EXPECT_EQ(half->size(), Vector2(300, 100));
    img->sprite = icon;
    img->SetNativeSize();
    EXPECT_EQ(half->size(), Vector2(64, 32));
}

TEST(RectMath, PointToNormalizedClampsToTheRectangle) {
    const Rect r{-100, -50, 200, 100};
    struct Case {
        Vector2 p, want;
    };
    // For (50, -25) the result is 150 / 200 = 0.75 and 25 / 100 = 0.25; points outside stop at 0
    // or 1 on each axis separately.
    const Case cases[] = {
        {{-100, -50}, {0, 0}},       {{100, 50}, {1, 1}},  {{0, 0}, {0.5f, 0.5f}},
        {{50, -25}, {0.75f, 0.25f}}, {{-300, 80}, {0, 1}}, {{120, -70}, {1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rect::PointToNormalized(r, c.p), c.want);
    // A width of zero cannot be divided by, so x gives 0 while y is still computed as 5 / 10.
    EXPECT_EQ(Rect::PointToNormalized(Rect{0, 0, 0, 10}, {5, 5}), Vector2(0, 0.5f));
}
