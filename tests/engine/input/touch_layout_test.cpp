// The shipped touch layout against the level's interface: on every common screen shape the
// controls are thumb-sized, on the screen, apart from each other, and clear of the counters,
// the crosshair, the pause and dog buttons, the player's read-outs and the weapon wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "engine/animation/animation_system.h"
#include "engine/core/register.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch_controls.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/register.h"
#include "game/level/register.h"
#include "game/menus/register.h"
#include "platform/gameobject.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace wstest {
namespace {

// The name travels with the rectangle only so that a failed check can say which element was hit.
struct Box {
    std::string name;
    ws::Rect r;
};

// Builds the rectangle from two opposite corners, 0 and 2, taking corner 0 as the origin. This
// holds only for elements that are not rotated; a turned one would get a wrong width and height.
ws::Rect ScreenRect(const ws::RectTransform* rt) {
    ws::Vector2 c[4];
    rt->GetScreenCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: spans 0 to
// 100 and 100 to 200 fail on 100 < 100.
bool Overlap(const ws::Rect& a, const ws::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(TouchLayout, ControlsKeepClearOfTheLevelInterfaceOnEveryScreenShape) {
    ws::RegisterCoreTypes();
    ws::RegisterUiTypes();
    ws::RegisterAnimationTypes();
    RegisterLevelTypes();
    RegisterMenusTypes();
    ws::RegisterTouchControlTypes();
    ws::Engine engine;
    ws::art::RegisterArt();  // the interface's sprites
    // The engine takes ownership of the input system, and the input system of the script; the raw
    // pointers kept here are only handles for use while the engine lives.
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
    // Cloned under the play screen so that the read-outs are laid out within the level's own
    // interface.
    ws::GameObject* hud = engine.Clone(hudTemplate, playScreen, &engine.prefabScene());
    ws::GameObject* touch = files->Prefab("TouchControls", &error);
    ASSERT_TRUE(touch) << error;

    const auto controls = touch->GetComponentsInChildren<ws::TouchControl>(true);
    // Without this, a prefab with no controls would pass the geometry loops below without checking
    // anything.
    ASSERT_GE(controls.size(), 8u);
    std::vector<std::string> bound;
    // A control with no button name is listed by its axis instead; if both are set, only the
    // button counts.
    for (auto* c : controls) bound.push_back(c->button.empty() ? c->axis : c->button);
    for (const char* need :
         {"Fire1", "Aim", "Reload", "Jump", "Crouch", "ThrowGrenade", "Melee", "Inventory"})
        EXPECT_NE(std::find(bound.begin(), bound.end(), need), bound.end()) << need;

    // Order matters: the crosshair must stay at index 2, because its rectangle is read back as
    // ui[2] below.
    const char* reserved[] = {"Canvas/PlayScreen/TopBar",    "Canvas/PlayScreen/PauseButton",
                              "Canvas/PlayScreen/AIM",       "Canvas/PlayScreen/AIM/Up",
                              "Canvas/PlayScreen/AIM/Down",  "Canvas/PlayScreen/AIM/Left",
                              "Canvas/PlayScreen/AIM/Right", "Canvas/PlayScreen/DogUnleashed"};
    struct Shape {
        int w, h;
    };
    // Two sizes at 16:9, one wider at 20:9 and one narrower at 4:3.
    for (Shape s : {Shape{1920, 1080}, Shape{2400, 1080}, Shape{1280, 720}, Shape{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        script->SetScreenSize(s.w, s.h);
        // The new screen size takes effect during a step, so rectangles read before this would
        // belong to the previous shape.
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
        // A square of 0.3 of the screen height, centred on the crosshair: 324 pixels a side at
        // 1080. The crosshair's rectangle was copied first, since this push_back may reallocate
        // the vector and leave a reference dangling.
        ui.push_back(
            {"around the crosshair",
             {aim.center().x - 0.15f * s.h, aim.center().y - 0.15f * s.h, 0.3f * s.h, 0.3f * s.h}});

        std::vector<Box> mine;
        for (auto* c : controls)
            mine.push_back({c->gameObject()->name(),
                            ScreenRect(c->gameObject()->GetComponent<ws::RectTransform>())});
        for (size_t i = 0; i < mine.size(); ++i) {
            const ws::Rect& r = mine[i].r;
            SCOPED_TRACE(mine[i].name);
            // The smaller side counts, so a long thin control fails; the limit is 97.2 pixels at a
            // height of 1080 and 64.8 at 720.
            EXPECT_GE(std::min(r.width, r.height), 0.09f * static_cast<float>(s.h));  // a thumb
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(s.w) &&
                        r.y + r.height <= static_cast<float>(s.h));
            for (const Box& u : ui) EXPECT_FALSE(Overlap(r, u.r)) << "covers " << u.name;
            // Starting after i tests each pair once and never a control against itself.
            for (size_t j = i + 1; j < mine.size(); ++j)
                EXPECT_FALSE(Overlap(r, mine[j].r)) << "overlaps " << mine[j].name;
        }
    }
}

}  // namespace
}  // namespace wstest
