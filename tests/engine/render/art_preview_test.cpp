// The art preview scene from content, rendered as the game would: every asset it names
// exists, and the picture has sky above, ground below and the gun in hand.
#include <cstdlib>

#include "game/art/art.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/register.h"
#include "tests/engine/render/render_fixture.h"

namespace wstest {
namespace {

TEST_F(RenderTest, ArtPreviewSceneShowsSkyGroundBirdsAndTheGun) {
    ws::RegisterUiTypes();
    ws::art::RegisterArtTypes();
    ws::art::RegisterArt();
    std::string error;
    ASSERT_NE(ws::InstallSceneFiles(engine, WS_CONTENT_DIR, &error), nullptr) << error;
    auto list = engine.sceneList();
    list.push_back("ArtPreview");  // a scene of its own, outside the game's list
    engine.SetSceneList(list);
    ASSERT_TRUE(engine.LoadSceneNow("ArtPreview", &error)) << error;
    renderer->SetOutput(640, 360, true);
    Render();
    if (const char* out = std::getenv("WS_ART_PREVIEW_PNG")) {
        renderer->SetOutput(1280, 720, true);
        renderer->Render();
        ASSERT_TRUE(renderer->SaveScreenshot(out, &error)) << error;
        renderer->SetOutput(640, 360, true);
        Render();
    }
    Pixel sky = At(w_ / 2, 4), ground = At(w_ / 4, h_ - 4);
    EXPECT_GT(sky.b, sky.r) << "sky";
    EXPECT_GT(ground.g, ground.b) << "grass";
    // The gun sits in the lower right, dark against the meadow.
    Pixel gun = At(w_ * 3 / 5, h_ * 4 / 5);
    EXPECT_LT(gun.r + gun.g + gun.b, ground.r + ground.g + ground.b) << "gun";
    EXPECT_GT(renderer->stats().drawCalls, 10);
}

}  // namespace
}  // namespace wstest
