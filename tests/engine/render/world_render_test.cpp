// The 3D view, drawn offscreen and read back: colours, sky, cameras, layers, shadows.
#include "tests/engine/render/render_fixture.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/app.h"

namespace wstest {
namespace {

using ws::Color;
using ws::Vector3;

bool Reddish(Pixel p) { return p.r > 120 && p.g < 60 && p.b < 60; }

TEST_F(RenderTest, RedCubeFillsTheCentreUnderASkyThatIsBlueAboveAndPaleAtTheHorizon) {
    MakeCamera("Eye", {0, 1, 0});
    MakeSun();
    MakeCube("Box", {0, 1, 4}, Color::red(), {1.5f, 1.5f, 1.5f});
    Render();
    EXPECT_TRUE(Reddish(Centre())) << Centre().r << "," << Centre().g << "," << Centre().b;
    Pixel top = At(w_ / 2, 2);
    EXPECT_GT(top.b, top.r + 30) << "the sky overhead is blue";
    // Looking level, the top of the picture is higher in the sky than the middle row's
    // edge, so it is deeper blue than the horizon.
    Pixel side = At(2, h_ / 2);
    EXPECT_GT(side.r + side.g, top.r + top.g) << "the horizon is paler than the sky above";
}

TEST_F(RenderTest, WithoutASunTheCameraClearsToItsBackgroundColour) {
    ws::Camera* cam = MakeCamera("Eye", {});
    cam->backgroundColor = {0.0f, 1.0f, 0.0f, 1.0f};
    Render();
    Pixel p = At(3, 3);
    EXPECT_EQ(p.g, 255);
    EXPECT_LT(p.r + p.b, 10);
}

TEST_F(RenderTest, WeaponCameraDrawsItsLayerOverNearerWorldObjects) {
    constexpr int kWeaponLayer = 8;
    ws::Camera* world = MakeCamera("Main", {});
    world->cullingMask.value = ~(1u << kWeaponLayer);
    ws::Camera* weapon = MakeCamera("Weapon", {}, 30);
    weapon->depth = 1;
    weapon->clearDepthOnly = true;
    weapon->cullingMask.value = 1u << kWeaponLayer;
    MakeSun();
    MakeCube("Wall", {0, 0, 1}, Color::green(), {3, 3, 0.2f});  // nearer than the gun
    ws::MeshRenderer* gun = MakeCube("Gun", {0, 0, 3}, {0, 0, 1, 1});
    gun->gameObject()->set_layer(kWeaponLayer);
    Render();
    Pixel c = Centre();
    EXPECT_GT(c.b, c.g + 40) << "the gun shows through the wall it is behind";
    // And the world camera never draws the gun: with the weapon camera off only the wall.
    weapon->set_enabled(false);
    Render();
    c = Centre();
    EXPECT_GT(c.g, c.b + 40);
}

TEST_F(RenderTest, FieldOfViewChangesAtRunTime) {
    ws::Camera* cam = MakeCamera("Eye", {});
    MakeSun();
    MakeCube("Side", {3, 0, 10}, Color::red());  // 16.7 degrees off the axis
    struct Case {
        float fov;
        bool seen;
    } cases[] = {{90, true}, {20, false}, {60, true}};
    for (const Case& k : cases) {
        cam->fieldOfView = k.fov;
        Render();
        int red = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) red += Reddish(At(x, y));
        EXPECT_EQ(red > 0, k.seen) << "fov " << k.fov;
    }
}

TEST_F(RenderTest, EachRendererKeepsItsOwnColourInAnInstancedBatch) {
    MakeCamera("Eye", {0, 0, -6});
    MakeSun();
    std::vector<ws::MeshRenderer*> row;
    for (int i = 0; i < 3; ++i) row.push_back(MakeCube("Bird", {(i - 1) * 2.0f, 0, 0}, Color::white()));
    row[2]->material()->color = Color::red();  // as a red bird is marked
    Render();
    Pixel left = At(w_ / 2 - 40, h_ / 2), mid = Centre(), right = At(w_ / 2 + 40, h_ / 2);
    EXPECT_TRUE(Reddish(right)) << right.r << "," << right.g << "," << right.b;
    EXPECT_GT(left.g, 120);
    EXPECT_GT(mid.g, 120);
}

TEST_F(RenderTest, InactiveObjectsAndMaskedLayersAreNotDrawn) {
    ws::Camera* cam = MakeCamera("Eye", {});
    cam->backgroundColor = Color::black();
    ws::MeshRenderer* box = MakeCube("Box", {0, 0, 4}, Color::red(), {2, 2, 2});
    Render();
    ASSERT_TRUE(Reddish(Centre()));

    box->gameObject()->SetActive(false);
    Render();
    EXPECT_FALSE(Reddish(Centre())) << "inactive";

    box->gameObject()->SetActive(true);
    box->gameObject()->set_layer(5);
    cam->cullingMask.value = ~(1u << 5);
    Render();
    EXPECT_FALSE(Reddish(Centre())) << "layer outside the camera's mask";
}

TEST_F(RenderTest, SunShadowsDarkenTheGroundOnlyAtQualityLevelsWithShadows) {
    ws::Camera* cam = MakeCamera("Eye", {0, 6, -6});
    cam->transform()->SetLocalEulerAngles({45, 0, 0});
    MakeSun({90, 0, 0});  // straight down
    MakeCube("Ground", {0, -0.5f, 0}, Color::white(), {40, 1, 40});
    MakeCube("Roof", {0, 3, 0}, Color::white(), {2, 0.2f, 2});  // shades the ground below
    struct Case {
        int quality;
        bool shadowed;
    } cases[] = {{2, true}, {0, false}, {1, true}};
    for (const Case& k : cases) {
        engine.qualityLevel = k.quality;
        Render();
        // Under the roof, seen past its edge, against open ground beside it.
        Pixel shade = Centre(), open = At(w_ / 2 + 50, h_ / 2);
        int diff = (open.r + open.g + open.b) - (shade.r + shade.g + shade.b);
        if (k.shadowed)
            EXPECT_GT(diff, 60) << "quality " << k.quality;
        else
            EXPECT_LT(std::abs(diff), 30) << "quality " << k.quality;
    }
}

// The casters that stayed put for a while go into a shadow map that is kept while nothing in
// it changes. Whatever moves, appears, goes, changes its mesh, or a turned sun must show at
// once; a caster that came to rest joins the kept map once; and a frame drawn from the kept
// map must be the picture a renderer drawing every caster afresh makes.
TEST_F(RenderTest, AKeptShadowMapFollowsEveryCasterThatMovesAppearsGoesOrChanges) {
    ws::Camera* cam = MakeCamera("Eye", {0, 6, -6});
    cam->transform()->SetLocalEulerAngles({45, 0, 0});
    ws::Light* sun = MakeSun({90, 0, 0});
    MakeCube("Ground", {0, -0.5f, 0}, Color::white(), {40, 1, 40});
    ws::MeshRenderer* roof = MakeCube("Roof", {0, 3, 0}, Color::white(), {2, 0.2f, 2});
    roof->mesh = CubeMesh();  // its own, to change below
    engine.qualityLevel = 1;
    auto shaded = [&] {
        Pixel shade = Centre(), open = At(w_ / 2 + 50, h_ / 2);
        return (open.r + open.g + open.b) - (shade.r + shade.g + shade.b) > 60;
    };
    auto shiftMesh = [&](float dx) {
        for (Vector3& v : roof->mesh->vertices) v.x += dx;  // the cube is scaled by 2 along x
        roof->mesh->RecalculateBounds();
        ++roof->mesh->revision;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool shaded;    // the centre in shade
        int redrawn;    // times the kept map is drawn anew from the change until all is at rest
    } steps[] = {
        {"first frames", [] {}, true, 2},  // drawn empty, then with the ground and roof
        {"roof moved aside", [&] { roof->transform()->SetLocalPosition({-8, 3, 0}); }, false, 2},
        {"roof back", [&] { roof->transform()->SetLocalPosition({0, 3, 0}); }, true, 2},
        {"roof switched off", [&] { roof->gameObject()->SetActive(false); }, false, 1},
        {"roof switched on", [&] { roof->gameObject()->SetActive(true); }, true, 1},
        {"roof's mesh moved aside in place", [&] { shiftMesh(-4); }, false, 2},
        {"roof's mesh back", [&] { shiftMesh(4); }, true, 2},
        {"sun lowered towards the far side", [&] { sun->transform()->SetLocalEulerAngles({30, 0, 0}); }, false, 1},
        {"sun overhead again", [&] { sun->transform()->SetLocalEulerAngles({90, 0, 0}); }, true, 1},
    };
    for (const Step& s : steps) {
        s.change();
        int redrawn = 0;
        for (int frame = 0; frame <= ws::kShadowStillFrames + 1; ++frame) {
            Render();
            EXPECT_EQ(shaded(), s.shaded) << s.what << ", frame " << frame;
            redrawn += renderer->stats().stillShadowsDrawn;
        }
        EXPECT_EQ(redrawn, s.redrawn) << s.what;
        Render();
        EXPECT_FALSE(renderer->stats().stillShadowsDrawn) << s.what << ": kept once at rest";
    }
    // Kept, with the roof in shadow: the very picture of a first frame.
    const std::vector<uint8_t> kept = pixels_;
    ws::RenderSystem fresh(engine);
    std::string error;
    ASSERT_TRUE(fresh.Init(&error)) << error;
    fresh.SetOutput(kWidth, kHeight, true);
    fresh.Render();
    std::vector<uint8_t> drawn;
    int w = 0, h = 0;
    ASSERT_TRUE(fresh.ReadPixels(drawn, w, h));
    EXPECT_TRUE(drawn == kept) << "a frame from the kept map differs from one drawn afresh";
}

// A ground of 8192 triangles is drawn by its clusters in view; the same triangles as 16
// small meshes are drawn whole. Both must give the same picture, from inside the ground
// and from above its edge.
TEST_F(RenderTest, ALargeMeshDrawnByClustersMatchesItsPartsDrawnWhole) {
    constexpr int kCells = 64, kParts = 4;
    constexpr float kSize = 60;
    auto vertex = [&](int x, int z) {
        return Vector3{kSize * (static_cast<float>(x) / kCells - 0.5f), 0.3f * std::sin(static_cast<float>(x + 2 * z) * 0.7f),
                       kSize * (static_cast<float>(z) / kCells - 0.5f)};
    };
    auto addSquare = [&](ws::Mesh& m, int x, int z) {
        const Color c = (x + z) % 2 ? Color{0.9f, 0.6f, 0.2f, 1} : Color{0.2f, 0.5f, 0.9f, 1};
        for (auto [a, b, d] : {std::array{0, 2, 3}, std::array{0, 3, 1}}) {
            const Vector3 corner[4] = {vertex(x, z), vertex(x + 1, z), vertex(x, z + 1), vertex(x + 1, z + 1)};
            for (int k : {a, b, d}) {
                m.indices.push_back(static_cast<uint32_t>(m.vertices.size()));
                m.vertices.push_back(corner[k]);
                m.colors.push_back(c);
            }
        }
    };
    auto whole = std::make_shared<ws::Mesh>();
    std::vector<std::shared_ptr<ws::Mesh>> parts;
    for (int p = 0; p < kParts * kParts; ++p) parts.push_back(std::make_shared<ws::Mesh>());
    constexpr int kStep = kCells / kParts;
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            addSquare(*whole, x, z);
            addSquare(*parts[static_cast<size_t>((z / kStep) * kParts + x / kStep)], x, z);
        }
    ws::Camera* cam = MakeCamera("Eye", {}, 70);
    cam->backgroundColor = Color::black();  // no sun: no sky, only the ground is bright
    auto place = [&](const std::shared_ptr<ws::Mesh>& mesh) {
        auto* mr = Make("Ground")->AddComponent<ws::MeshRenderer>();
        mr->mesh = mesh;
        return mr->gameObject();
    };
    ws::GameObject* one = place(whole);
    std::vector<ws::GameObject*> pieces;
    for (const auto& p : parts) pieces.push_back(place(p));
    struct Pose {
        Vector3 position, euler;
    } poses[] = {{{3, 1.7f, -4}, {12, 30, 0}}, {{0, 25, -45}, {35, 0, 0}}, {{-20, 2, 20}, {8, 200, 0}}};
    for (const Pose& pose : poses) {
        cam->transform()->SetLocalPosition(pose.position);
        cam->transform()->SetLocalEulerAngles(pose.euler);
        one->SetActive(true);
        for (ws::GameObject* g : pieces) g->SetActive(false);
        Render();
        const std::vector<uint8_t> clustered = pixels_;
        one->SetActive(false);
        for (ws::GameObject* g : pieces) g->SetActive(true);
        Render();
        int differing = 0, ground = 0;
        for (size_t i = 0; i < pixels_.size(); i += 4) {
            if (pixels_[i] + pixels_[i + 1] + pixels_[i + 2] > 30) ++ground;
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(pixels_[i + c] - clustered[i + c]) > 3) {
                    ++differing;
                    break;
                }
        }
        EXPECT_GT(ground, kWidth * kHeight / 4) << "the ground fills much of the view";
        EXPECT_EQ(differing, 0) << "from " << pose.position.x << "," << pose.position.y << "," << pose.position.z;
    }
}

int Brightness(Pixel p) { return p.r + p.g + p.b; }

// The low quality lights and fogs at the corners, the others at each pixel: a flat face
// comes out alike, near and far in the fog.
TEST_F(RenderTest, LowQualityLightsAndFogsAFaceAsTheHigherLevelsDo) {
    MakeCamera("Eye", {});
    MakeSun({30, 20, 0});
    ws::MeshRenderer* box = MakeCube("Box", {0, 0, 4}, {0.8f, 0.4f, 0.2f, 1});
    for (float distance : {4.0f, 150.0f}) {
        const float size = distance * 0.5f;
        box->transform()->SetLocalPosition({0, 0, distance});
        box->transform()->SetLocalScale({size, size, size});
        Pixel at[3];
        for (int q = 0; q < 3; ++q) {
            engine.qualityLevel = q;
            Render();
            at[q] = Centre();
        }
        for (int q : {0, 1}) {
            EXPECT_NEAR(at[q].r, at[2].r, 10) << "quality " << q << " at " << distance << " m";
            EXPECT_NEAR(at[q].g, at[2].g, 10) << "quality " << q << " at " << distance << " m";
            EXPECT_NEAR(at[q].b, at[2].b, 10) << "quality " << q << " at " << distance << " m";
        }
        if (distance > 100) {
            EXPECT_GT(at[0].b, 90) << "the far face is faded into the pale horizon";
        }
    }
}

// A lamp lights what lies in its reach and nothing beyond, however the batches fall.
TEST_F(RenderTest, ALampLightsWhatItReachesAndNothingBeyond) {
    MakeCamera("Eye", {});
    MakeSun({80, 0, 0});  // from overhead: the faces towards the camera get little sun
    MakeCube("Near", {-1.2f, 0, 4}, Color::white());
    MakeCube("Far", {1.2f, 0, 4}, Color::white());
    ws::GameObject* lamp = Make("Lamp", {-1.2f, 0, 2.5f});
    auto* light = lamp->AddComponent<ws::Light>();
    light->type = ws::Light::Point;
    light->range = 2.0f;
    light->intensity = 3.0f;
    light->color = {1, 0.5f, 0.2f, 1};
    for (int q = 0; q < 3; ++q) {
        engine.qualityLevel = q;
        lamp->SetActive(false);
        Render();
        const Pixel nearDark = At(w_ / 2 - 38, h_ / 2), farDark = At(w_ / 2 + 38, h_ / 2);
        lamp->SetActive(true);
        Render();
        const Pixel nearLit = At(w_ / 2 - 38, h_ / 2), farLit = At(w_ / 2 + 38, h_ / 2);
        EXPECT_GT(Brightness(nearLit), Brightness(nearDark) + 60) << "quality " << q;
        EXPECT_GT(nearLit.r, nearLit.b + 40) << "in the lamp's colour, quality " << q;
        EXPECT_NEAR(Brightness(farLit), Brightness(farDark), 3) << "out of reach, quality " << q;
    }
}

// A face turned away is culled, unless its material is double-sided; then it is lit on
// the side seen, at every quality.
TEST_F(RenderTest, ADoubleSidedMaterialShowsTheBackOfAFaceLit) {
    MakeCamera("Eye", {});
    MakeSun({40, 0, 0});  // from behind the camera, onto the side it sees
    auto quad = std::make_shared<ws::Mesh>();
    quad->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    // Wound so that the camera at the origin sees its back.
    quad->indices = {0, 2, 1, 0, 3, 2};
    quad->RecalculateBounds();
    ws::GameObject* go = Make("Blade", {0, 0, 3});
    auto* mr = go->AddComponent<ws::MeshRenderer>();
    mr->mesh = quad;
    mr->material()->color = Color::green();
    mr->material()->flatShading = true;
    struct Case {
        bool doubleSided, flat;
        int quality;
    } cases[] = {{false, true, 2}, {true, true, 2}, {true, false, 2}, {true, true, 0}, {true, true, 1}};
    for (const Case& k : cases) {
        mr->material()->doubleSided = k.doubleSided;
        mr->material()->flatShading = k.flat;
        engine.qualityLevel = k.quality;
        Render();
        const Pixel c = Centre();
        const std::string what = std::string(k.doubleSided ? "double-sided" : "one-sided") +
                                 (k.flat ? " flat" : " smooth") + ", quality " + std::to_string(k.quality);
        if (!k.doubleSided) {
            EXPECT_LT(c.g, c.r + 30) << what << ": the sky shows through";
            continue;
        }
        // The sun falls on the side the camera sees, so it is lit well above the ambient.
        EXPECT_GT(c.g, 150) << what;
        EXPECT_GT(c.g, c.r + 60) << what;
    }
}

// The full-size levels draw the view straight onto the output, the scaled one draws it
// apart and scales it up. Going from one to the other and through a change of output size,
// the nearer face still hides the farther one, and a frame keeps no depth of the last.
TEST_F(RenderTest, TheNearerFaceWinsAtEveryQualityAndThroughAChangeOfOutputSize) {
    MakeCamera("Eye", {});
    MakeSun({40, 0, 0});
    MakeCube("Wall", {0, 0, 6}, Color::green(), {20, 20, 0.2f});
    ws::MeshRenderer* box = MakeCube("Box", {0, 0, 3}, Color::red());
    struct Case {
        int quality, width, height;
        bool boxInFront;
    } cases[] = {{1, kWidth, kHeight, true},  {0, kWidth, kHeight, true}, {2, kWidth, kHeight, false},
                 {1, 200, 100, true},          {1, 200, 100, false},       {0, 200, 100, false},
                 {2, kWidth, kHeight, true},   {1, kWidth, kHeight, false}};
    for (const Case& k : cases) {
        renderer->SetOutput(k.width, k.height, true);
        engine.qualityLevel = k.quality;
        box->gameObject()->transform()->SetLocalPosition({0, 0, k.boxInFront ? 3.0f : 12.0f});
        Render();
        const std::string what = "quality " + std::to_string(k.quality) + " at " + std::to_string(k.width) +
                                 "x" + std::to_string(k.height) + (k.boxInFront ? ", box in front" : ", box behind");
        ASSERT_EQ(w_, k.width) << what;
        ASSERT_EQ(h_, k.height) << what;
        const Pixel c = Centre(), edge = At(w_ / 8, h_ / 2);
        if (k.boxInFront)
            EXPECT_TRUE(Reddish(c)) << what << ": " << c.r << "," << c.g << "," << c.b;
        else
            EXPECT_GT(c.g, c.r + 60) << what << ": the box is hidden behind the wall";
        EXPECT_GT(edge.g, edge.r + 60) << what << ": the wall around the box";
    }
}

TEST_F(RenderTest, RenderOffscreenWritesAPngOfTheAskedSize) {
    MakeCamera("Eye", {});
    MakeSun();
    MakeCube("Box", {0, 0, 4}, Color::red());
    engine.Step(1.0f / 60.0f);
    auto path = std::filesystem::temp_directory_path() / ("ws-render-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(ws::RenderOffscreen(engine, 320, 200, path.string(), &error)) << error;
    std::ifstream f(path, std::ios::binary);
    unsigned char head[24] = {};
    f.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), 320);
    EXPECT_EQ(be32(20), 200);
    std::filesystem::remove(path);

    EXPECT_FALSE(ws::RenderOffscreen(engine, 0, 200, path.string(), &error));
    EXPECT_FALSE(ws::RenderOffscreen(engine, 64, 64, "/proc/no-such-dir/x.png", &error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace wstest
