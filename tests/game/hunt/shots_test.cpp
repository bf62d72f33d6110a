// The shot resolution: what a bullet hits and what each hit is worth.
#include <cstdlib>
#include <ostream>
#include <string>

#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/TotalBirdHits.h"
#include "game/level/TotalCoins.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "tests/game/hunt/hunt_fixture.h"

namespace wstest {
namespace {

// Fires at birds, the dog and tagged boxes, then checks what each hit changes: coins, counters,
// the bird given to the dog, floating text, impact effects and the end of the level. The tests
// load level 3, place a target, shoot and read the state back through the fixture. Frames are
// stepped only where a result needs time, such as a push, an animation or a delayed end. Rewards
// are random, so expectations are built from randomCoins, read after the shot. kBirdAt is the
// shared target, above the camera's rest height of 1.7.
constexpr ws::Vector3 kBirdAt{0, 8, 25};

// The strict size check demands something before the praise: "+25\nNice Shot!" passes, while "Nice
// Shot!" alone does not.
bool EndsWithPraise(const std::string& text) {
    for (const char* line : {"Nice Shot!", "Great Shot!", "Bullseye!"})
        if (text.size() > std::string(line).size() &&
            text.compare(text.size() - std::string(line).size(), std::string::npos, line) == 0)
            return true;
    return false;
}

int ImpactCopies() {
    int n = 0;
    ws::ForEachObject([&](ws::GameObject* go) {
        // rfind with position 0 matches only at the start of the name. Requiring "(Clone)" as well
        // counts spawned copies and leaves out an object that merely bears the effect's name.
        if (go->name().rfind("fx_", 0) == 0 && go->name().find("(Clone)") != std::string::npos) ++n;
    });
    return n;
}

TEST_F(HuntTest, NormalBirdHitPaysKillsShakesAndGoesToTheDog) {
    Load(3);
    // A starting balance other than zero shows that the reward is added to the stored coins and
    // does not replace them.
    ws::Prefs::SetInt("TotalCoins", 100);
    BirdsMoving* bird = PlaceBird(kBirdAt);
    ShootAt(kBirdAt);

    int reward = Shots()->randomCoins;
    EXPECT_GE(reward, 10);
    EXPECT_LE(reward, 49);
    EXPECT_EQ(Shots()->totalhitPoints, reward);
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), 100 + reward);
    EXPECT_EQ(TotalCoins::instance->coins, reward);
    EXPECT_EQ(Shots()->totalHits, 1);
    EXPECT_EQ(TotalBirdHits::instance->totalHitBirds, 1);
    EXPECT_TRUE(bird->die);
    EXPECT_EQ(bird->gameObject()->tag(), "Unknown");
    EXPECT_EQ(bird->GetComponent<HitLog>()->damage, std::vector<float>{50});
    EXPECT_EQ(Dog()->counterBird, 1);
    // The first bird is stored at index 1, the value the counter has after the hit, not at index
    // 0.
    EXPECT_EQ(Dog()->birdHolding[1].get(), bird->gameObject());
    EXPECT_EQ(ImpactCopies(), 0) << "a bird hit leaves no impact effect";

    std::string text = FloatingText();
    EXPECT_EQ(text.rfind("+" + std::to_string(reward) + "\n", 0), 0u) << text;
    EXPECT_TRUE(EndsWithPraise(text)) << text;
    EXPECT_TRUE(Animating());
    ws::Transform* camera = Object("Player/Main Camera")->transform();
    EXPECT_GT(ws::Vector3::Distance(camera->localPosition(), {0, 1.7f, 0}), 1e-4f);

    // At 0.9 s the camera has settled but the text still animates; at 1.1 s the text has finished
    // too. The two checks bracket the animation's length.
    RunFor(0.9f);
    EXPECT_TRUE(Animating());
    EXPECT_LT(ws::Vector3::Distance(camera->localPosition(), {0, 1.7f, 0}), 1e-5f);
    RunFor(0.2f);
    EXPECT_FALSE(Animating());
}

TEST_F(HuntTest, ShotOfSeveralBulletsScoresTheBirdOnce) {
    Load(3);
    ws::Prefs::SetInt("TotalCoins", 100);
    BirdsMoving* bird = PlaceBird(kBirdAt);
    // Four bullets strike the same bird in one shot. Damage and the log line come once per bullet,
    // while the coins, the hit count and the dog's bird come once per bird.
    Shots()->projectilecount = 4;
    ShootAt(kBirdAt);
    EXPECT_EQ(bird->GetComponent<HitLog>()->damage.size(), 4u) << "every bullet still damages";
    EXPECT_EQ(Shots()->totalHits, 1);
    EXPECT_EQ(Dog()->counterBird, 1);
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), 100 + Shots()->randomCoins);
    EXPECT_EQ(Shots()->totalhitPoints, Shots()->randomCoins);
    EXPECT_EQ(engine_.log().Count("How are you"), 4u);
}

// One colour draw and whether it makes a red bird. Draws above 70 are red, so the values 70 and 71
// used below sit on either side of the limit.
struct ColourCase {
    int randomColor;
    bool red;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << "colour draw " << c.randomColor; }

class BirdColourTest : public HuntTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(BirdColourTest, RedBirdCostsCoinsAndCanLeaveANegativeBalance) {
    Load(3);
    // The balance of 5 is smaller than the least loss of 10, so any red hit must take it below
    // zero: a change of -10 leaves -5.
    ws::Prefs::SetInt("TotalCoins", 5);
    BirdsMoving* bird = PlaceBird(kBirdAt, GetParam().randomColor);
    ShootAt(kBirdAt);
    int change = Shots()->randomCoins;
    EXPECT_TRUE(bird->die);
    EXPECT_EQ(bird->gameObject()->tag(), "Unknown");
    EXPECT_EQ(Shots()->totalhitPoints, change);
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), 5 + change);
    if (GetParam().red) {
        EXPECT_LE(change, -10);
        EXPECT_GE(change, -49);
        EXPECT_LT(ws::Prefs::GetInt("TotalCoins"), 0) << "no floor on the stored balance";
        // The change is negated before printing so that the sign appears once: -23 gives "-23",
        // not "--23".
        EXPECT_EQ(FloatingText(), "-" + std::to_string(-change) + "\nDon't Hit the Red Bird :(");
        EXPECT_FALSE(Animating());
        EXPECT_EQ(Shots()->totalHits, 0);
        EXPECT_EQ(Dog()->counterBird, 0) << "the red bird is not fetched";
    } else {
        EXPECT_GE(change, 10);
        EXPECT_TRUE(Animating());
        EXPECT_EQ(Shots()->totalHits, 1);
        EXPECT_EQ(Dog()->counterBird, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, BirdColourTest,
                         ::testing::Values(ColourCase{0, false}, ColourCase{70, false},
                                           ColourCase{71, true}, ColourCase{99, true}));

TEST_F(HuntTest, PointsFallBelowZeroWithRedBirds) {
    Load(3);
    for (int i = 0; i < 3; ++i) {
        // The birds stand at x = 0, 3 and 6, giving each shot its own target. Each red bird costs
        // at least 10, hence the bound of -30.
        ws::Vector3 at{static_cast<float>(i * 3), 8, 25};
        PlaceBird(at, 90);
        ShootAt(at);
    }
    EXPECT_LE(Shots()->totalhitPoints, -30);
    EXPECT_EQ(TotalCoins::instance->coins, Shots()->totalhitPoints);
}

TEST_F(HuntTest, ShotDogEndsTheLevelTwoScaledSecondsLaterOnce) {
    Load(3);
    Frames(1);
    // The position is worked out again at each call, so the second shot aims at where the dog is
    // by then. The 0.4 lifts the aim above the dog's origin.
    auto dogAt = [this] {
        return Object("Dog")->transform()->position() + ws::Vector3{0, 0.4f, 0};
    };
    ws::Time::SetTimeScale(0.5f);
    ShootAt(dogAt());
    EXPECT_EQ(Object("Dog")->tag(), "Unknown");
    RunFor(1.0f);
    ShootAt(dogAt());  // finds the tag "Unknown": no second end
    RunFor(2.8f);      // 1.9 scaled seconds since the first shot
    EXPECT_FALSE(GameManager::GameOver);
    // This brings the total to 2.1 scaled seconds since the first shot. A delay restarted by the
    // second shot, fired at 0.5, would run until 2.5 and fail the next check.
    RunFor(0.4f);
    EXPECT_TRUE(GameManager::GameOver);
    EXPECT_EQ(Object("Canvas/GameOver/DogText")->GetComponent<ws::Text>()->text,
              "You Can't Shoot Your Dog :(");
    EXPECT_FALSE(Object("Canvas/GameOver/GameOverDialogue")->activeSelf());
    EXPECT_EQ(ImpactCopies(), 0);

    // Clearing the flag by hand makes a second ending visible. The 6 s that follow are 3 scaled
    // seconds, enough for an ending started by the second shot to arrive.
    GameManager::GameOver = false;
    RunFor(6);
    EXPECT_FALSE(GameManager::GameOver) << "the level ends once";
}

// A surface tag with the effect it should spawn, and whether that effect becomes a child of the
// box that was hit or stays without a parent.
struct SurfaceCase {
    const char* tag;
    const char* effect;  // null: none
    bool attached;
};
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << "tag " << c.tag; }

class SurfaceTest : public HuntTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceTest, SurfaceGetsTheEffectOfItsTag) {
    const SurfaceCase& c = GetParam();
    Load(3);
    // The box is centred at z = 16 and its near face lies at z = 15. It stands at camera height,
    // so the shot meets that face head on and the expected normal is (0, 0, -1).
    ws::GameObject* box = PlaceBox("Box", c.tag, {0, 1.7f, 16});
    Frames(1);
    ShootAt({0, 1.7f, 16});
    if (!c.effect) {
        EXPECT_EQ(ImpactCopies(), 0);
        return;
    }
    ASSERT_EQ(ImpactCopies(), 1);
    std::string name = std::string("fx_") + c.effect + "(Clone)";
    ws::GameObject* fx = ws::GameObject::Find(name);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->parent(), c.attached ? box->transform() : nullptr);
    // On the near face, its up axis along the face's normal.
    EXPECT_LT(ws::Vector3::Distance(fx->transform()->position(), {0, 1.7f, 15}), 1e-3f);
    EXPECT_LT(ws::Vector3::Distance(fx->transform()->up(), {0, 0, -1}), 1e-3f);
    const auto& hitvectors = box->GetComponent<HitLog>()->hitvectors;
    // Only "flesh" is also sent the hit vector; the damage value arrives for every tag that gets
    // this far.
    EXPECT_EQ(hitvectors.size(), std::string(c.tag) == "flesh" ? 1u : 0u);
    EXPECT_EQ(box->GetComponent<HitLog>()->damage, std::vector<float>{50});
}

INSTANTIATE_TEST_SUITE_P(
    Tags, SurfaceTest,
    ::testing::Values(
        SurfaceCase{"Untagged", "impactnormal", true},
        SurfaceCase{"concrete", "impactconcrete", true},
        SurfaceCase{"nodecal", "impactnodecal", true}, SurfaceCase{"metal", "impactmetal", true},
        SurfaceCase{"wood", "impactwood", true}, SurfaceCase{"water", "impactwater", true},
        SurfaceCase{"glass", "impactglass", true}, SurfaceCase{"snow", "impactsnow", true},
        SurfaceCase{"flesh", "impactblood", false}, SurfaceCase{"Unknown", nullptr, false},
        SurfaceCase{"leaves", nullptr, false},
        // Tagged without a bird component: the scoring ends the bullet.
        SurfaceCase{"Bird", nullptr, false}));

TEST_F(HuntTest, ShotHitsOnlyTheLayersOfTheMaskAndPushesWhatItHits) {
    Load(3);
    BirdsMoving* bird = PlaceBird(kBirdAt);
    bird->gameObject()->set_layer(8);
    // The mask holds one bit per layer. This value allows every layer except 8, the bird's own,
    // and the later one allows layer 8 alone.
    Shots()->mask.value = ~(1u << 8);
    ShootAt(kBirdAt);
    EXPECT_FALSE(bird->die);
    EXPECT_EQ(Shots()->totalHits, 0);

    Shots()->mask.value = 1u << 8;
    ShootAt(kBirdAt);
    EXPECT_TRUE(bird->die);
    // The push shows in the velocity only once physics has stepped, so frames must run before it
    // is read. The dot product takes the part of it along the line from camera to bird.
    Frames(2);
    ws::Vector3 push = bird->GetComponent<ws::Rigidbody>()->velocity();
    EXPECT_GT(ws::Vector3::Dot(push, (kBirdAt - ws::Vector3{0, 1.7f, 0}).normalized()), 1.0f);
}

TEST_F(HuntTest, ShotWithoutFirePositionDoesNothing) {
    Load(3);
    BirdsMoving* bird = PlaceBird(kBirdAt);
    // The fire position is aimed at the bird before being switched off, so a poor aim cannot be
    // the reason that nothing is hit.
    Object("Player/Main Camera/FirePosition")->transform()->LookAt(kBirdAt);
    Object("Player/Main Camera/FirePosition")->SetActive(false);
    Shots()->fire();
    EXPECT_FALSE(bird->die);
    EXPECT_TRUE(bird->GetComponent<HitLog>()->damage.empty());
}

TEST_F(HuntTest, MissingFloatingTextKeepsTheKillAndCoinsButEndsTheScoring) {
    Load(3);
    Object("Canvas/AnimatedText")->SetActive(false);
    BirdsMoving* bird = PlaceBird(kBirdAt);
    ShootAt(kBirdAt);
    EXPECT_TRUE(bird->die);
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), Shots()->randomCoins);
    // The kill and the coins come before the floating text is needed, the hit count and the change
    // of tag after it. Without the text object the scoring stops between the two, and the bird
    // keeps its tag.
    EXPECT_EQ(Shots()->totalHits, 0);
    EXPECT_EQ(bird->gameObject()->tag(), "Bird");
}

TEST_F(HuntTest, MeleeStrikeDamagesButScoresNothing) {
    Load(3);
    BirdsMoving* bird = PlaceBird({0, 1.7f, 3});
    ws::Transform* camera = Object("Player/Main Camera")->transform();
    camera->LookAt(ws::Vector3{0, 1.7f, 3});
    Shots()->fireMelee();
    EXPECT_FALSE(bird->die);
    EXPECT_EQ(Shots()->totalHits, 0);
    EXPECT_EQ(bird->GetComponent<HitLog>()->damage, std::vector<float>{50});
    // A bird is no flesh: the melee effect, attached.
    ws::GameObject* fx = ws::GameObject::Find("fx_impactmelee(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->parent(), bird->transform());
}

TEST_F(HuntTest, AimMarkerTurnsRedOverBirdsWhiteOverAnythingElseAndKeepsItOverSky) {
    Load(3);
    PlaceBird(kBirdAt);
    PlaceBox("Rock", "concrete", {-20, 1.7f, 20});
    ws::Transform* camera = Object("Player/Main Camera")->transform();
    auto* marker = Object("Canvas/AIM")->GetComponent<ws::Image>();
    // Blue is neither of the colours the marker takes over a target, so the first look at the sky
    // shows that it is left alone. Later sky steps check that red and white are kept in turn.
    marker->color = ws::Color(0, 0, 1, 1);
    struct Step {
        ws::Vector3 lookAt;
        ws::Color expected;
    };
    const Step steps[] = {
        {{0, 50, 1}, ws::Color(0, 0, 1, 1)},  // sky: unchanged
        {kBirdAt, ws::Color::red()},           {{0, 50, 1}, ws::Color::red()},
        {{-20, 1.7f, 20}, ws::Color::white()}, {{0, 50, 1}, ws::Color::white()},
    };
    for (const Step& s : steps) {
        camera->LookAt(s.lookAt);
        Frames(1);
        EXPECT_EQ(marker->color, s.expected);
    }
}

TEST_F(HuntTest, CountersReachTheLevelResultEveryFrame) {
    Load(3);
    PlaceBird(kBirdAt);
    ShootAt(kBirdAt);
    // The 4 differs from the single bird hunted, so a mix-up of the two counters would show.
    Shots()->UpdateBirds(4);
    Frames(1);
    auto* rating = GamePlayController::instance.get();
    EXPECT_EQ(rating->birdHunted, 1);
    EXPECT_EQ(rating->pointsScored, Shots()->randomCoins);
    EXPECT_EQ(rating->birdsFetched, 4);
}

}  // namespace
}  // namespace wstest
