// The bow: the draw before the first arrow, the nocked arrow, the flying arrow that sticks,
// its own scoring of birds, red birds and the dog, the fetches it is told of, and the reload
// after the twentieth arrow.
#include <ostream>

#include "game/hunt/DogAI.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/TotalBirdHits.h"
#include "game/level/TotalCoins.h"
#include "game/weapons/arrow.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "tests/game/weapons/launcher_fixture.h"

namespace wstest {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class BowTest : public LauncherTest {
protected:
    // Loads the level with the bow and runs until it has drawn (it may shoot from then on).
    bow* ReadyBow() {
        Load(3);
        bow* b = AddBow();
        Frames(1);
        while (!b->canfire && engine_.clock().unscaledTime < 5) Frames(1);
        EXPECT_TRUE(b->canfire) << "the bow never drew";
        return b;
    }
    // Looses one arrow at a point: fire held for one frame.
    void LooseAt(bow* b, ws::Vector3 target) {
        LookAt(target);
        const int before = b->currentammo;
        input_->HoldButton("Fire1", kNext, kDt * 0.5);
        Frames(1);
        EXPECT_EQ(b->currentammo, before - 1) << "the arrow did not go";
        // Let the loosing play out, so that the next arrow can go.
        Frames(static_cast<int>(kFireClip / 1.1f / kDt) + 2);
    }
    static constexpr double kNext = ws::ScriptedInput::kNext;
};

TEST_F(BowTest, TheBowDrawsBeforeTheFirstArrowAndNocksOneWhileReady) {
    Load(3);
    bow* b = AddBow();
    input_->HoldButton("Fire1");
    const double start = engine_.clock().unscaledTime;
    double firstShot = -1;
    bool nockedBeforeShot = false;
    for (int frame = 0; frame < 120 && firstShot < 0; ++frame) {
        Frames(1);
        if (b->currentammo < 20) firstShot = engine_.clock().unscaledTime - start;
        else nockedBeforeShot = b->arrow->activeSelf();
    }
    ASSERT_GE(firstShot, 0) << "no arrow went within two seconds";
    // Readied on the first frame, then the whole drawing clip before the string is let go.
    EXPECT_NEAR(firstShot, kAimClip, 3 * kDt);
    EXPECT_TRUE(nockedBeforeShot);
    EXPECT_FALSE(b->arrow->activeSelf()) << "the shot takes the nocked arrow";
    EXPECT_TRUE(DogAI::bowWeapon) << "the dog reports to the bow";
    EXPECT_EQ(ws::FindObjectsOfType<arrow>(false).size(), 1u) << "one flying arrow per shot";
    // Once the loosing has played out, the next arrow sits on the string.
    input_->ReleaseButton("Fire1");
    Frames(static_cast<int>(kFireClip / 1.1f / kDt) + 2);
    EXPECT_TRUE(b->arrow->activeSelf());
}

struct BirdCase {
    const char* name;
    int randomColor;
    bool normal;  // counted, paid for and handed to the dog
};
void PrintTo(const BirdCase& c, std::ostream* os) { *os << c.name; }

class BowBirdTest : public BowTest, public ::testing::WithParamInterface<BirdCase> {};

TEST_P(BowBirdTest, AnArrowScoresIntoTheBowsOwnCounters) {
    const BirdCase c = GetParam();
    bow* b = ReadyBow();
    const ws::Vector3 at{0, 6, 20};
    BirdsMoving* bird = PlaceBird(at, c.randomColor);
    LooseAt(b, at);
    EXPECT_EQ(bird->gameObject()->tag(), "Unknown");
    EXPECT_EQ(b->totalHits, c.normal ? 1 : 0);
    if (c.normal) {
        EXPECT_GE(b->totalhitPoints, 10);
        EXPECT_LE(b->totalhitPoints, 49);
        EXPECT_EQ(FloatingText(), "+" + std::to_string(b->totalhitPoints) + "\nFine archery!");
    } else {
        EXPECT_LE(b->totalhitPoints, -10);
        EXPECT_GE(b->totalhitPoints, -49);
        EXPECT_EQ(FloatingText(), "-" + std::to_string(-b->totalhitPoints) +
                                      "\nDon't Hit the Red Bird :(");
    }
    EXPECT_EQ(Dog()->counterBird, c.normal ? 1 : 0);
    // The level result hears the bow, not the firearms' resolution, which saw nothing.
    EXPECT_EQ(GamePlayController::instance->birdHunted, b->totalHits);
    EXPECT_EQ(GamePlayController::instance->pointsScored, b->totalhitPoints);
    EXPECT_EQ(Shots()->totalHits, 0);
    EXPECT_EQ(Shots()->totalhitPoints, 0);
    // The text's flag falls a second later; a second arrow into the falling bird scores nothing.
    RunFor(1.1f);
    EXPECT_FALSE(Animating());
    const int points = b->totalhitPoints;
    LooseAt(b, bird->transform()->position());
    EXPECT_EQ(b->totalhitPoints, points);
}

INSTANTIATE_TEST_SUITE_P(Birds, BowBirdTest,
                         ::testing::Values(BirdCase{"Normal", 0, true}, BirdCase{"SeventyIsNormal", 70, true},
                                           BirdCase{"Red", 71, false}));

TEST_F(BowTest, ThreeArrowsInTheDogEndTheLevelAtTheFirst) {
    bow* b = ReadyBow();
    const ws::Vector3 dog = Dog()->transform()->position() + ws::Vector3{0, 0.4f, 0};
    for (int i = 0; i < 3; ++i) LooseAt(b, dog);
    EXPECT_EQ(Dog()->gameObject()->tag(), "Dog") << "the bow leaves the dog's tag";
    EXPECT_TRUE(GameManager::LossPending);
    RunFor(DogAI::kGameOverDelay);
    EXPECT_TRUE(GameManager::GameOver);
    EXPECT_EQ(b->totalHits, 0);
}

TEST_F(BowTest, TheFlyingArrowDropsAndSticksInWhatItMeets) {
    bow* b = ReadyBow();
    ws::GameObject* wall = PlaceBox("Wall", "wood", {0, 1.7f, 30});
    LooseAt(b, {0, 1.7f, 30});
    auto arrows = ws::FindObjectsOfType<arrow>(false);
    ASSERT_EQ(arrows.size(), 1u);
    arrow* flying = arrows.front();
    RunFor(2);
    ASSERT_TRUE(flying->stuck) << "the arrow never landed";
    EXPECT_EQ(flying->transform()->parent(), wall->transform());
    EXPECT_EQ(flying->GetComponent<ws::Rigidbody>(), nullptr) << "a stuck arrow has no body";
    EXPECT_LT(flying->transform()->position().y, 1.7f) << "it fell on its way";
    EXPECT_EQ(wall->GetComponent<HitLog>()->damage, std::vector<float>{50});
}

TEST_F(BowTest, TheDogsFetchIsReportedToTheBow) {
    bow* b = ReadyBow();
    const ws::Vector3 at{0, 6, 20};
    PlaceBird(at);
    LooseAt(b, at);
    RunFor(3);
    Dog()->StartMoving();
    ASSERT_TRUE(Dog()->startMoving);
    for (int i = 0; i < 60 * 40 && Dog()->startMoving; ++i) Frames(1);
    EXPECT_EQ(Dog()->counterDog, 1);
    EXPECT_EQ(b->dogFetchedBirds, 1);
    EXPECT_EQ(Shots()->dogFetchedBirds, 0);
    EXPECT_EQ(GamePlayController::instance->birdsFetched, 1);
}

// Gun, then bow, then the gun again: the level result, the stars and the play screen hold
// everything hunted in the level, and each weapon still keeps its own score.
TEST_F(BowTest, TheLevelHoldsWhatEveryWeaponHunted) {
    Load(3);
    Frames(1);
    GamePlayController* level = GamePlayController::instance.get();
    // The dog's next fetch, run to its end: it is counted on arrival at the player.
    auto fetchOne = [&] {
        Dog()->StartMoving();
        ASSERT_TRUE(Dog()->startMoving);
        for (int i = 0; i < 60 * 40 && Dog()->startMoving; ++i) Frames(1);
        ASSERT_FALSE(Dog()->startMoving) << "the dog never came back";
    };
    auto expectLevel = [&](int hunted, int points, int fetched, const char* when) {
        Frames(1);
        EXPECT_EQ(level->birdHunted, hunted) << when;
        EXPECT_EQ(level->pointsScored, points) << when;
        EXPECT_EQ(level->birdsFetched, fetched) << when;
        EXPECT_EQ(TotalBirdHits::instance->totalHitBirds, hunted) << when;
        EXPECT_EQ(TotalCoins::instance->coins, points) << when;
    };

    // The gun alone: the level's figures are the gun's.
    PlaceBird({-4, 6, 20});
    ShootAt({-4, 6, 20});
    PlaceBird({0, 6, 22}, 80);  // red: costs points, counts nothing
    ShootAt({0, 6, 22});
    ASSERT_EQ(Shots()->totalHits, 1);
    fetchOne();
    expectLevel(1, Shots()->totalhitPoints, 1, "gun only");
    const int gunPoints = Shots()->totalhitPoints;

    // Switch to the bow and hunt with it.
    bow* b = AddBow();
    Frames(1);
    for (int i = 0; i < 60 * 5 && !b->canfire; ++i) Frames(1);
    ASSERT_TRUE(b->canfire);
    PlaceBird({4, 6, 20});
    LooseAt(b, {4, 6, 20});
    RunFor(2);
    ASSERT_EQ(b->totalHits, 1);
    fetchOne();
    EXPECT_EQ(b->dogFetchedBirds, 2) << "the dog reports its count for the level to the bow";
    EXPECT_EQ(Shots()->totalHits, 1) << "the gun keeps its own score";
    expectLevel(2, gunPoints + b->totalhitPoints, 2, "gun then bow");

    // And back to the gun: nothing of the bow's is lost.
    b->gameObject()->SetActive(false);
    PlaceBird({-2, 6, 24});
    ShootAt({-2, 6, 24});
    ASSERT_EQ(Shots()->totalHits, 2);
    expectLevel(3, Shots()->totalhitPoints + b->totalhitPoints, 2, "back to the gun");

    // The stars count the whole level.
    level->huntedBirds = 3;
    level->totalPoints = level->pointsScored;
    level->fetchedBirds = 2;
    level->LevelClear();
    EXPECT_EQ(level->totalStars, 3);
}

TEST_F(BowTest, TheTwentiethArrowStartsTheReloadAndTheBowDrawsAgainAfterIt) {
    bow* b = ReadyBow();
    LookAt({0, 30, 30});
    input_->HoldButton("Fire1");
    double reloadStart = -1;
    while (reloadStart < 0 && engine_.clock().unscaledTime < 30) {
        Frames(1);
        if (b->isreloading) reloadStart = engine_.clock().unscaledTime;
    }
    ASSERT_GE(reloadStart, 0);
    EXPECT_EQ(b->currentammo, 0);
    input_->ReleaseButton("Fire1");
    RunFor(kReloadClip * 0.6f + 2 * kDt);
    EXPECT_EQ(b->currentammo, 20);
    EXPECT_EQ(b->ammo, 180);
    EXPECT_TRUE(b->arrow->activeSelf());
    EXPECT_FALSE(b->canfire) << "still reloading";
    RunFor(kReloadClip * 0.4f + kAimClip + 3 * kDt);
    EXPECT_FALSE(b->isreloading);
    EXPECT_TRUE(b->canfire) << "drawn again after the reload";
}

TEST_F(BowTest, WithoutClipsOrTemplateTheBowStillShootsAndSaysSoOnce) {
    int noProjectile = 0, noAimClip = 0;
    engine_.log().AddListener([&](std::string_view, std::string_view line) {
        noProjectile += line.find("no projectile") != std::string_view::npos;
        noAimClip += line.find("no aimAnim") != std::string_view::npos;
    });
    Load(3);
    bow* b = AddBow();
    b->aimAnim = nullptr;
    b->projectile = nullptr;
    input_->HoldButton("Fire1");
    RunFor(1);
    EXPECT_LT(b->currentammo, 20) << "a missing clip only skips its step";
    EXPECT_TRUE(ws::FindObjectsOfType<arrow>(false).empty());
    EXPECT_EQ(noProjectile, 1);
    EXPECT_EQ(noAimClip, 1);
}

}  // namespace
}  // namespace wstest
