// Every hunting ground as the game loads it from content: the levels of its region, its own
// land, sky, sound and surfaces, birds that keep to the open sky over it and read at the
// usual distance, and a dog that fetches from either side without running through anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "game/art/MeadowGround.h"
#include "game/art/MeadowScenery.h"
#include "game/art/terrain.h"
#include "game/hunt/BirdsMoving.h"
#include "game/hunt/DogAI.h"
#include "game/hunt/raycastfire.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/layers.h"
#include "platform/levels.h"
#include "platform/light.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/ui.h"
#include "tests/game/hunt/content_fixture.h"

namespace wstest {
namespace {

std::string Where(ws::Vector3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
}

const char* const kGrounds[] = {"Meadow", "Wetland", "Autumn", "Highland", "Canyon"};
// Seconds from sending the dog to the bird given to the hunter, wherever it fell.
constexpr float kFetchBudget = 30.0f;

class GroundsTest : public ContentTest {
protected:
    int FirstLevelOf(const std::string& look) {
        for (const ws::LevelRow& row : files_->levels())
            if (row.ground == look) return row.number;
        return 0;
    }
    // The second level of the ground's region: the first of all is the tutorial.
    void LoadGround(const std::string& look) {
        int level = FirstLevelOf(look);
        ASSERT_GT(level, 0) << "no level plays on " << look;
        ASSERT_EQ(files_->levels()[static_cast<size_t>(level)].ground, look);
        Load("Level" + std::to_string(level + 1));
        Step();
    }

    struct Tree {
        ws::Vector3 at;
        float top;
    };
    // Every tree of the ground, placed by hand or scattered, with the height of its top.
    std::vector<Tree> Trees(const std::string& look) {
        std::vector<Tree> out;
        for (const std::string& group : {look + "/Trees", look + "/Scenery/Trees"})
            if (ws::GameObject* g = Find(group))
                for (ws::Transform* t : g->transform()->children()) {
                    auto* mr = t->GetComponent<ws::MeshRenderer>();
                    if (!mr || !mr->mesh) continue;
                    out.push_back({t->position(),
                                   t->position().y + mr->mesh->boundsMax.y * t->lossyScale().y});
                }
        return out;
    }
    std::vector<ws::GameObject*> FlyingBirds() {
        std::vector<ws::GameObject*> out;
        ws::ForEachObject([&](ws::GameObject* go) {
            auto* b = go->GetComponent<BirdsMoving>();
            if (b && go->activeInHierarchy() && !b->die) out.push_back(go);
        });
        return out;
    }
    // The bird's length along its heading, from its drawn parts.
    static float BirdLength(ws::GameObject* bird) {
        ws::Vector3 forward = bird->transform()->forward();
        float lo = 1e9f, hi = -1e9f;
        for (ws::MeshRenderer* mr : bird->GetComponentsInChildren<ws::MeshRenderer>()) {
            if (!mr->mesh) continue;
            mr->mesh->Make();  // art is made when first read
            ws::Vector3 a = mr->mesh->boundsMin, b = mr->mesh->boundsMax;
            for (int c = 0; c < 8; ++c) {
                ws::Vector3 corner{c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z};
                float along = ws::Vector3::Dot(mr->transform()->TransformPoint(corner), forward);
                lo = std::min(lo, along);
                hi = std::max(hi, along);
            }
        }
        return hi - lo;
    }
    // What solid thing the dog's body meets, or "" (ground, water, birds, the hunter and
    // foliage do not count).
    std::string DogMeets() {
        ws::Transform* dog = DogAI::instance->transform();
        auto* box = dog->GetComponent<ws::BoxCollider>();
        ws::Vector3 center = dog->TransformPoint(box->center);
        for (float along : {-0.4f, 0.0f, 0.4f})
            for (ws::Collider* c :
                 ws::Physics::OverlapSphere(center + dog->forward() * along, 0.2f)) {
                ws::GameObject* go = c->gameObject();
                if (go->transform() == dog || go->transform()->IsChildOf(dog)) continue;
                int layer = go->layer();
                if (layer == ws::Layers::NameToLayer("Ground") ||
                    layer == ws::Layers::NameToLayer("Water") ||
                    layer == ws::Layers::NameToLayer("Bird") ||
                    layer == ws::Layers::NameToLayer("Player"))
                    continue;
                if (go->CompareTag("nodecal")) continue;
                return go->name() + " " + Where(center + dog->forward() * along);
            }
        return "";
    }
};

TEST_F(GroundsTest, LevelsComeInRegionsEachClosedByItsBonusLevel) {
    const auto& rows = files_->levels();
    std::vector<std::string> order;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (order.empty() || order.back() != rows[i].ground) order.push_back(rows[i].ground);
        const bool lastOfRegion = i + 1 == rows.size() || rows[i + 1].ground != rows[i].ground;
        EXPECT_TRUE(!rows[i].bonus || lastOfRegion)
            << "bonus level " << rows[i].number << " inside a region";
    }
    EXPECT_EQ(order, std::vector<std::string>(std::begin(kGrounds), std::end(kGrounds)))
        << "each ground one run of levels, in this order";
}

TEST_F(GroundsTest, EachGroundLoadsWithItsOwnLandSkySoundAndSurfaces) {
    std::set<std::string> terrains;
    std::vector<ws::Color> horizons, suns;
    for (const std::string look : kGrounds) {
        SCOPED_TRACE(look);
        LoadGround(look);
        ASSERT_NE(Find(look), nullptr);
        const ws::art::GroundLook* g = ws::art::FindGround(look);
        ASSERT_NE(g, nullptr);
        auto* terrain = Find(look + "/Terrain")->GetComponent<ws::MeshRenderer>();
        ASSERT_NE(terrain->mesh, nullptr);
        terrains.insert(terrain->mesh->name);
        EXPECT_NE(Find(look + "/Terrain")->GetComponentInChildren<ws::Collider>(), nullptr);
        EXPECT_EQ(Find(look + "/Scenery")->GetComponent<ws::art::MeadowScenery>()->look, look);
        EXPECT_EQ(DogAI::instance->GetComponent<ws::art::MeadowGround>()->look, look);
        EXPECT_NE(DogAI::instance->homePoint.get(), nullptr);
        suns.push_back(Find(look + "/Sun")->GetComponent<ws::Light>()->color);
        if (look != "Meadow") {
            auto* sky = Find(look + "/Sky")->GetComponent<ws::Sky>();
            ASSERT_NE(sky, nullptr);
            horizons.push_back(sky->horizon);
            auto* air = Find("Ambience")->GetComponent<ws::AudioSource>();
            ASSERT_NE(air->clip, nullptr);
            EXPECT_TRUE(air->loop);
        }
        // What a shot hits tells its effect: snow or bare ground, wooden stand and trunks,
        // stone, water or ice.
        EXPECT_EQ(Find(look + "/Terrain")->tag(), look == "Highland" ? "snow" : "Untagged");
        EXPECT_EQ(Find(look + "/Stand")->tag(), "wood");
        for (ws::Transform* t : Find(look + "/Trees")->transform()->children())
            EXPECT_EQ(t->gameObject()->tag(), "wood");
        for (ws::Transform* t : Find(look + "/Rocks")->transform()->children())
            EXPECT_EQ(t->gameObject()->tag(), "concrete");
        int pools = 0;
        for (ws::Transform* t : Find(look)->transform()->children())
            if (t->gameObject()->name().rfind("Pond", 0) == 0) {
                ++pools;
                EXPECT_EQ(t->gameObject()->tag(), g->frozen ? "glass" : "water");
                EXPECT_NEAR(t->position().y, g->waterLevel, 1e-4f);
            }
        EXPECT_EQ(pools, g->pools);
    }
    EXPECT_EQ(terrains.size(), std::size(kGrounds));
    for (size_t i = 0; i < horizons.size(); ++i)
        for (size_t j = i + 1; j < horizons.size(); ++j) {
            auto apart = [](ws::Color a, ws::Color b) {
                return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.08f;
            };
            EXPECT_TRUE(apart(horizons[i], horizons[j])) << "skies " << i << " and " << j;
            EXPECT_TRUE(apart(suns[i + 1], suns[j + 1])) << "suns " << i << " and " << j;
        }
}

TEST_F(GroundsTest, BirdsKeepToTheOpenSkyAboveEachGroundAndReadAtTheUsualDistance) {
    for (const std::string look : kGrounds) {
        SCOPED_TRACE(look);
        LoadGround(look);
        const ws::art::GroundLook& g = *ws::art::FindGround(look);
        const std::vector<Tree> trees = Trees(look);
        ASSERT_FALSE(trees.empty());
        auto inTheOpen = [&](ws::Vector3 p, float clearance) {
            float ground = ws::art::GroundHeight(g, p.x, p.z);
            if (p.y < ground + 6.0f) return "too near the ground";
            for (const Tree& t : trees)
                if (ws::Vector2::Distance({p.x, p.z}, {t.at.x, t.at.z}) < 8.0f &&
                    p.y < t.top + clearance)
                    return "among the trees";
            return "";
        };
        for (const char* group : {"FlightPoints/Middle", "FlightPoints/West", "FlightPoints/East"})
            for (ws::Transform* p : Find(group)->transform()->children()) {
                float d = ws::Vector3::Distance(p->position(), Eye());
                EXPECT_GE(d, 20.0f) << p->gameObject()->name();
                EXPECT_LE(d, 60.0f) << p->gameObject()->name();
                EXPECT_STREQ(inTheOpen(p->position(), 2.0f), "") << p->gameObject()->name();
            }

        std::vector<float> distances;
        float shortest = 1e9f;
        for (int frame = 0; frame < 60 * 40; ++frame) {
            Step();
            if (frame % 10) continue;
            for (ws::GameObject* bird : FlyingBirds()) {
                ws::Vector3 p = bird->transform()->position();
                float d = ws::Vector3::Distance(p, Eye());
                ASSERT_GE(d, 20.0f) << "frame " << frame;
                ASSERT_LE(d, 60.0f) << "frame " << frame;
                ASSERT_STREQ(inTheOpen(p, 1.0f), "") << bird->name() << " at frame " << frame;
                distances.push_back(d);
                shortest = std::min(shortest, BirdLength(bird));
            }
        }
        ASSERT_GT(distances.size(), 100u);
        std::nth_element(distances.begin(), distances.begin() + distances.size() / 2,
                         distances.end());
        const float usual = distances[distances.size() / 2];
        const float focal =
            360.0f / std::tan(ws::Camera::main()->fieldOfView * 0.5f * ws::Mathf::Deg2Rad);
        EXPECT_GE(focal * shortest / usual, 16.0f)
            << "the smallest bird at " << usual << " m, in pixels at 720p";
    }
}

TEST_F(GroundsTest, EachGroundsPropsRestOnItsLandClearOfWaterAndEverythingElse) {
    for (const std::string look : kGrounds) {
        SCOPED_TRACE(look);
        LoadGround(look);
        const ws::art::GroundLook& g = *ws::art::FindGround(look);
        ws::GameObject* props = Find("Props");
        ASSERT_NE(props, nullptr);
        // The crates that feed the standing hunter and the lantern by the stand are in every
        // ground; the rest is the ground's own.
        for (const char* near : {"AmmoCrate", "GrenadeCrate", "Lantern1"})
            EXPECT_NE(Find(std::string("Props/") + near), nullptr) << near;
        struct Placed {
            ws::Ref<ws::GameObject> prop;
            ws::Vector3 at;
        };
        std::vector<Placed> placed;
        for (ws::Transform* t : props->transform()->children()) {
            const ws::Vector3 p = t->position();
            const std::string name = t->gameObject()->name();
            const float lift = p.y - ws::art::GroundHeight(g, p.x, p.z);
            EXPECT_GE(lift, -0.01f) << name << " buried at " << Where(p);
            EXPECT_LE(lift, 0.08f) << name << " floating at " << Where(p);
            EXPECT_EQ(ws::art::PoolAt(g, p.x, p.z), nullptr) << name << " in the water";
            EXPECT_GT(ws::art::GroundNormal(g, p.x, p.z).y, 0.95f) << name << " on a steep slope";
            // Nothing of the ground's own (rock, tree, stand, bush) where it stands.
            for (ws::Collider* c : ws::Physics::OverlapSphere(p + ws::Vector3{0, 0.5f, 0}, 0.45f)) {
                ws::GameObject* go = c->gameObject();
                if (go->layer() == ws::Layers::NameToLayer("Ground") ||
                    go->transform()->IsChildOf(props->transform()))
                    continue;
                ADD_FAILURE() << name << " stands in " << go->name();
            }
            placed.push_back({ws::Ref<ws::GameObject>(t->gameObject()), p});
        }
        EXPECT_GE(placed.size(), 5u);
        // Left alone, each settles where it was put: nothing drops, rolls off or breaks.
        RunFor(3);
        for (const Placed& each : placed) {
            ASSERT_TRUE(each.prop) << Where(each.at);
            const ws::Vector3 p = each.prop->transform()->position();
            const std::string name = each.prop->name();
            EXPECT_LT(ws::Vector2::Distance({p.x, p.z}, {each.at.x, each.at.z}), 0.05f) << name;
            // On sloping land a crate settles tilted, its middle off the height there by up
            // to its half width times the slope; it leans about as much as the land (a barrel's
            // rounded foot tips it some degrees further downhill; toppled it would lie at 90).
            const float level = ws::art::GroundNormal(g, p.x, p.z).y;
            const float slope = std::sqrt(1.0f - level * level) / level;
            EXPECT_NEAR(p.y, ws::art::GroundHeight(g, p.x, p.z), 0.03f + 0.4f * slope) << name;
            const float lean = ws::Vector3::Angle(each.prop->transform()->up(), {0, 1, 0});
            EXPECT_LE(lean, std::acos(level) * ws::Mathf::Rad2Deg + 10.0f) << name << " toppled";
        }
    }
}

TEST_F(GroundsTest, NothingSolidStandsOnTheDogsStraightRunsIntoTheField) {
    for (const std::string look : kGrounds) {
        SCOPED_TRACE(look);
        LoadGround(look);
        const ws::art::GroundLook& g = *ws::art::FindGround(look);
        // Where birds fall: under the flight points, a little beyond. The dog runs straight
        // there from its waypoints and its home point, and back.
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (const char* group : {"FlightPoints/Middle", "FlightPoints/West", "FlightPoints/East"})
            for (ws::Transform* p : Find(group)->transform()->children()) {
                x0 = std::min(x0, p->position().x - 2), x1 = std::max(x1, p->position().x + 2);
                z0 = std::min(z0, p->position().z - 2), z1 = std::max(z1, p->position().z + 2);
            }
        std::vector<ws::Vector3> starts;
        for (ws::Transform* p : Find("DogPoints")->transform()->children())
            starts.push_back(p->position());
        ASSERT_FALSE(starts.empty());
        const ws::Transform* dog = DogAI::instance->transform();
        auto firstMet = [&]() -> std::string {
            for (const ws::Vector3& from : starts)
                for (int i = 0; i <= 8; ++i)
                    for (int j = 0; j <= 4; ++j) {
                        const ws::Vector3 to{x0 + (x1 - x0) * i / 8.0f, 0,
                                             z0 + (z1 - z0) * j / 4.0f};
                        const ws::Vector3 way{to.x - from.x, 0, to.z - from.z};
                        const int steps = static_cast<int>(way.magnitude() / 0.6f);
                        for (int k = 0; k <= steps; ++k) {
                            ws::Vector3 p =
                                from + way * (static_cast<float>(k) / static_cast<float>(steps));
                            // The dog walks over ice.
                            float floor = ws::art::GroundHeight(g, p.x, p.z);
                            if (g.frozen && ws::art::PoolAt(g, p.x, p.z))
                                floor = std::max(floor, g.waterLevel);
                            p.y = floor + 0.4f;
                            for (ws::Collider* c : ws::Physics::OverlapSphere(p, 0.3f)) {
                                ws::GameObject* go = c->gameObject();
                                const int layer = go->layer();
                                if (go->transform() == dog || go->transform()->IsChildOf(dog) ||
                                    layer == ws::Layers::NameToLayer("Ground") ||
                                    layer == ws::Layers::NameToLayer("Water") ||
                                    layer == ws::Layers::NameToLayer("Bird") ||
                                    layer == ws::Layers::NameToLayer("Player") ||
                                    go->CompareTag("nodecal"))
                                    continue;
                                return go->name() + " at " + Where(p) + " on the way from " +
                                       Where(from) + " to " + Where(to);
                            }
                        }
                    }
            return "";
        };
        EXPECT_EQ(firstMet(), "");
    }
}

TEST_F(GroundsTest, TheDogFetchesFromEitherSideWithoutRunningThroughAnything) {
    for (const std::string look : kGrounds)
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(look + (side < 0 ? " west" : " east"));
            LoadGround(look);
            // With the gun ready, wait for a bird out on this side (not a red one, which the
            // dog leaves), and shoot it.
            RunFor(3);
            ws::GameObject* target = nullptr;
            for (int frame = 0; frame < 60 * 60 && !target; ++frame) {
                Step();
                for (ws::GameObject* bird : FlyingBirds())
                    if (bird->transform()->position().x * side > 18.0f &&
                        !bird->GetComponent<BirdsMoving>()->isRed())
                        target = bird;
            }
            ASSERT_NE(target, nullptr);
            // Another bird may cross the line of the shot: then shoot again, as a hunter would.
            ws::Transform* muzzle = Find("Player/Main Camera/FirePosition")->transform();
            for (int shot = 0; shot < 5 && !target->GetComponent<BirdsMoving>()->die; ++shot) {
                muzzle->LookAt(target->transform()->position());
                raycastfire::instance->fire();
                RunFor(0.5f);
            }
            ASSERT_TRUE(target->GetComponent<BirdsMoving>()->die);
            RunFor(4);  // it falls

            Find("LevelUI/Canvas/PlayScreen/DogUnleashed")->GetComponent<ws::Button>()->Press();
            ASSERT_TRUE(DogAI::instance->startMoving);
            int frames = 0;
            for (; frames < 60 * kFetchBudget && DogAI::instance->counterDog == 0; ++frames) {
                Step();
                std::string met = DogMeets();
                ASSERT_EQ(met, "") << "at " << Where(DogAI::instance->transform()->position())
                                   << ", frame " << frames;
            }
            EXPECT_EQ(DogAI::instance->counterDog, 1)
                << "the bird lies at " << Where(target->transform()->position());
            // Idle again, it trots between its waypoints without meeting anything either.
            for (int i = 0; i < 60 * 20; ++i) {
                Step();
                ASSERT_EQ(DogMeets(), "")
                    << "idle, at " << Where(DogAI::instance->transform()->position());
            }
        }
}

// The corners the collider and the drawn terrain share are the ground's own heights, bit for
// bit, whatever the ground and the number of cells (rows shared out unevenly among threads
// included), and asking again, in another order, gives the same ones back.
TEST(GroundCorners, AreTheGroundsHeightsForEveryGroundAndSize) {
    struct Case {
        const char* ground;
        int cells;
    };
    const Case cases[] = {{"Meadow", 128}, {"Meadow", 7}, {"Wetland", 128}, {"Autumn", 5},
                          {"Highland", 128}, {"Canyon", 2}, {"Canyon", 128}};
    for (int round = 0; round < 2; ++round)
        for (size_t c = 0; c < std::size(cases); ++c) {
            const Case& k = round == 0 ? cases[c] : cases[std::size(cases) - 1 - c];
            SCOPED_TRACE(::testing::Message() << k.ground << " " << k.cells << " round " << round);
            const ws::art::GroundLook* g = ws::art::FindGround(k.ground);
            ASSERT_NE(g, nullptr);
            const int cells = std::max(k.cells, 4);  // as the mesh clamps it
            const int n = cells + 1;
            const std::vector<float> heights = ws::art::GroundCornerHeights(*g, k.cells);
            ASSERT_EQ(heights.size(), static_cast<size_t>(n * n));
            const float step = ws::art::kMeadowSize / static_cast<float>(cells);
            int wrong = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const float x = -ws::art::kMeadowSize * 0.5f + static_cast<float>(i) * step;
                    const float z = -ws::art::kMeadowSize * 0.5f + static_cast<float>(j) * step;
                    if (heights[static_cast<size_t>(j * n + i)] != ws::art::GroundHeight(*g, x, z))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
}

// The drawn terrain is the collider's squares near the stand and coarser squares beyond, on
// every ground: its corners are the ground's own, it covers the whole square once with every
// facet facing up, no crack opens where squares of two sizes meet, and every facet near the
// stand is the collider's own, colour included.
TEST(DrawnTerrain, IsTheGroundsFacetsNearTheStandAndClosedFartherOut) {
    const int cells = 128, n = cells + 1;
    const float step = ws::art::kMeadowSize / static_cast<float>(cells);
    for (const char* name : kGrounds) {
        SCOPED_TRACE(name);
        const ws::art::GroundLook* g = ws::art::FindGround(name);
        ASSERT_NE(g, nullptr);
        const std::vector<float> heights = ws::art::GroundCornerHeights(*g, cells);
        const auto drawn = ws::art::MakeGroundTerrain(*g, cells);
        const auto fine = ws::art::MakeGroundTerrain(*g, cells, ws::art::kTerrainAllFine);
        ASSERT_EQ(fine->indices.size(), static_cast<size_t>(cells * cells * 6));
        // Rolling land far out is drawn coarser; cliffs and rough rims keep more of their corners.
        EXPECT_LT(drawn->indices.size(), fine->indices.size());
        if (std::string(name) == "Meadow" || std::string(name) == "Wetland") {
            EXPECT_LT(drawn->indices.size() * 3, fine->indices.size()) << "the far land is drawn coarser";
        }
        // Each vertex as the number of its corner, or -1 off the corners' heights.
        auto corner = [&](const ws::Vector3& v) {
            const int i = static_cast<int>(std::lround((v.x + ws::art::kMeadowSize * 0.5f) / step));
            const int j = static_cast<int>(std::lround((v.z + ws::art::kMeadowSize * 0.5f) / step));
            if (i < 0 || j < 0 || i >= n || j >= n) return -1;
            const float x = -ws::art::kMeadowSize * 0.5f + static_cast<float>(i) * step;
            const float z = -ws::art::kMeadowSize * 0.5f + static_cast<float>(j) * step;
            return v.x == x && v.z == z && v.y == heights[static_cast<size_t>(j * n + i)] ? j * n + i : -1;
        };
        auto onBorder = [&](int a, int b) {
            const int ai = a % n, aj = a / n, bi = b % n, bj = b / n;
            return (ai == bi && (ai == 0 || ai == cells)) || (aj == bj && (aj == 0 || aj == cells));
        };
        std::map<std::pair<int, int>, int> edges;  // directed, by corner
        std::set<std::tuple<int, int, int, float, float, float>> facets;
        double area = 0;
        int offCorner = 0, facingDown = 0;
        for (size_t k = 0; k + 2 < drawn->indices.size(); k += 3) {
            const ws::Vector3 a = drawn->vertices[drawn->indices[k]], b = drawn->vertices[drawn->indices[k + 1]],
                              c = drawn->vertices[drawn->indices[k + 2]];
            const int ca = corner(a), cb = corner(b), cc = corner(c);
            if (ca < 0 || cb < 0 || cc < 0) {
                ++offCorner;
                continue;
            }
            // Facing up, as the collider's facets are stored.
            const double up = ws::Vector3::Cross(b - a, c - a).y;
            if (up <= 0) ++facingDown;
            area += std::fabs(up) * 0.5;
            ++edges[{ca, cb}], ++edges[{cb, cc}], ++edges[{cc, ca}];
            const ws::Color col = drawn->colors[drawn->indices[k]];
            facets.insert({ca, cb, cc, col.r, col.g, col.b});
        }
        EXPECT_EQ(offCorner, 0);
        EXPECT_EQ(facingDown, 0);
        // A coarse facet passes each corner it leaves out within a few pixels seen from the
        // stand: the cliffs and rough rims are not flattened.
        float worst = 0;
        for (size_t k = 0; k + 2 < drawn->indices.size(); k += 3) {
            const ws::Vector3 a = drawn->vertices[drawn->indices[k]], b = drawn->vertices[drawn->indices[k + 1]],
                              c = drawn->vertices[drawn->indices[k + 2]];
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::fabs(d) < 2.5f * step * step) continue;  // a fine facet
            const int i0 = static_cast<int>(std::lround((std::min({a.x, b.x, c.x}) + ws::art::kMeadowSize * 0.5f) / step));
            const int i1 = static_cast<int>(std::lround((std::max({a.x, b.x, c.x}) + ws::art::kMeadowSize * 0.5f) / step));
            const int j0 = static_cast<int>(std::lround((std::min({a.z, b.z, c.z}) + ws::art::kMeadowSize * 0.5f) / step));
            const int j1 = static_cast<int>(std::lround((std::max({a.z, b.z, c.z}) + ws::art::kMeadowSize * 0.5f) / step));
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    const float x = -ws::art::kMeadowSize * 0.5f + static_cast<float>(i) * step;
                    const float z = -ws::art::kMeadowSize * 0.5f + static_cast<float>(j) * step;
                    const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
                    const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
                    if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
                    const float off = std::fabs(u * a.y + v * b.y + (1 - u - v) * c.y - heights[static_cast<size_t>(j * n + i)]);
                    worst = std::max(worst, off / std::hypot(x, z));
                }
        }
        EXPECT_LT(worst, 0.004f) << "metres off a corner for each metre from the stand";
        EXPECT_NEAR(area, static_cast<double>(ws::art::kMeadowSize) * ws::art::kMeadowSize, 1.0);
        // Closed: every side inside the square is met once each way; one the other way
        // round missing is a crack (a corner of a finer neighbour along a coarse side).
        int open = 0, twice = 0;
        for (const auto& [e, count] : edges) {
            if (count > 1) ++twice;
            if (!edges.count({e.second, e.first}) && !onBorder(e.first, e.second)) ++open;
        }
        EXPECT_EQ(open, 0);
        EXPECT_EQ(twice, 0);
        // Near the stand, the collider's facets themselves.
        int nearFacets = 0, missing = 0;
        for (size_t k = 0; k + 2 < fine->indices.size(); k += 3) {
            const ws::Vector3 a = fine->vertices[fine->indices[k]], b = fine->vertices[fine->indices[k + 1]],
                              c = fine->vertices[fine->indices[k + 2]];
            auto within = [](ws::Vector3 p) { return std::hypot(p.x, p.z) < ws::art::kTerrainFineRadius; };
            if (!within(a) || !within(b) || !within(c)) continue;
            ++nearFacets;
            const ws::Color col = fine->colors[fine->indices[k]];
            if (!facets.count({corner(a), corner(b), corner(c), col.r, col.g, col.b})) ++missing;
        }
        EXPECT_GT(nearFacets, 2000);
        EXPECT_EQ(missing, 0);
    }
}

}  // namespace
}  // namespace wstest
