// What is drawn over the 3D view and inside it besides meshes: the interface (images,
// text, canvas groups, masks) and particles.
#include "engine/ui/register.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "tests/engine/render/render_fixture.h"

namespace wstest {
namespace {

using ws::Color;
using ws::Vector2;

bool Reddish(Pixel p) { return p.r > 120 && p.g < 60 && p.b < 60; }

class UiRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        ws::RegisterUiTypes();
        // The layout's screen is 1920x1080 without an input module; keep its shape.
        renderer->SetOutput(192, 108, true);
        ws::Camera* cam = MakeCamera("Eye", {});
        cam->backgroundColor = Color::black();
        canvas = Make("Canvas");
        canvas->AddComponent<ws::RectTransform>();
        canvas->AddComponent<ws::Canvas>();
    }
    // A rectangle by anchors (fractions of the parent), filled with a colour.
    ws::Image* Box(const std::string& name, Vector2 lo, Vector2 hi, Color c, ws::GameObject* parent) {
        ws::GameObject* go = Make(name, {}, parent->transform());
        auto* rt = go->AddComponent<ws::RectTransform>();
        rt->anchorMin = lo;
        rt->anchorMax = hi;
        rt->sizeDelta = {0, 0};
        auto* img = go->AddComponent<ws::Image>();
        img->color = c;
        return img;
    }
    // A text over the whole canvas.
    ws::Text* Label(const std::string& name) {
        ws::GameObject* label = Make(name, {}, canvas->transform());
        auto* rt = label->AddComponent<ws::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        return label->AddComponent<ws::Text>();
    }
    Pixel AtFraction(float x, float yFromBottom) const {
        return At(static_cast<int>(x * static_cast<float>(w_)), static_cast<int>((1 - yFromBottom) * static_cast<float>(h_)));
    }
    ws::GameObject* canvas = nullptr;
};

TEST_F(UiRenderTest, ImagesLandWhereTheirAnchorsPutThemAndChildrenDrawOverParents) {
    ws::Image* panel = Box("Panel", {0, 0}, {0.5f, 0.5f}, Color::green(), canvas);
    Box("Badge", {0.5f, 0.5f}, {1, 1}, Color::red(), panel->gameObject());  // top right of the panel
    Render();
    Pixel p = AtFraction(0.1f, 0.1f), badge = AtFraction(0.4f, 0.4f), off = AtFraction(0.8f, 0.8f);
    EXPECT_GT(p.g, 200);
    EXPECT_GT(badge.r, 200);
    EXPECT_LT(badge.g, 40);
    EXPECT_LT(off.r + off.g + off.b, 20) << "outside the panel the 3D view shows";
}

TEST_F(UiRenderTest, CanvasGroupAlphaFadesItsWholeSubtree) {
    ws::Image* panel = Box("Panel", {0, 0}, {1, 1}, Color::white(), canvas);
    Box("Inner", {0.25f, 0.25f}, {0.75f, 0.75f}, Color::white(), panel->gameObject());
    auto* group = panel->gameObject()->AddComponent<ws::CanvasGroup>();
    struct Case {
        float alpha;
        int low, high;
    } cases[] = {{1.0f, 250, 255}, {0.5f, 100, 200}, {0.0f, 0, 5}};
    for (const Case& k : cases) {
        group->alpha = k.alpha;
        Render();
        // Outer only, then outer and inner stacked: both follow the group.
        Pixel outer = AtFraction(0.1f, 0.1f), inner = AtFraction(0.5f, 0.5f);
        EXPECT_GE(outer.r, k.low) << k.alpha;
        EXPECT_LE(outer.r, k.high) << k.alpha;
        EXPECT_GE(inner.r, outer.r) << k.alpha;
    }
}

TEST_F(UiRenderTest, MaskClipsItsChildrenToItsRectangle) {
    ws::Image* window = Box("Window", {0, 0}, {0.5f, 1}, Color::clear(), canvas);
    window->gameObject()->AddComponent<ws::RectMask2D>();
    Box("Content", {0, 0}, {2, 1}, Color::red(), window->gameObject());  // twice as wide as the window
    Render();
    EXPECT_GT(AtFraction(0.25f, 0.5f).r, 200);
    EXPECT_LT(AtFraction(0.75f, 0.5f).r, 10);
}

TEST_F(UiRenderTest, FilledImagesShowTheirFraction) {
    ws::Image* bar = Box("Bar", {0, 0}, {1, 1}, Color::white(), canvas);
    bar->type = ws::Image::Filled;
    bar->fillMethod = ws::Image::Horizontal;
    bar->fillAmount = 0.3f;
    Render();
    EXPECT_GT(AtFraction(0.2f, 0.5f).r, 200);
    EXPECT_LT(AtFraction(0.4f, 0.5f).r, 10);

    bar->fillMethod = ws::Image::Radial360;  // from the bottom, clockwise: the lower left
    bar->fillAmount = 0.25f;
    Render();
    EXPECT_GT(AtFraction(0.3f, 0.2f).r, 200);
    EXPECT_LT(AtFraction(0.7f, 0.2f).r, 10);
    EXPECT_LT(AtFraction(0.5f, 0.8f).r, 10);
}

TEST_F(UiRenderTest, TextDrawsGlyphsInItsColourInsideItsRectangle) {
    ws::Text* text = Label("Label");
    text->text = "WWWWW";
    text->fontSize = 300;
    text->bold = true;
    text->alignment = ws::Text::MiddleCenter;
    text->color = {1, 1, 0, 1};
    Render();
    int lit = 0, top = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Pixel p = At(x, y);
            bool on = p.r > 150 && p.g > 150 && p.b < 60;
            lit += on;
            top += on && y < h_ / 5;
        }
    EXPECT_GT(lit, w_ * h_ / 20) << "glyphs in yellow";
    EXPECT_EQ(top, 0) << "centred text leaves the top band clear";
    text->text.clear();
    Render();
    EXPECT_LT(Centre().r, 10);
}

// A window's start: its first frame draws the interface over the sky alone, and the world
// (made, uploaded and drawn) from the next frame on; a renderer not asked draws it at once.
TEST_F(UiRenderTest, InterfaceFirstLeavesTheWorldOutOfTheFirstFrameOnly) {
    Box("Panel", {0, 0}, {0.3f, 1}, Color::green(), canvas);
    ws::MeshRenderer* box = MakeCube("Box", {0.5f, 0, 4}, Color::red(), {2.5f, 2.5f, 2.5f});
    // The cube's mesh, made when first read, as the game's art is.
    int made = 0;
    auto notYetMade = [&, cube = box->mesh] {
        made = 0;
        auto lazy = std::make_shared<ws::Mesh>();
        lazy->maker = [&made, cube] {
            ++made;
            return std::make_shared<ws::Mesh>(*cube);
        };
        box->mesh = lazy;
    };
    auto world = [&] { return Reddish(AtFraction(0.6f, 0.5f)); };
    struct Frame {
        bool first, worldShown;
        int made;
    };
    for (const bool interfaceFirst : {true, false}) {
        SCOPED_TRACE(interfaceFirst ? "interface first" : "all at once");
        notYetMade();
        if (interfaceFirst) renderer->ShowInterfaceFirst();
        const std::vector<Frame> frames = interfaceFirst ? std::vector<Frame>{{true, false, 0}, {false, true, 1}}
                                                         : std::vector<Frame>{{true, true, 1}};
        for (const Frame& f : frames) {
            Render();
            EXPECT_GT(AtFraction(0.1f, 0.5f).g, 200) << "the interface is drawn in every frame";
            EXPECT_EQ(world(), f.worldShown) << (f.first ? "first frame" : "second frame");
            EXPECT_EQ(renderer->worldLeftOut(), !f.worldShown);
            EXPECT_EQ(made, f.made) << "a mesh left out is not made";
        }
    }
}

// Glyphs that no longer fit push the old ones out of the atlas in the middle of a frame: the
// atlas is cleared there, and the frame still draws its text onto the output, not into the
// atlas.
TEST_F(UiRenderTest, TextStillDrawsOnTheFrameThatClearsTheGlyphAtlas) {
    ws::Text* text = Label("Label");
    // The largest glyphs the atlas takes, a few dozen to a fill, at one pixel a point.
    renderer->SetOutput(1920, 1080, true);
    text->fontSize = 400;
    text->bold = true;
    text->alignment = ws::Text::UpperLeft;
    text->color = {1, 1, 0, 1};
    // Twenty, then sixteen more (past a full atlas), then six that fit beside those.
    for (const char* line : {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnop", "ABCDEF"}) {
        text->text = line;
        Render();
        int yellow = 0, white = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Pixel p = At(x, y);
                yellow += p.r > 150 && p.g > 150 && p.b < 60;
                white += p.r > 240 && p.g > 240 && p.b > 240;
            }
        EXPECT_GT(yellow, w_ * h_ / 20) << line;
        EXPECT_EQ(white, 0) << line << ": the atlas's clear white stays in the atlas";
    }
}

TEST_F(RenderTest, ParticlesDrawAsCameraFacingQuadsInTheirColour) {
    ws::Camera* cam = MakeCamera("Eye", {});
    cam->backgroundColor = Color::black();
    ws::GameObject* burst = Make("Feathers", {0, 0, 5});
    auto* ps = burst->AddComponent<ws::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->startLifetime = 10;
    ps->shapeRadius = 0;
    ps->startColor = {1, 0.9f, 0, 1};
    Render();
    EXPECT_LT(Centre().r, 10);
    ps->Emit(5);
    Render();
    Pixel c = Centre();
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.b, 60);
    // Seen edge-on they would vanish; turned side-on, the camera still sees them whole.
    cam->transform()->SetPosition({-5, 0, 5});
    cam->transform()->SetLocalEulerAngles({0, 90, 0});
    Render();
    EXPECT_GT(Centre().r, 150);
}

}  // namespace
}  // namespace wstest
