// The spawner and the birds: waves, sides, templates, death, red birds, the tutorial level.
#include <algorithm>
#include <functional>
#include <ostream>
#include <set>

#include "game/hunt/RedBirdCue.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "tests/game/hunt/hunt_fixture.h"

namespace wstest {
namespace {

// Checks how BirdController sends birds and how each BirdsMoving flies, dies and is replaced.
// Tests set the layout before Load, run a frame to get the first wave, then call InsBirdNow for
// single birds or DieBird for a kill. A replaced bird that was killed is switched off but still
// listed by Birds(), while one that reaches its exit is destroyed, and the counts rely on that
// difference. Where a random draw decides the outcome, the seed is fixed or the wave is made large
// enough to show every result.
bool IsChildOf(ws::Vector3 at, const ws::GameObject* parent) {
    for (ws::Transform* c : parent->transform()->children())
        if (ws::Vector3::Distance(c->position(), at) < 0.2f) return true;
    return false;
}

// A seed whose first whole-number draw from 0..199 is `value`.
uint64_t SeedDrawing(int value) {
    // The search leaves the generator one draw past the seed, so the caller must call InitState
    // with the returned seed again before using it. If no seed fits, the test is marked failed and
    // 0 is returned.
    for (uint64_t seed = 1; seed < 1000000; ++seed) {
        ws::Random::InitState(seed);
        if (ws::Random::Range(0, 200) == value) return seed;
    }
    ADD_FAILURE() << "no seed draws " << value;
    return 0;
}

TEST_F(HuntTest, WaveKeepsItsSizeAsBirdsLeaveAndDie) {
    layout.birdsOnSight = 3;
    Load(3);
    Frames(1);
    ASSERT_EQ(Birds().size(), 3u);
    // The first wave shares one side and exit.
    ws::GameObject* entry = Object(Spawner()->side() == 0 ? "SideA" : "SideB");
    // Birds leave through the second child of the side opposite to the one they enter by, for
    // instance from SideA to SideB/B1.
    ws::GameObject* exit =
        Object(Spawner()->side() == 0 ? "SideB" : "SideA")->transform()->GetChild(1)->gameObject();
    for (BirdsMoving* b : Birds()) {
        EXPECT_TRUE(IsChildOf(b->transform()->position(), entry));
        EXPECT_EQ(b->point2.get(), exit);
    }

    std::set<std::pair<uint32_t, uint32_t>> seen;  // ids, as slots are reused
    int kills = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        // Kills fall on frames 100, 640, 1180 and so on, every 540 frames. The last is at 7120 of
        // 7200, which makes 14 chances for the 10 kills required below.
        if (frame % (60 * 9) == 100) {
            // The newest bird dies, so older ones live to reach their exits.
            auto birds = Birds();
            for (auto it = birds.rbegin(); it != birds.rend(); ++it)
                if ((*it)->gameObject()->activeInHierarchy() && !(*it)->die) {
                    (*it)->DieBird();
                    ++kills;
                    break;
                }
        }
        Frames(1);
        for (BirdsMoving* b : Birds())
            seen.emplace(b->gameObject()->id().index, b->gameObject()->id().generation);
        // The check follows every single frame, so a replacement has to be flying by the end of
        // the frame in which a bird died or left.
        ASSERT_EQ(Flying(), 3) << "frame " << frame;
    }
    size_t left = seen.size() - Birds().size();  // destroyed at their exits
    EXPECT_GE(kills, 10);
    EXPECT_GE(left, 6u);
    // Every bird beyond the first three must answer for exactly one kill or one exit. With 14
    // kills and 6 exits, 23 different birds would have been seen.
    EXPECT_EQ(seen.size(), 3u + static_cast<size_t>(kills) + left);
}

TEST_F(HuntTest, SideDrawOfAtMost100EntersAtSideOne) {
    Load(3);
    Frames(1);
    struct Case {
        int draw;
        const char* entry;
        const char* exit;
        int side;
    };
    // Draws 100 and 101 lie on either side of the limit, and 0 and 199 are the ends of the range.
    for (Case c : {Case{0, "SideA", "SideB/B1", 0}, Case{100, "SideA", "SideB/B1", 0},
                   Case{101, "SideB", "SideA/A1", 1}, Case{199, "SideB", "SideA/A1", 1}}) {
        SCOPED_TRACE(c.draw);
        uint64_t seed = SeedDrawing(c.draw);
        size_t before = Birds().size();
        // The seed is set right before the spawn, so the side must be the spawner's first draw. A
        // draw added ahead of it would break these cases.
        ws::Random::InitState(seed);
        Spawner()->InsBirdNow();
        ASSERT_EQ(Birds().size(), before + 1);
        BirdsMoving* bird = Birds().back();
        EXPECT_EQ(Spawner()->side(), c.side);
        EXPECT_EQ(Spawner()->exitPoint(), Object(c.exit));
        EXPECT_EQ(bird->point2.get(), Object(c.exit));
        EXPECT_TRUE(IsChildOf(bird->transform()->position(), Object(c.entry)));
        EXPECT_TRUE(bird->point1->transform()->parent() == Object("Middle")->transform());
    }
}

TEST_F(HuntTest, TemplateIsLookedUpForEveryBirdAndBadSelectionsSendNone) {
    // The second template is a copy kept in the prefab scene. It gets its own name because a
    // spawned bird's name, such as "SecondBird(Clone)", is how the test tells which template was
    // used.
    ws::GameObject* second = engine_.Clone(birdTemplate, nullptr, &engine_.prefabScene());
    second->set_name("SecondBird");
    Load(3);
    Spawner()->listBirds.push_back(second);
    Frames(1);
    struct Case {
        int selected;
        const char* made;  // null: no bird
    };
    // A saved bird this level does not have sends the first bird type.
    for (Case c : {Case{0, "TestBird(Clone)"}, Case{1, "SecondBird(Clone)"}, Case{2, "TestBird(Clone)"},
                   Case{-1, "TestBird(Clone)"}}) {
        SCOPED_TRACE(c.selected);
        // The selection changes between spawns without a new Load, so a value remembered from the
        // start of the level would fail here.
        ws::Prefs::SetInt("BirdSelected", c.selected);
        size_t before = Birds().size();
        Spawner()->InsBirdNow();
        if (!c.made) {
            EXPECT_EQ(Birds().size(), before);
        } else {
            ASSERT_EQ(Birds().size(), before + 1);
            EXPECT_EQ(Birds().back()->gameObject()->name(), c.made);
        }
    }
}

TEST_F(HuntTest, SpawnerWithShortListsSendsNoBird) {
    struct Case {
        const char* what;
        std::function<void(BirdController&)> breakIt;
    };
    const Case cases[] = {
        {"no middle waypoint", [](BirdController& s) { s.middlePoints = nullptr; }},
        {"a side without points",
         [this](BirdController& s) { s.insMainPoints[1] = Object("SideA/A0"); }},
        {"a single side", [](BirdController& s) { s.insMainPoints.resize(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout.birdsOnSight = 2;
        Load(3);
        // The damage is done after Load but before the first frame, so the opening wave already
        // meets the broken lists. Each case loads the level again and starts from whole ones.
        c.breakIt(*Spawner());
        Frames(1);
        // The side is drawn at random, so ten tries make it very likely that both directions are
        // attempted.
        for (int i = 0; i < 10; ++i) Spawner()->InsBirdNow();
        Frames(1);
        EXPECT_TRUE(Birds().empty());
    }
}

// The parameter is the stage counter the bird holds when it is killed. From 0 and from 1 alike it
// must end in kDead.
class BirdDeathTest : public HuntTest, public ::testing::WithParamInterface<int> {};

TEST_P(BirdDeathTest, KilledBirdFallsAsksForOneReplacementAndSwitchesOffFiveScaledSecondsLater) {
    layout.birdsOnSight = 1;
    Load(3);
    Frames(30);
    BirdsMoving* bird = Birds().front();
    bird->counter = GetParam();
    float height = bird->transform()->position().y;
    bird->DieBird();
    ws::Time::SetTimeScale(0.5f);
    Frames(1);
    EXPECT_EQ(bird->counter, BirdsMoving::kDead);
    EXPECT_TRUE(bird->GetComponent<ws::Rigidbody>()->useGravity);
    EXPECT_EQ(bird->anim->clip, bird->dieAnimation);
    EXPECT_TRUE(bird->anim->isPlaying());
    // The killed bird stays in the list beside its replacement, so two means that exactly one new
    // bird came.
    EXPECT_EQ(Birds().size(), 2u);

    RunFor(9.6f);  // 4.8 scaled seconds
    EXPECT_EQ(Birds().size(), 2u) << "a dead bird asks for one replacement only";
    EXPECT_EQ(bird->counter, BirdsMoving::kDead);
    EXPECT_TRUE(bird->gameObject()->activeSelf());
    EXPECT_LT(bird->transform()->position().y, height - 1.0f);
    // At half speed this adds 0.4 scaled seconds to the 4.8 already run, which passes the
    // five-second limit.
    RunFor(0.8f);
    EXPECT_FALSE(bird->gameObject()->activeSelf());
    EXPECT_EQ(Birds().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Stages, BirdDeathTest, ::testing::Values(0, 1));

TEST_F(HuntTest, FeathersBurstAtTheBirdAndGoThreeSecondsLater) {
    BirdsMoving* bird = nullptr;
    Load(3);
    bird = PlaceBird({0, 10, 20});
    bird->DieBird();
    ws::GameObject* feathers = ws::GameObject::Find("Feathers(Clone)");
    ASSERT_NE(feathers, nullptr);
    EXPECT_LT(ws::Vector3::Distance(feathers->transform()->position(), {0, 10, 20}), 1e-3f);
    // The checks at 2.9 s and 3.1 s bracket the three-second life of the feathers.
    RunFor(2.9f);
    EXPECT_NE(ws::GameObject::Find("Feathers(Clone)"), nullptr);
    RunFor(0.2f);
    EXPECT_EQ(ws::GameObject::Find("Feathers(Clone)"), nullptr);
}

// A level, its red bird switch, and whether birds are then expected to draw a colour. Without a
// draw each bird keeps randomColor 0 and stays white.
struct RedCase {
    int level;
    bool suddenBird;
    bool draws;
};
void PrintTo(const RedCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.suddenBird ? " with" : " without") << " the switch";
}

class RedBirdTest : public HuntTest, public ::testing::WithParamInterface<RedCase> {};

TEST_P(RedBirdTest, RedBirdsOnlyWithTheSwitchTheLevelTableSets) {
    // Values 71 to 99 are red, 29 in 100. With even draws, the chance that 40 birds include no red
    // one is about one in a million.
    layout.birdsOnSight = 40;
    layout.suddenBird = GetParam().suddenBird;
    Load(GetParam().level);
    Frames(1);
    ASSERT_EQ(Birds().size(), 40u);
    int red = 0, normalDrawn = 0;
    for (BirdsMoving* b : Birds()) {
        ws::Color colour = b->colorBird->GetComponent<ws::MeshRenderer>()->material()->color;
        if (!GetParam().draws) {
            EXPECT_EQ(b->randomColor, 0);
            EXPECT_EQ(colour, ws::Color::white());
            continue;
        }
        EXPECT_GE(b->randomColor, 0);
        EXPECT_LE(b->randomColor, 99);
        EXPECT_EQ(colour == ws::Color::red(), b->randomColor > 70) << b->randomColor;
        if (b->randomColor > 70)
            ++red;
        else if (b->randomColor > 0)
            ++normalDrawn;
    }
    if (GetParam().draws) {
        EXPECT_GT(red, 0);
        EXPECT_GT(normalDrawn, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RedBirdTest,
                         ::testing::Values(RedCase{12, false, false}, RedCase{12, true, true},
                                           RedCase{5, true, true}));

// The red bird's second cue, for players who cannot see its colour: it flashes towards
// white and back while it flies, and stops once it is shot. Other birds show nothing.
TEST_F(HuntTest, RedBirdsFlashUntilTheyAreShot) {
    // The cue is added to the template before Load so that the birds cloned from it carry one too.
    birdTemplate->AddComponent<RedBirdCue>();
    layout.birdsOnSight = 20;
    layout.suddenBird = true;
    Load(12);
    Frames(1);
    auto colourOf = [](BirdsMoving* b) {
        return b->colorBird->GetComponent<ws::MeshRenderer>()->material()->color;
    };
    BirdsMoving* red = nullptr;
    for (BirdsMoving* b : Birds()) {
        EXPECT_EQ(b->GetComponent<RedBirdCue>()->showing(), b->isRed());
        if (b->isRed() && !red) red = b;
    }
    ASSERT_NE(red, nullptr);
    float whitest = 0;  // how far towards white the red bird's body came
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Red has no green and white has full green, so the green channel tells how far the flash
        // has gone towards white.
        whitest = std::max(whitest, colourOf(red).g);
        for (BirdsMoving* b : Birds()) {
            if (!b->isRed()) {
                EXPECT_EQ(colourOf(b), ws::Color::white());
            }
        }
    }
    EXPECT_GT(whitest, 0.6f);

    // The bird is in flight, so the aim is taken from its position at this moment.
    ShootAt(red->transform()->position());
    Frames(2);
    ASSERT_TRUE(red->die);
    EXPECT_EQ(colourOf(red), ws::Color::red());
    EXPECT_FALSE(red->GetComponent<RedBirdCue>()->showing());
}

TEST_F(HuntTest, TutorialBirdsStayPutAndAreNeitherReplacedNorSwitchedOff) {
    layout.birdsOnSight = 2;
    Load(1);
    Frames(1);
    ASSERT_EQ(Birds().size(), 2u);
    BirdsMoving* bird = Birds().front();
    ws::Vector3 at = bird->transform()->position();
    RunFor(2);
    EXPECT_EQ(bird->counter, BirdsMoving::kParked);
    EXPECT_LT(ws::Vector3::Distance(bird->transform()->position(), at), 1e-4f);

    bird->DieBird();  // no tutorial is live in this level: the kill goes on without it
    // Eight seconds is well past the five after which a killed bird in an ordinary level is
    // switched off, so staying active here is a real difference.
    RunFor(8);
    EXPECT_EQ(bird->counter, BirdsMoving::kDead);
    EXPECT_TRUE(bird->oneTime3);
    EXPECT_TRUE(bird->gameObject()->activeSelf());
    EXPECT_EQ(Birds().size(), 2u);
}

TEST_F(HuntTest, ABirdThatTouchesAnotherStopsCollidingWithIt) {
    Load(3);
    BirdsMoving* a = PlaceBird({0, 10, 20});
    // The birds are only 0.6 apart, close enough for the shot one to touch its neighbour within
    // the few frames that follow.
    BirdsMoving* b = PlaceBird({0, 10, 20.6f});
    // Flying birds are kinematic and never touch; a shot one is a body that does.
    a->DieBird();
    Frames(3);
    EXPECT_TRUE(ws::Physics::GetIgnoreCollision(a->GetComponent<ws::Collider>(),
                                                b->GetComponent<ws::Collider>()));
}

}  // namespace
}  // namespace wstest
