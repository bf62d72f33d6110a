// What the launchers send: the rocket, the remote bomb and the grenade on the scaled clock,
// the explosion's damage per collider in reach, and birds and the dog reached by a bolt or
// an explosion, scored as a shot and never twice.
#include <ostream>

#include "game/hunt/DogAI.h"
#include "game/level/GameManager.h"
#include "game/props/remotebomb.h"
#include "game/props/rocket.h"
#include "game/weapons/arrow.h"
#include "game/weapons/explosionForce.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "tests/game/weapons/launcher_fixture.h"

namespace wstest {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class ProjectileTest : public LauncherTest {
protected:
    size_t Explosions() const { return ws::FindObjectsOfType<explosionForce>(false).size(); }
    // Runs frames until `done` holds; the unscaled seconds that took, or -1.
    template <typename F>
    double Until(F done, double limit) {
        const double start = engine_.clock().unscaledTime;
        while (!done()) {
            if (engine_.clock().unscaledTime - start > limit) return -1;
            Frames(1);
        }
        return engine_.clock().unscaledTime - start;
    }
};

struct FuseCase {
    const char* name;
    float scaledSeconds;  // until the bang (or the quiet end)
    bool explodes;
};
void PrintTo(const FuseCase& c, std::ostream* os) { *os << c.name; }

class FuseTest : public ProjectileTest, public ::testing::WithParamInterface<FuseCase> {};

// At half speed every timing takes twice as long in real time: they run on the scaled clock.
TEST_P(FuseTest, GoesOffOnTheScaledClock) {
    const FuseCase c = GetParam();
    Load(3);
    ws::Time::SetTimeScale(0.5f);
    ws::Ref<ws::GameObject> thing;
    if (c.name == std::string("Rocket")) {
        thing = Launch(rocketTemplate, {0, 40, 0}, {0, 200, 0});  // up into the empty sky
    } else if (c.name == std::string("RemoteBomb")) {
        thing = Launch(bombTemplate, {0, 0.2f, 10}, {0, 0.2f, 11});
        Frames(1);
        thing->GetComponent<remotebomb>()->detonate();
        thing->GetComponent<remotebomb>()->detonate();  // a second signal changes nothing
    } else {
        thing = Launch(grenadeTemplate, {0, 0.2f, 10}, {0, 0.2f, 11});
    }
    const double took = Until([&] { return !thing.get(); }, 30);
    ws::Time::SetTimeScale(1);
    ASSERT_GE(took, 0) << "it never went";
    EXPECT_NEAR(took, c.scaledSeconds / 0.5f, 3 * kDt / 0.5f);
    EXPECT_EQ(Explosions(), c.explodes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Timings, FuseTest,
                         ::testing::Values(FuseCase{"Rocket", 5.0f, false}, FuseCase{"RemoteBomb", 0.8f, true},
                                           FuseCase{"Grenade", 2.0f, true}));

TEST_F(ProjectileTest, ARocketExplodesOnTheFirstThingItTouches) {
    Load(3);
    PlaceBox("Wall", "concrete", {0, 2, 30});
    ws::Ref<ws::GameObject> r = Launch(rocketTemplate, {0, 2, 2}, {0, 2, 30});
    const double took = Until([&] { return !r.get(); }, 5);
    ASSERT_GE(took, 0);
    EXPECT_LT(took, 2.0) << "it flew for its whole life";
    ASSERT_EQ(Explosions(), 1u);
    const ws::Vector3 at = ws::FindObjectsOfType<explosionForce>(false).front()->transform()->position();
    EXPECT_NEAR(at.z, 29, 1.5f) << "at the wall";
}

TEST_F(ProjectileTest, AnExplosionDamagesOncePerColliderInReach) {
    Load(3);
    ws::GameObject* target = PlaceBox("Target", "Untagged", {0, 1, 10});
    ws::GameObject* part = engine_.CreateObject("Part", target->transform());
    part->AddComponent<ws::SphereCollider>()->radius = 0.3f;
    part->AddComponent<ws::SphereCollider>()->radius = 0.2f;
    Frames(1);
    ws::Instantiate(explosionTemplate, {0, 1, 12}, ws::Quaternion::identity());
    // The box's own collider and the part's two: three messages rise to the target.
    EXPECT_EQ(target->GetComponent<HitLog>()->damage, (std::vector<float>{150, 150, 150}));
}

TEST_F(ProjectileTest, AnExplosionScoresABirdInReachAsAShotAndTheDogEndsTheLevel) {
    Load(3);
    BirdsMoving* bird = PlaceBird({0, 6, 20});
    ws::Instantiate(explosionTemplate, {1, 6, 20}, ws::Quaternion::identity());
    EXPECT_EQ(bird->gameObject()->tag(), "Unknown");
    EXPECT_EQ(Shots()->totalHits, 1);
    EXPECT_EQ(Dog()->counterBird, 1);
    EXPECT_FALSE(GameManager::LossPending);
    ws::Instantiate(explosionTemplate, Dog()->transform()->position(), ws::Quaternion::identity());
    EXPECT_TRUE(GameManager::LossPending);
    EXPECT_EQ(Dog()->gameObject()->tag(), "Unknown");
}

TEST_F(ProjectileTest, ABoltScoresTheBirdItHitsAndTheExplosionAfterItDoesNotScoreItAgain) {
    Load(3);
    const ws::Vector3 at{0, 6, 20};
    BirdsMoving* bird = PlaceBird(at);
    ws::Ref<ws::GameObject> bolt = Launch(boltTemplate, {0, 6, 2}, at);
    ASSERT_GE(Until([&] { return bolt->GetComponent<arrow>()->stuck; }, 3), 0) << "the bolt missed";
    EXPECT_EQ(bird->gameObject()->tag(), "Unknown");
    EXPECT_EQ(Shots()->totalHits, 1);
    const int points = Shots()->totalhitPoints;
    EXPECT_GE(points, 10);
    EXPECT_EQ(bolt->transform()->parent(), bird->transform()) << "it sticks in the bird";
    // A rocket's blast over the same bird: pushed and damaged, never paid twice.
    ws::Instantiate(explosionTemplate, bird->transform()->position(), ws::Quaternion::identity());
    EXPECT_EQ(Shots()->totalHits, 1);
    EXPECT_EQ(Shots()->totalhitPoints, points);
    EXPECT_EQ(Dog()->counterBird, 1);
}

TEST_F(ProjectileTest, ARocketIntoABirdScoresItOnce) {
    Load(3);
    const ws::Vector3 at{0, 6, 25};
    BirdsMoving* bird = PlaceBird(at);
    ws::Ref<ws::GameObject> r = Launch(rocketTemplate, {0, 6, 2}, at);
    ASSERT_GE(Until([&] { return !r.get(); }, 3), 0);
    EXPECT_EQ(Explosions(), 1u);
    EXPECT_EQ(bird->gameObject()->tag(), "Unknown");
    EXPECT_EQ(Shots()->totalHits, 1);
}

}  // namespace
}  // namespace wstest
