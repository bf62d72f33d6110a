// The art preview scene from content, rendered as the game would: every asset it names
// exists, and the picture has sky above, ground below and the gun in hand.
#include <algorithm>
#include <cstdlib>

#include "game/art/art.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/register.h"
#include "platform/assets.h"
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

// Far from the stand the scenery places a tree or rock's "/Far" stand-in: the same shape in
// fewer faces. A name the art cannot make would leave the scenery with holes.
TEST_F(RenderTest, FarStandInsKeepTheShapeInFewerFaces) {
    ws::art::RegisterArt();
    for (const char* name : {"Tree/Broadleaf/0", "Tree/Broadleaf/1", "Tree/Autumn/0", "Rock/0",
                             "Rock/2", "Rock/Wetland/0", "Rock/Highland/2"}) {
        auto near = ws::Assets::Find<ws::Mesh>(name);
        auto far = ws::Assets::Find<ws::Mesh>(std::string(name) + "/Far");
        ASSERT_TRUE(near && far) << name;
        near->Make();
        far->Make();
        EXPECT_LT(far->indices.size() * 2, near->indices.size()) << name;
        const ws::Vector3 size = near->boundsMax - near->boundsMin;
        const float within = std::max({size.x, size.y, size.z}) * 0.2f;
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(far->boundsMin[a], near->boundsMin[a], within) << name << " axis " << a;
            EXPECT_NEAR(far->boundsMax[a], near->boundsMax[a], within) << name << " axis " << a;
        }
    }
}

}  // namespace
}  // namespace wstest
