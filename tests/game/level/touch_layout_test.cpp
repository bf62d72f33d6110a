// The shipped touch layout against the level's interface: a hunter's set (look pad, FIRE,
// reload, aim, weapon wheel; pause and dog are the level's own buttons) with jump, crouch,
// grenade and melee in a drawer. On every common screen shape the controls, opened drawer
// included, are thumb-sized, on the screen, apart from each other, and clear of the
// counters, the crosshair, the pause and dog buttons, the player's read-outs and the weapon
// wheel; their labels and the pause panel's sensitivity knob are big enough at 1080p.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/art/art.h"
#include "engine/animation/animation_system.h"
#include "engine/core/register.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch_controls.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/register.h"
#include "game/ads/register.h"
#include "game/level/register.h"
#include "game/common/register.h"
#include "game/player/TouchHold.h"
#include "game/player/register.h"
#include "platform/gameobject.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace wstest {
namespace {

struct Box {
    std::string name;
    ws::Rect r;
};

ws::Rect ScreenRect(const ws::RectTransform* rt) {
    ws::Vector2 c[4];
    rt->GetScreenCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool Overlap(const ws::Rect& a, const ws::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(TouchLayout, ControlsKeepClearOfTheLevelInterfaceOnEveryScreenShape) {
    ws::RegisterCoreTypes();
    ws::RegisterUiTypes();
    ws::RegisterAnimationTypes();
    RegisterLevelTypes();
    RegisterCommonTypes();
    RegisterAdsTypes();  // the levels hold the ad controller
    RegisterPlayerTypes();
    ws::RegisterTouchControlTypes();
    ws::Engine engine;
    ws::art::RegisterArt();  // the interface's sprites
    auto* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    auto* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
    ws::InstallAnimation(engine, WS_CONTENT_DIR);
    std::string error;
    ws::SceneFiles* files = ws::InstallSceneFiles(engine, WS_CONTENT_DIR, &error);
    ASSERT_TRUE(files) << error;
    ws::GameObject* level = files->Prefab("LevelUI", &error);
    ASSERT_TRUE(level) << error;
    // Levels place the player's read-outs on the play screen; so does this copy.
    ws::GameObject* hudTemplate = files->Prefab("PlayerHUD", &error);
    ASSERT_TRUE(hudTemplate) << error;
    ws::Transform* playScreen = level->transform()->Find("Canvas/PlayScreen");
    ASSERT_TRUE(playScreen);
    ws::GameObject* hud = engine.Clone(hudTemplate, playScreen, &engine.prefabScene());
    ws::GameObject* sliderTemplate = files->Prefab("SensitivitySlider", &error);
    ASSERT_TRUE(sliderTemplate) << error;
    ws::Transform* pause = level->transform()->Find("Canvas/Pause");
    ASSERT_TRUE(pause);
    ws::GameObject* slider = engine.Clone(sliderTemplate, pause, &engine.prefabScene());
    ws::GameObject* touch = files->Prefab("TouchControls", &error);
    ASSERT_TRUE(touch) << error;

    // The drawer: one control opens it, and it holds the four standing-still commands.
    const auto all = touch->GetComponentsInChildren<ws::TouchControl>(true);
    ws::TouchControl* toggle = nullptr;
    for (auto* c : all)
        if (c->toggles) toggle = c;
    ASSERT_TRUE(toggle) << "no drawer";
    ws::GameObject* drawer = toggle->toggles.get();
    EXPECT_FALSE(drawer->activeSelf()) << "the drawer starts shut";
    std::vector<std::string> main, drawn;
    for (auto* c : all) {
        if (c == toggle) continue;
        const std::string name = c->button.empty() ? c->axis : c->button;
        (c->transform()->IsChildOf(drawer->transform()) ? drawn : main).push_back(name);
    }
    std::sort(main.begin(), main.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(main, (std::vector<std::string>{"Aim", "Fire1", "Inventory", "Reload"}));
    EXPECT_EQ(drawn, (std::vector<std::string>{"Crouch", "Jump", "Melee", "ThrowGrenade"}));
    drawer->SetActive(true);  // measured open

    // The look pad: dragged by the finger, back home on release.
    const auto pads = touch->GetComponentsInChildren<TouchHold>(true);
    ASSERT_EQ(pads.size(), 1u);
    ASSERT_TRUE(pads[0]->rectReference);

    // Labels: at least 28 px on a 1080-line screen, where a canvas unit is a pixel.
    for (auto* text : touch->GetComponentsInChildren<ws::Text>(true))
        EXPECT_GE(text->fontSize, 28) << text->gameObject()->name() << " " << text->text;

    std::vector<ws::GameObject*> targets{pads[0]->gameObject()};
    for (auto* c : all) targets.push_back(c->gameObject());
    const auto controls = targets;

    const char* reserved[] = {"Canvas/PlayScreen/TopBar",    "Canvas/PlayScreen/PauseButton",
                              "Canvas/PlayScreen/AIM",       "Canvas/PlayScreen/AIM/Up",
                              "Canvas/PlayScreen/AIM/Down",  "Canvas/PlayScreen/AIM/Left",
                              "Canvas/PlayScreen/AIM/Right", "Canvas/PlayScreen/DogUnleashed"};
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{1920, 1080}, Shape{2400, 1080}, Shape{1280, 720}, Shape{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        script->SetScreenSize(s.w, s.h);
        engine.Step(1.0f / 60.0f);
        std::vector<Box> ui;
        for (const char* path : reserved) {
            ws::Transform* t = level->transform()->Find(path);
            ASSERT_TRUE(t) << path;
            ui.push_back({path, ScreenRect(t->gameObject()->GetComponent<ws::RectTransform>())});
        }
        for (const char* path : {"Health", "Grenades", "Ammo", "Wheel"}) {
            ws::Transform* t = hud->transform()->Find(path);
            ASSERT_TRUE(t) << path;
            ui.push_back({path, ScreenRect(t->gameObject()->GetComponent<ws::RectTransform>())});
        }
        // The crosshair's surroundings stay free too: a thumb there would hide the target.
        const ws::Rect aim = ui[2].r;
        ui.push_back(
            {"around the crosshair",
             {aim.center().x - 0.15f * s.h, aim.center().y - 0.15f * s.h, 0.3f * s.h, 0.3f * s.h}});

        std::vector<Box> mine;
        for (ws::GameObject* c : controls)
            mine.push_back({c->name(), ScreenRect(c->GetComponent<ws::RectTransform>())});
        const float h = static_cast<float>(s.h);
        for (size_t i = 0; i < mine.size(); ++i) {
            const ws::Rect& r = mine[i].r;
            SCOPED_TRACE(mine[i].name);
            // A thumb: 48 px at 1080 lines and never under a tenth of the height or so.
            EXPECT_GE(std::min(r.width, r.height), std::max(0.09f * h, 48.0f * h / 1080));
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(s.w) &&
                        r.y + r.height <= static_cast<float>(s.h));
            for (const Box& u : ui) EXPECT_FALSE(Overlap(r, u.r)) << "covers " << u.name;
            for (size_t j = i + 1; j < mine.size(); ++j)
                EXPECT_FALSE(Overlap(r, mine[j].r)) << "overlaps " << mine[j].name;
        }
        ws::Transform* knob = slider->transform()->Find("Slider/Handle Slide Area/Handle");
        ASSERT_TRUE(knob);
        const ws::Rect k = ScreenRect(knob->gameObject()->GetComponent<ws::RectTransform>());
        EXPECT_GE(std::min(k.width, k.height), 48.0f * h / 1080) << "the sensitivity knob";
    }
}

}  // namespace
}  // namespace wstest
