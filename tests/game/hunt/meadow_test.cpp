// The first hunting ground as the game loads it from content: the bird templates, the
// flight points around the stand, the dog on the rolling ground, and a level played on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/effects/effects_system.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/register.h"
#include "game/art/MeadowGround.h"
#include "game/art/terrain.h"
#include "game/hunt/BirdController.h"
#include "game/hunt/BirdsMoving.h"
#include "game/hunt/CameraShake2.h"
#include "game/hunt/DogAI.h"
#include "game/hunt/raycastfire.h"
#include "game/hunt/register.h"
#include "game/level/GamePlayController.h"
#include "game/level/register.h"
#include "game/menus/register.h"
#include "platform/camera.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/renderer.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "tests/game/hunt/content_fixture.h"

namespace wstest {
namespace {

class MeadowTest : public ContentTest {
protected:
    // The highest point of any tree's crown.
    float TreeLine() {
        float top = 0;
        for (ws::Transform* tree : Find("Meadow/Trees")->transform()->children()) {
            ws::Transform* crown = tree->Find("Crown");
            float radius =
                crown->GetComponent<ws::SphereCollider>()->radius * crown->lossyScale().y;
            top = std::max(top, crown->position().y + radius);
        }
        return top;
    }
};

TEST_F(MeadowTest, BirdTemplatesComeInShopOrderReadyToFlyAndFall) {
    Load("Level3");
    BirdController* spawner = BirdController::instance.get();
    ASSERT_NE(spawner, nullptr);
    const char* shopOrder[] = {"Mallard", "Pheasant", "Goose", "Pigeon", "Crow"};
    ASSERT_EQ(spawner->listBirds.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ws::GameObject* bird = spawner->listBirds[i].get();
        ASSERT_NE(bird, nullptr);
        SCOPED_TRACE(bird->name());
        EXPECT_EQ(bird->name(), shopOrder[i]);
        EXPECT_EQ(bird->tag(), "Bird");
        EXPECT_EQ(bird->layer(), ws::Layers::NameToLayer("Bird"));
        auto* moving = bird->GetComponent<BirdsMoving>();
        ASSERT_NE(moving, nullptr);
        EXPECT_NE(moving->FeatherEffect.get(), nullptr);
        ASSERT_NE(moving->dieAnimation, nullptr);
        ASSERT_NE(moving->colorBird.get(), nullptr);
        EXPECT_NE(moving->colorBird->GetComponent<ws::MeshRenderer>(), nullptr);
        EXPECT_NE(bird->GetComponent<ws::Collider>(), nullptr);
        ASSERT_NE(bird->GetComponent<ws::Rigidbody>(), nullptr);
        EXPECT_FALSE(bird->GetComponent<ws::Rigidbody>()->useGravity);
        EXPECT_TRUE(bird->GetComponent<ws::Rigidbody>()->isKinematic) << "until it is shot";
        EXPECT_FALSE(ws::Layers::Meet(bird->layer(), bird->layer())) << "birds never meet";
        auto* clips = bird->GetComponent<ws::Animation>();
        ASSERT_NE(clips, nullptr);
        ASSERT_NE(clips->clip, nullptr);
        EXPECT_EQ(clips->clip->wrapMode, ws::WrapMode::Loop) << "the wings flap on";
    }
}

TEST_F(MeadowTest, FlightStaysInShootingRangeAboveTheTreesWithThePlayersKit) {
    Load("Level3");
    ws::GameObject* player = ws::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(ws::Camera::main()->gameObject(), Find("Player/Main Camera"));
    EXPECT_EQ(CameraShake2::instance->gameObject(), Find("Player/Main Camera"));
    ASSERT_NE(raycastfire::instance.get(), nullptr);
    EXPECT_FALSE(raycastfire::instance->mask.Contains(ws::Layers::NameToLayer("Player")));
    ASSERT_NE(Find("Player/Main Camera/FirePosition"), nullptr);
    EXPECT_NE(raycastfire::instance->aimSprite.get(), nullptr);
    EXPECT_GE(DogAI::instance->dogPoints.size(), 2u);
    EXPECT_NE(DogAI::instance->birdMouth.get(), nullptr);

    float treeLine = TreeLine();
    for (const char* group : {"FlightPoints/Middle", "FlightPoints/West", "FlightPoints/East"})
        for (ws::Transform* p : Find(group)->transform()->children()) {
            float d = ws::Vector3::Distance(p->position(), Eye());
            EXPECT_GE(d, 20.0f) << p->gameObject()->name();
            EXPECT_LE(d, 60.0f) << p->gameObject()->name();
            EXPECT_GT(p->position().y, treeLine + 2.0f) << p->gameObject()->name();
        }

    // Along their whole flight too, for a good while of play.
    int birdsSeen = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine_.Step(1.0f / 60.0f);
        int flying = 0;
        ws::ForEachObject([&](ws::GameObject* go) {
            auto* b = go->GetComponent<BirdsMoving>();
            if (!b || !go->activeInHierarchy() || b->die) return;
            ++flying;
            float d = ws::Vector3::Distance(go->transform()->position(), Eye());
            ASSERT_GE(d, 20.0f);
            ASSERT_LE(d, 60.0f);
            ASSERT_GT(go->transform()->position().y, treeLine);
        });
        ASSERT_EQ(flying, 3) << "frame " << frame;
        birdsSeen = std::max(birdsSeen, flying);
    }
    EXPECT_EQ(birdsSeen, 3);
}

// A clip player that poses only drawn frames may move nothing a frame's play reads: every
// transform its clips reach, and everything below it, holds meshes to draw and no more (no
// collider, no body, no script), and no track moves the player's own object.
TEST_F(MeadowTest, ClipsPosedOnlyWhenDrawnMoveNothingButThePicture) {
    Load("Level3");
    std::vector<ws::Animation*> players;
    for (ws::GameObject* root : engine_.activeScene()->roots)
        for (ws::Animation* p : root->GetComponentsInChildren<ws::Animation>(true))
            if (p->onlyWhenDrawn) players.push_back(p);
    ASSERT_NE(BirdController::instance.get(), nullptr);
    for (const auto& bird : BirdController::instance->listBirds) {
        auto* flap = bird ? bird->GetComponent<ws::Animation>() : nullptr;
        if (flap && flap->onlyWhenDrawn &&
            std::find(players.begin(), players.end(), flap) == players.end())
            players.push_back(flap);
    }
    ASSERT_NE(DogAI::instance.get(), nullptr);
    auto* dogClips = DogAI::instance->GetComponent<ws::Animation>();
    ASSERT_NE(std::find(players.begin(), players.end(), dogClips), players.end());
    ASSERT_GT(players.size(), 1u);  // the bird templates' wing beats too
    for (ws::Animation* p : players)
        for (const auto& clip : p->animations)
            for (const ws::AnimationTrack& track : clip->tracks) {
                SCOPED_TRACE(p->gameObject()->name() + " " + clip->name + " " + track.path);
                ASSERT_FALSE(track.path.empty());
                ws::Transform* target = p->transform()->Find(track.path);
                ASSERT_NE(target, nullptr);
                for (ws::Component* c : target->GetComponentsInChildren<ws::Component>(true))
                    EXPECT_TRUE(dynamic_cast<ws::Transform*>(c) || dynamic_cast<ws::MeshRenderer*>(c))
                        << c->gameObject()->name() << " holds a " << c->type()->name;
            }
}

TEST_F(MeadowTest, TheDogKeepsToTheRollingGroundAndSwimsThePond) {
    Load("Level3");
    ws::Transform* dog = DogAI::instance->transform();
    struct Spot {
        const char* where;
        ws::Vector3 at;
        bool swims;
    } spots[] = {
        {"by the stand", {3, 1.5f, 4}, false},
        {"on the slope of a rise", {12, -2, 19}, false},
        {"out on the meadow", {-40, 3, 36}, false},
        {"in the middle of the pond", {ws::art::kPondCenter.x, 0, ws::art::kPondCenter.z}, true},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.where);
        // Dropped in at the wrong height, looking up at a steep angle: one frame later it
        // stands on what is under it, whatever it was walking towards.
        dog->SetPositionAndRotation(s.at, ws::Quaternion::Euler(-35, 60, 0));
        engine_.Step(1.0f / 60.0f);
        ws::Vector3 p = dog->position();
        float ground = ws::art::MeadowHeight(p.x, p.z);
        ws::Vector3 up = dog->rotation() * ws::Vector3::up();
        if (s.swims) {
            EXPECT_LT(ground, p.y - 0.3f) << "above the bed of the pond";
            EXPECT_LT(p.y, ws::art::kWaterLevel) << "in the water";
            EXPECT_GT(up.y, 0.999f) << "level";
        } else {
            EXPECT_NEAR(p.y, ground, 1e-3f);
            EXPECT_GT(ws::Vector3::Dot(up, ws::art::MeadowNormal(p.x, p.z)), 0.999f)
                << "with the slope";
        }
    }
}

TEST_F(MeadowTest, AGroundedObjectStandsOnTheLandUnderItWhereverItIsPut) {
    Load("Level3");
    auto* stand = engine_.CreateObject("Stone")->AddComponent<ws::art::MeadowGround>();
    ws::Transform* stone = stand->transform();
    const ws::art::GroundLook& g = ws::art::MeadowLook();
    const ws::Vector3 pond{ws::art::kPondCenter.x, 0, ws::art::kPondCenter.z};
    // Each put a frame before the check; a spot the same as the last along one axis only,
    // or the very same, must not be taken for the last one's land or for a stale pose.
    struct Put {
        const char* what;
        ws::Vector3 at;
        bool swims;
    } puts[] = {
        {"on the meadow", {-40, 3, 36}, false},
        {"lifted where it stands", {-40, 20, 36}, false},
        {"sunk where it stands", {-40, -9, 36}, false},
        {"a step across", {-40, 3, 52}, false},
        {"a step along", {-24, 3, 52}, false},
        {"in the pond", pond, true},
        {"lifted in the pond", pond + ws::Vector3{0, 6, 0}, true},
        {"back on the meadow", {-40, 3, 36}, false},
    };
    for (const Put& put : puts) {
        SCOPED_TRACE(put.what);
        stone->SetPositionAndRotation(put.at, ws::Quaternion::Euler(-35, 60, 0));
        Step();
        const ws::Vector3 p = stone->position();
        EXPECT_EQ(p.x, put.at.x);
        EXPECT_EQ(p.z, put.at.z);
        const ws::Vector3 up = stone->rotation() * ws::Vector3::up();
        if (put.swims) {
            EXPECT_EQ(p.y, g.waterLevel - stand->swimDepth);
            EXPECT_GT(up.y, 0.999f) << "level";
        } else {
            EXPECT_EQ(p.y, ws::art::GroundHeight(g, p.x, p.z));
            EXPECT_GT(ws::Vector3::Dot(up, ws::art::GroundNormal(g, p.x, p.z)), 0.999f);
        }
        const ws::Quaternion turned = stone->rotation();
        Step();
        EXPECT_EQ(stone->position(), p) << "left where it was set down";
        EXPECT_GT(ws::Quaternion::Dot(stone->rotation(), turned), 0.99999f);
    }
}

TEST_F(MeadowTest, RaysAndFallingBodiesStopOnTheDrawnGround) {
    Load("Level3");
    RunFor(0.1f);
    // The terrain mesh as it is drawn near the stand, and as fine everywhere else; the
    // ground's height where a vertical line crosses it.
    const auto mesh = ws::art::MakeMeadowTerrain(128, ws::art::kTerrainAllFine);
    auto drawnHeight = [&](float x, float z) {
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            ws::Vector3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
                        c = mesh->vertices[mesh->indices[i + 2]];
            float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            if (u >= 0 && v >= 0 && u + v <= 1) return u * a.y + v * b.y + (1 - u - v) * c.y;
        }
        return std::numeric_limits<float>::quiet_NaN();
    };
    const int ground = ws::Layers::NameToLayer("Ground");
    // Points inside squares of both diagonals, on the rim's slopes and in the pond's hollow
    // (under the water, which no ray stops on).
    const ws::Vector2 points[] = {{0.4f, 0.3f},    {17.3f, -11.8f},  {-24.2f, 31.1f},
                                  {-30.6f, 38.9f}, {120.2f, 95.7f},  {-150.9f, -170.4f},
                                  {61.05f, 3.1f},  {61.05f, 4.2f}};
    for (ws::Vector2 p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        ws::RaycastHit hit;
        ASSERT_TRUE(ws::Physics::Raycast({p.x, 80, p.y}, ws::Vector3::down(), hit, 200, ws::Layers::GetMask({"Ground"})));
        // Bullet 3.24 casts rays at a height field with alternating diagonals over the
        // squares' other diagonals (its bodies meet the right ones), so on a slope a ray may
        // stop a few centimetres off the drawn facet; a ground of the wrong cells or heights
        // would be off by far more.
        EXPECT_NEAR(hit.point.y, drawnHeight(p.x, p.y), 0.03f);
        EXPECT_EQ(hit.collider->gameObject()->layer(), ground);
        // A falling body meets exactly the drawn facets.
        ASSERT_TRUE(ws::Physics::SphereCast({p.x, 80, p.y}, 0.05f, ws::Vector3::down(), hit, 200,
                                            ws::Layers::GetMask({"Ground"})));
        EXPECT_NEAR(hit.point.y, drawnHeight(hit.point.x, hit.point.z), 2e-3f);
    }
}

TEST_F(MeadowTest, ShotBirdIsScoredAndFetchedThroughTheDogButton) {
    ws::Prefs::SetInt("TotalCoins", 0);
    Load("Level3");
    RunFor(8);
    BirdsMoving* target = nullptr;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (!target) target = go->GetComponent<BirdsMoving>();
    });
    ASSERT_NE(target, nullptr);
    ws::Transform* muzzle = Find("Player/Main Camera/FirePosition")->transform();
    muzzle->LookAt(target->transform()->position());
    raycastfire::instance->fire();
    ASSERT_TRUE(target->die);
    EXPECT_EQ(raycastfire::instance->totalHits, 1);
    EXPECT_GT(ws::Prefs::GetInt("TotalCoins"), 0);

    RunFor(4);  // the bird lands
    auto* button = Find("LevelUI/Canvas/PlayScreen/DogUnleashed")->GetComponent<ws::Button>();
    button->Press();
    ASSERT_TRUE(DogAI::instance->startMoving);
    for (int i = 0; i < 60 * 40 && DogAI::instance->startMoving; ++i) engine_.Step(1.0f / 60.0f);
    EXPECT_EQ(DogAI::instance->counterDog, 1);
    EXPECT_EQ(ws::Prefs::GetInt("DogsFetchingUpdated"), 1);
    RunFor(0.1f);
    EXPECT_EQ(GamePlayController::instance->birdsFetched, 1);
}

}  // namespace
}  // namespace wstest
