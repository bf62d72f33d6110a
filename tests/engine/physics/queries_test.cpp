// Ray casts, sweeps and overlaps: what they hit and what they report.
#include <algorithm>
#include <functional>

#include "physics_fixture.h"
#include "platform/renderer.h"

namespace ws::test {
namespace {

constexpr int kBird = 8;

class QueryTest : public PhysicsTest {
protected:
    // Three boxes on the z axis: "near" (Default), "bird" (Bird), "far" (Ignore Raycast).
    void ThreeBoxes() {
        Box("near", {0, 0, 5}, {1, 1, 1}, Layers::kDefault);
        Box("bird", {0, 0, 10}, {1, 1, 1}, kBird);
        Box("far", {0, 0, 15}, {1, 1, 1}, Layers::kIgnoreRaycast);
    }
    // A 3x3 field over 10x10 from (-5, -5) that rises along x from 0 to 4.
    TerrainCollider* Slope() {
        auto* terrain = Object("ground", {-5, 0, -5})->AddComponent<TerrainCollider>();
        terrain->samplesX = terrain->samplesZ = 3;
        terrain->heights = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
        terrain->size = {10, 4, 10};
        return terrain;
    }
};

struct RayCase {
    const char* what;
    float startZ;
    float maxDistance;
    LayerMask mask;
    const char* expected;  // nullptr: a miss
    float distance;
};

TEST_F(QueryTest, RayFindsTheNearestColliderOnTheMaskedLayers) {
    ThreeBoxes();
    const RayCase cases[] = {
        {"nearest of all", 0, Physics::kInfinity, Physics::kDefaultRaycastLayers, "near", 4.5f},
        {"masked to birds", 0, Physics::kInfinity, LayerMask{1u << kBird}, "bird", 9.5f},
        {"only Ignore Raycast", 0, 100, LayerMask{1u << Layers::kIgnoreRaycast}, "far", 14.5f},
        {"default mask skips Ignore Raycast", 12, Physics::kInfinity,
         Physics::kDefaultRaycastLayers, nullptr, 0},
        {"every layer", 12, Physics::kInfinity, Physics::kAllLayers, "far", 2.5f},
        {"short of the first", 0, 4, Physics::kDefaultRaycastLayers, nullptr, 0},
        {"empty mask", 0, Physics::kInfinity, LayerMask{0}, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, c.startZ}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        EXPECT_EQ(Physics::Raycast({0, 0, c.startZ}, {0, 0, 1}, c.maxDistance, c.mask), found);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.startZ + c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    }
}

TEST_F(QueryTest, QueriesPassThroughTriggers) {
    Box("trigger", {0, 0, 3}, {2, 2, 2})->isTrigger = true;
    Box("wall", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 0.5f).empty());
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
    Box("ahead", {0, 0, 10});
    GameObject* around = Object("around", {0, 0, 0});
    Collider* shapes[] = {around->AddComponent<BoxCollider>(),
                          around->AddComponent<SphereCollider>(),
                          around->AddComponent<CapsuleCollider>()};
    for (Collider* inside : shapes) {
        for (Collider* c : shapes) c->set_enabled(c == inside);
        SCOPED_TRACE(inside->type()->name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider->gameObject()->name(), "ahead");
        // From outside it is hit as usual.
        ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider, inside);
    }
}

TEST_F(QueryTest, HitOnAChildColliderReportsItsBody) {
    GameObject* bird = Object("bird", {0, 0, 10});
    auto* rb = bird->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* wing = Object("wing", {0, 0, 10}, bird->transform());
    auto* box = wing->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, bird->transform());
    EXPECT_EQ(box->attachedRigidbody(), rb);

    // Without its body the collider stays where it is, as a static one.
    rb->set_enabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, wing->transform());
}

// A ray meets a sphere on its surface, wherever the sphere sits: on its own, as the one shape
// of a body (a bird), off its object's centre, under a turned and scaled parent, or beside a
// second shape of its body.
TEST_F(QueryTest, RaysMeetSpheresOnTheirSurface) {
    struct Case {
        const char* what;
        bool onBody;
        Vector3 centre;  // the collider's, in its object
        float parentScale, parentTurn;
        bool secondShape;
        Vector3 from, dir;
        const char* expected;  // nullptr: a miss
        float distance;
    } cases[] = {
        {"alone", false, {0, 0, 0}, 1, 0, false, {0, 0, 0}, {0, 0, 1}, "ball", 9.5f},
        {"a body's one shape", true, {0, 0, 0}, 1, 0, false, {0, 0, 0}, {0, 0, 1}, "ball", 9.5f},
        {"off its centre", true, {0, 2, 0}, 1, 0, false, {0, 2, 0}, {0, 0, 1}, "ball", 9.5f},
        {"off its centre, missed", true, {0, 2, 0}, 1, 0, false, {0, 0, 0}, {0, 0, 1}, nullptr, 0},
        {"scaled up", true, {0, 0, 0}, 2, 0, false, {0, 0, 0}, {0, 0, 1}, "ball", 9},
        {"turned parent", true, {0, 0, 1}, 1, 90, false, {0, 0, 0}, {1, 0, 10}, "ball", 0},
        {"from the side", true, {0, 0, 0}, 1, 0, false, {-10, 0.3f, 10}, {1, 0, 0}, "ball", 0},
        {"grazed", true, {0, 0, 0}, 1, 0, false, {-10, 0.499f, 10}, {1, 0, 0}, "ball", 0},
        {"passed by", true, {0, 0, 0}, 1, 0, false, {-10, 0.502f, 10}, {1, 0, 0}, nullptr, 0},
        {"beside a second shape", true, {0, 0, 0}, 1, 0, true, {0, 0, 0}, {0, 0, 1}, "ball", 9.5f},
        {"from inside", true, {0, 0, 0}, 1, 0, false, {0, 0.1f, 10}, {0, 0, 1}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = Object("parent", {0, 0, 10});
        parent->transform()->SetLocalScale(Vector3::one() * c.parentScale);
        parent->transform()->SetRotation(Quaternion::Euler(0, c.parentTurn, 0));
        GameObject* ball = Object("ball", {0, 0, 10}, parent->transform());
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->radius = 0.5f;
        sphere->center = c.centre;
        if (c.onBody) ball->AddComponent<Rigidbody>()->isKinematic = true;
        if (c.secondShape) {
            GameObject* tail = Object("tail", {0, 0, 14}, ball->transform());
            tail->AddComponent<BoxCollider>();
        }
        // The turned case: its centre, one unit along the object's z, lies at (1, 0, 10).
        Vector3 centre = ball->transform()->TransformPoint(c.centre);
        float radius = 0.5f * c.parentScale;
        RaycastHit hit;
        bool met = Physics::Raycast(c.from, c.dir, hit, 100);
        ASSERT_EQ(met, c.expected != nullptr);
        if (met) {
            EXPECT_EQ(hit.collider, sphere);
            EXPECT_NEAR((hit.point - centre).magnitude(), radius, 1e-4f);
            EXPECT_NEAR(Vector3::Dot(hit.normal, (hit.point - centre) / radius), 1, 1e-4f);
            if (c.distance > 0) {
                EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            }
            EXPECT_EQ(hit.rigidbody, c.onBody ? ball->GetComponent<Rigidbody>() : nullptr);
        }
        Destroy(parent);
        FixedStep();
    }
}

// A capsule (radius 0.5, height 3 along its direction) at (0, 0, 10) is met on its surface:
// its side, its round end, and its axis turned by the object.
TEST_F(QueryTest, RaysMeetCapsulesOnTheirSurface) {
    struct Case {
        const char* what;
        int direction;
        float turn;  // about y, degrees
        bool onBody;
        Vector3 from, dir;
        float distance;  // 0: a miss
    } cases[] = {
        {"its side", 1, 0, false, {0, 0.8f, 0}, {0, 0, 1}, 9.5f},
        {"its round end", 1, 0, false, {0, 10, 10}, {0, -1, 0}, 8.5f},
        {"past its end", 1, 0, false, {0, 1.6f, 0}, {0, 0, 1}, 0},
        {"along z, end on", 2, 0, false, {0, 0, 0}, {0, 0, 1}, 8.5f},
        {"along z turned to x", 2, 90, false, {0, 0, 0}, {0, 0, 1}, 9.5f},
        {"on a body", 0, 0, true, {-10, 0, 10}, {1, 0, 0}, 8.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Object("capsule", {0, 0, 10});
        go->transform()->SetRotation(Quaternion::Euler(0, c.turn, 0));
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->radius = 0.5f;
        capsule->height = 3;
        capsule->direction = c.direction;
        if (c.onBody) go->AddComponent<Rigidbody>()->isKinematic = true;
        RaycastHit hit;
        bool met = Physics::Raycast(c.from, c.dir, hit, 100);
        ASSERT_EQ(met, c.distance > 0);
        if (met) {
            EXPECT_EQ(hit.collider, capsule);
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_NEAR(Vector3::Dot(hit.normal, c.dir), -1, 1e-4f);
        }
        Destroy(go);
        FixedStep();
    }
}

// The three ways an object can own a collider, each moved by writing its transform.
TEST_F(QueryTest, MovedTransformTakesItsColliderAlongBeforeAnyStep) {
    enum Kind { Static, Dynamic, Kinematic };
    for (Kind kind : {Static, Dynamic, Kinematic}) {
        SCOPED_TRACE(kind);
        GameObject* go = Box("mover", {0, 0, 10})->gameObject();
        if (kind != Static) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->isKinematic = kind == Kinematic;
        }
        FixedStep();
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        go->transform()->SetPosition({20, 0, 10});
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider->gameObject(), go);
        // And it stays there through a step.
        FixedStep();
        EXPECT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}));
        EXPECT_NEAR(go->transform()->position().x, 20, 1e-4f);
        go->SetActive(false);
        EXPECT_FALSE(Physics::Raycast({20, 0, 0}, {0, 0, 1}));
    }
}

// A kinematic body flown in small moves, the way birds fly: each move stays mostly inside
// the bounds the broadphase keeps, now and then it leaves them. Rays meet its edges where it
// is after every move, whether or not a step ran in between.
TEST_F(QueryTest, RaysFollowAKinematicBodyFlownInSmallMoves) {
    for (bool steps : {false, true}) {
        SCOPED_TRACE(steps ? "a step after every move" : "no step while it flies");
        GameObject* go = Box("flyer", {0, 0, 10})->gameObject();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = true;
        FixedStep();
        for (int move = 1; move <= 60; ++move) {
            const float x = 0.07f * static_cast<float>(move);
            go->transform()->SetPosition({x, 0, 10});
            go->transform()->SetRotation(Quaternion::Euler(0, 2.0f * static_cast<float>(move), 0));
            if (steps) FixedStep();
            // The half width is 0.5; a turn of up to 120 degrees about y reaches no further
            // than 0.71 along x.
            ASSERT_TRUE(Physics::Raycast({x + 0.45f, 0, 0}, {0, 0, 1})) << "move " << move;
            ASSERT_TRUE(Physics::Raycast({x - 0.45f, 0, 0}, {0, 0, 1})) << "move " << move;
            ASSERT_FALSE(Physics::Raycast({x + 0.75f, 0, 0}, {0, 0, 1})) << "move " << move;
            ASSERT_FALSE(Physics::Raycast({x - 0.75f, 0, 0}, {0, 0, 1})) << "move " << move;
        }
        Destroy(go);
        FixedStep();
    }
}

TEST_F(QueryTest, OverlapFindsEachColliderOfAnObjectOnce) {
    for (bool withBody : {false, true}) {
        SCOPED_TRACE(withBody ? "on a body" : "static");
        GameObject* root = Object("root", {0, 0, 0});
        if (withBody) root->AddComponent<Rigidbody>()->useGravity = false;
        auto* box = root->AddComponent<BoxCollider>();
        auto* ball =
            Object("ball", {1.5f, 0, 0}, root->transform())->AddComponent<SphereCollider>();
        auto* pill =
            Object("pill", {-1.5f, 0, 0}, root->transform())->AddComponent<CapsuleCollider>();
        pill->height = 1;

        std::vector<Collider*> all = Physics::OverlapSphere({0, 0, 0}, 3);
        ASSERT_EQ(all.size(), 3u);
        for (Collider* c : {static_cast<Collider*>(box), static_cast<Collider*>(ball),
                            static_cast<Collider*>(pill)})
            EXPECT_NE(std::find(all.begin(), all.end(), c), all.end());
        // A small sphere at the ball's far side meets the ball alone.
        EXPECT_EQ(Physics::OverlapSphere({2.2f, 0, 0}, 0.3f), std::vector<Collider*>{ball});
        EXPECT_TRUE(Physics::OverlapSphere({0, 5, 0}, 1).empty());
        root->SetActive(false);
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 3).empty());
    }
}

TEST_F(QueryTest, LinecastAndSphereCastStopAtTheFirstSurface) {
    Box("wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}, hit));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 8}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // A ball of radius 1 passing beside the wall's edge still grazes it.
    ASSERT_TRUE(Physics::SphereCast({2.5f, 0, 0}, 1, {0, 0, 1}, hit, 20));
    EXPECT_NEAR(hit.point.z, 4.5f, 0.05f);
    EXPECT_FALSE(Physics::SphereCast({3.5f, 0, 0}, 0.4f, {0, 0, 1}, hit, 20));
}

TEST_F(QueryTest, RaysLandOnTerrainAndMeshSurfaces) {
    TerrainCollider* terrain = Slope();
    RaycastHit hit;
    for (float x : {-4.0f, 0.0f, 2.5f}) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(Physics::Raycast({x, 50, 1}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, (x + 5) / 10 * 4, 1e-3f);
        EXPECT_EQ(hit.collider, terrain);
        EXPECT_GT(hit.normal.y, 0.9f);
        EXPECT_LT(hit.normal.x, 0);  // the slope faces down the rise
    }

    // A one-quad mesh floating above, scaled by its object.
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    quad->indices = {0, 2, 1, 0, 3, 2};
    GameObject* roof = Object("roof", {0, 10, 0});
    roof->transform()->SetLocalScale({3, 1, 3});
    roof->AddComponent<MeshCollider>()->sharedMesh = quad;
    ASSERT_TRUE(Physics::Raycast({2.5f, 50, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), roof);
    EXPECT_NEAR(hit.point.y, 10, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({3.5f, 50, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, terrain);
}

// A level ray meets a slope at x = 2.5 (distance 6.5); a box on the way wins only where it
// stands before the slope, and the slope's hit is the same to the last bit with or without a
// box behind it.
TEST_F(QueryTest, ARayMeetsWhicheverComesFirstOfTheGroundAndAnObject) {
    TerrainCollider* terrain = Slope();
    const Vector3 from{-4, 3, 0}, along{1, 0, 0};
    RaycastHit bare;
    ASSERT_TRUE(Physics::Raycast(from, along, bare, 50));
    ASSERT_EQ(bare.collider, terrain);
    ASSERT_NEAR(bare.distance, 6.5f, 1e-3f);

    struct Case {
        float boxX;  // the box's near face is 0.25 before it
        bool boxWins;
    };
    for (Case k : {Case{0, true}, Case{2.6f, true}, Case{2.8f, false}, Case{4, false}}) {
        SCOPED_TRACE(k.boxX);
        BoxCollider* box = Box("box", {k.boxX, 3, 0}, {0.5f, 0.5f, 0.5f});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, along, hit, 50));
        if (k.boxWins) {
            EXPECT_EQ(hit.collider, box);
            EXPECT_NEAR(hit.distance, k.boxX - 0.25f + 4, 1e-3f);
        } else {
            EXPECT_EQ(hit.collider, terrain);
            EXPECT_EQ(hit.distance, bare.distance);
            EXPECT_EQ(hit.point, bare.point);
        }
        box->gameObject()->SetActive(false);
    }
}

// A ray looks at the ground's height field by itself, outside the broadphase's walk: it has to
// follow the field as it is moved, switched off, masked, joined by a second field and
// destroyed. Each step leaves the world as the next row expects; a ray straight down at
// (x, z) reports the height it lands on, or -1 for a miss.
TEST_F(QueryTest, RaysFollowTheGroundAsItChanges) {
    TerrainCollider* first = Slope();
    GameObject* ground = first->gameObject();
    TerrainCollider* second = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        float x, z;
        float height;
        int field;  // 1 or 2: which one is hit
    };
    const Case cases[] = {
        {"where it was made", [] {}, 0, 0, 2, 1},
        {"beside it", [] {}, 8, 0, -1, 0},
        {"moved along x and up", [&] { ground->transform()->SetPosition({0, 1, -5}); }, 8, 0,
         1 + 3.2f, 1},
        {"where it no longer is", [] {}, -3, 0, -1, 0},
        {"switched off", [&] { ground->SetActive(false); }, 8, 0, -1, 0},
        {"switched on", [&] { ground->SetActive(true); }, 8, 0, 1 + 3.2f, 1},
        {"on a layer the mask leaves out",
         [&] { ground->set_layer(Layers::kIgnoreRaycast); first->Refresh(); }, 8, 0, -1, 0},
        {"back on the default layer",
         [&] { ground->set_layer(Layers::kDefault); first->Refresh(); }, 8, 0, 1 + 3.2f, 1},
        {"a second field above the first",
         [&] {
             second = Slope();
             second->transform()->SetPosition({0, 2, -2});
         },
         8, 0, 2 + 3.2f, 2},
        {"where only the first is", [] {}, 8, -4, 1 + 3.2f, 1},
        {"the second field under the first",
         [&] { second->transform()->SetPosition({0, 0, -2}); }, 8, 0, 1 + 3.2f, 1},
        {"the first destroyed", [&] { Destroy(ground); FixedStep(); }, 8, 0, 3.2f, 2},
        {"a step later", [&] { FixedStep(); }, 2, 0, 0.8f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        RaycastHit hit;
        bool found = Physics::Raycast({c.x, 50, c.z}, {0, -1, 0}, hit, 100);
        ASSERT_EQ(found, c.height >= 0);
        if (!found) continue;
        EXPECT_NEAR(hit.point.y, c.height, 1e-3f);
        EXPECT_EQ(hit.collider, c.field == 1 ? first : second);
    }
}

TEST_F(QueryTest, ShapeFieldsChangedAtRunTimeTakeEffect) {
    BoxCollider* box = Box("box", {0, 0, 10});
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}));
    box->size = {4, 1, 1};
    box->Refresh();
    EXPECT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}));
    box->center = {10, 0, 0};
    FixedStep();  // without Refresh, the next step applies it
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({11.5f, 0, 0}, {0, 0, 1}));
}

// A still mesh's tree is built when something first reaches it. Each way in meets a block
// of its own that nothing has touched yet, and answers as a box of the same size would.
TEST_F(QueryTest, EveryQueryAndTheStepMeetAMeshNothingHasReachedYet) {
    auto block = std::make_shared<Mesh>();  // a 2 x 2 x 2 cube about its origin
    block->vertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    block->indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                      3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    struct Case {
        const char* what;
        // Run against a block whose top face is at y = 1 over (x, z) = `at` (+-1).
        std::function<void(Vector3 at, MeshCollider* mesh)> check;
    };
    const Case cases[] = {
        {"a ray from above",
         [](Vector3 at, MeshCollider* mesh) {
             RaycastHit hit;
             ASSERT_TRUE(Physics::Raycast(at + Vector3{0.3f, 20, 0}, {0, -1, 0}, hit));
             EXPECT_EQ(hit.collider, mesh);
             EXPECT_NEAR(hit.point.y, 1, 1e-3f);
         }},
        {"a sphere cast from the side",
         [](Vector3 at, MeshCollider* mesh) {
             RaycastHit hit;
             ASSERT_TRUE(Physics::SphereCast(at + Vector3{-10, 0, 0}, 0.5f, {1, 0, 0}, hit, 20));
             EXPECT_EQ(hit.collider, mesh);
             EXPECT_NEAR(hit.point.x, at.x - 1, 0.02f);
         }},
        {"an overlap touching a face",
         [](Vector3 at, MeshCollider* mesh) {
             auto found = Physics::OverlapSphere(at + Vector3{0, 1.4f, 0}, 0.5f);
             EXPECT_EQ(found, std::vector<Collider*>{mesh});
         }},
        {"a character standing on it",
         [this](Vector3 at, MeshCollider*) {
             auto* cc = Object("walker", at + Vector3{0, 1.02f, 0})->AddComponent<CharacterController>();
             cc->center = {0, 1, 0};
             EXPECT_TRUE(cc->isGrounded());
         }},
        {"a character walking into it",
         [this](Vector3 at, MeshCollider*) {
             auto* cc = Object("walker", at + Vector3{-3, -0.9f, 0})->AddComponent<CharacterController>();
             cc->center = {0, 1, 0};
             cc->radius = 0.4f;
             cc->height = 1.6f;
             EXPECT_TRUE(Any(cc->Move({4, 0, 0}), CollisionFlags::Sides));
             EXPECT_NEAR(cc->transform()->position().x, at.x - 1.4f, 0.1f);
         }},
        {"a ball dropped on it by the step",
         [this](Vector3 at, MeshCollider*) {
             Rigidbody* ball = Ball("ball", at + Vector3{0, 4, 0}, 0.5f, true);
             Run(2);
             EXPECT_NEAR(ball->transform()->position().y, at.y + 1.5f, 0.05f);
             EXPECT_NEAR(ball->transform()->position().x, at.x, 0.05f);
         }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 100;
        const Vector3 at{x, 0, 0};
        auto* mesh = Object(std::string("block for ") + c.what, at)->AddComponent<MeshCollider>();
        mesh->sharedMesh = block;
        c.check(at, mesh);
    }
}

TEST(PhysicsWithoutWorld, QueriesMissAndComponentsStayInert) {
    Engine engine;
    GameObject* go = engine.CreateObject("box");
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->AddForce({0, 100, 0});
    rb->SetVelocity({1, 0, 0});
    engine.Step(0.1f);
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5).empty());
    EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0));
    EXPECT_EQ(go->transform()->position(), Vector3::zero());
    auto* cc = engine.CreateObject("walker")->AddComponent<CharacterController>();
    cc->Move({0, -1, 0});
    EXPECT_EQ(cc->transform()->position(), Vector3(0, -1, 0));
    EXPECT_FALSE(cc->isGrounded());
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

TEST(PhysicsTypes, RegisteredWithTheSharedColliderFields) {
    RegisterPhysicsTypes();
    EXPECT_EQ(FindType("Collider"), nullptr);  // only concrete colliders can be added
    const TypeInfo* box = FindType("BoxCollider");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsA(TypeOf<Collider>()));
    Engine engine;
    auto* made = static_cast<BoxCollider*>(engine.CreateObject("crate")->AddComponent(box));
    for (const char* name : {"isTrigger", "center", "size"}) {
        const FieldInfo* f = box->FindField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_NE(f->access(made), nullptr);
    }
    *static_cast<Vector3*>(box->FindField("center")->access(made)) = {1, 2, 3};
    EXPECT_EQ(made->center, Vector3(1, 2, 3));
    for (const char* type : {"SphereCollider", "CapsuleCollider", "MeshCollider", "TerrainCollider",
                             "CharacterController", "Rigidbody"})
        EXPECT_NE(FindType(type), nullptr) << type;
    EXPECT_NE(FindType("CharacterController")->FindField("height"), nullptr);
    EXPECT_NE(FindType("Rigidbody")->FindField("useGravity"), nullptr);
}

}  // namespace
}  // namespace ws::test
