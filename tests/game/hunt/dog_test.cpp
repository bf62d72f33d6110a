// The dog: idle walks, fetches, the dog button, where fetches are reported.
#include "game/hunt/DogMarker.h"
#include "game/level/DogRetrieveBrid.h"
#include "platform/animation.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "tests/game/hunt/hunt_fixture.h"

namespace wstest {
namespace {

// Stands in for the bow's fetched-birds counter while no bow is registered.
class BowCounter : public ws::Component {
public:
    // The counter is published under its name because the test reads it back through the type's
    // field table, not through this class.
    static void Reflect(ws::TypeBuilder<BowCounter>& t) {
        t.field("dogFetchedBirds", &BowCounter::dogFetchedBirds);
    }
    int dogFetchedBirds = 0;
};

// Drives the dog through whole levels. A shot bird raises the dog's bird counter, StartMoving
// sends it out, move2Player turns true for the way back, and startMoving drops once it has
// arrived. The helpers shoot birds and wait out a trip, and the tests read the dog's public state
// in between.
class DogTest : public HuntTest {
protected:
    ws::Vector3 DogAt() const { return Dog()->transform()->position(); }
    ws::Button* DogButton() const {
        return Object("Canvas/DogUnleashed")->GetComponent<ws::Button>();
    }
    ws::Color ButtonColour() const {
        return Object("Canvas/DogUnleashed")->GetComponent<ws::Image>()->color;
    }
    // Shoots a bird at each point; they fall to the ground.
    std::vector<BirdsMoving*> ShootBirds(std::initializer_list<ws::Vector3> at) {
        std::vector<BirdsMoving*> out;
        for (ws::Vector3 p : at) {
            out.push_back(PlaceBird(p));
            ShootAt(p);
        }
        // The birds need time to come down before the dog is sent.
        RunFor(3);
        return out;
    }
    // Runs until the dog is back from its trip; returns its nearest approach to `bird`.
    float Trip(const BirdsMoving* bird, float limit = 40) {
        // Starts far above any real distance. If the dog never set out, the loop does not run and
        // this value comes back, which fails a check on closeness.
        float nearest = 1e9f;
        double end = engine_.clock().unscaledTime + limit;
        while (Dog()->startMoving && engine_.clock().unscaledTime < end) {
            Frames(1);
            // The distance is sampled once a frame, after the step, so the true closest point may
            // fall between two samples. Callers allow a small margin for that.
            nearest =
                std::min(nearest, ws::Vector3::Distance(DogAt(), bird->transform()->position()));
        }
        EXPECT_FALSE(Dog()->startMoving) << "the trip did not end";
        return nearest;
    }
};

TEST_F(DogTest, ThreeShotBirdsNeedThreeFetchesEachToTheLatest) {
    Load(3);
    auto birds = ShootBirds({{8, 6, 18}, {-8, 6, 18}, {0, 6, 30}});
    ASSERT_EQ(Dog()->counterBird, 3);
    for (int trip = 1; trip <= 3; ++trip) {
        SCOPED_TRACE(trip);
        Dog()->StartMoving();
        ASSERT_TRUE(Dog()->startMoving);
        // Measured against the last bird shot on all three trips: the dog goes to the latest bird
        // each time, not to one bird after another.
        float nearest = Trip(birds[2]);
        EXPECT_LE(nearest, DogAI::kAtBird + 0.2f);
        EXPECT_LE(ws::Vector3::Distance(DogAt(), Dog()->player->transform()->position()),
                  DogAI::kAtWaypoint);
        EXPECT_EQ(Dog()->counterDog, trip);
        EXPECT_EQ(ws::Prefs::GetInt("DogsFetchingUpdated"), trip);
        EXPECT_EQ(Shots()->dogFetchedBirds, trip);
        EXPECT_EQ(DogRetrieveBrid::instance->birdsRetrieved, trip);
    }
    Dog()->StartMoving();
    EXPECT_FALSE(Dog()->startMoving) << "every shot bird was fetched";
    // Three trips and one refusal make four lines, so the message is logged even when the dog does
    // not set out.
    EXPECT_EQ(engine_.log().Count("Starting Moving"), 4u);
}

TEST_F(DogTest, FetchCountsOnlyOnArrivalAndTheButtonStaysGreyUntilThen) {
    Load(3);
    ShootBirds({{0, 6, 28}});
    Dog()->StartMoving();
    while (!Dog()->move2Player) Frames(1);
    EXPECT_FALSE(DogButton()->interactable);
    EXPECT_EQ(ButtonColour(), ws::Color(0.5f, 0.5f, 0.5f, 1));
    // The bird appears in the dog's mouth one frame after it turns back, not in the same frame.
    Frames(1);
    EXPECT_TRUE(Dog()->birdMouth->activeSelf()) << "the bird shows on the way back";

    // Half a second into the way back nothing may be counted yet, neither in the dog, the saved
    // value nor the gun's counter.
    for (int i = 0; i < 30; ++i) Frames(1);
    ASSERT_TRUE(Dog()->startMoving);
    EXPECT_EQ(Dog()->counterDog, 0);
    EXPECT_EQ(ws::Prefs::GetInt("DogsFetchingUpdated"), 0);
    EXPECT_EQ(Shots()->dogFetchedBirds, 0);
    EXPECT_FALSE(DogButton()->interactable);

    while (Dog()->startMoving) Frames(1);
    EXPECT_EQ(Dog()->counterDog, 1);
    EXPECT_EQ(ws::Prefs::GetInt("DogsFetchingUpdated"), 1);
    EXPECT_TRUE(DogButton()->interactable);
    EXPECT_EQ(ButtonColour(), ws::Color::white());
    EXPECT_FALSE(Dog()->birdMouth->activeSelf());
}

TEST_F(DogTest, IdleDogWalksBetweenWaypointsAndRestsAtEach) {
    Load(3);
    auto* clips = Dog()->GetComponent<ws::Animation>();
    bool ranToOther = false;
    // Gives the dog at most 3600 frames, one minute, to reach the waypoint at (-4, 0, 4), and
    // stops as soon as it does.
    for (int i = 0; i < 60 * 60 && !ranToOther; ++i) {
        // The clip follows where the dog stood when its frame began.
        ws::Vector3 target =
            Dog()->dogPoints[static_cast<size_t>(Dog()->randomPoints)]->transform()->position();
        bool resting = ws::Vector3::Distance(DogAt(), target) <= DogAI::kAtWaypoint;
        Frames(1);
        EXPECT_TRUE(clips->IsPlaying(resting ? "idle1" : "run")) << "frame " << i;
        ranToOther = ws::Vector3::Distance(DogAt(), {-4, 0, 4}) <= DogAI::kAtWaypoint;
    }
    EXPECT_TRUE(ranToOther);
}

TEST_F(DogTest, FromThe199thBirdOnTheLastSlotHoldsTheLatest) {
    Load(3);
    std::vector<ws::GameObject*> shot;
    for (int i = 0; i < 250; ++i) {
        shot.push_back(engine_.CreateObject("Shot" + std::to_string(i)));
        Dog()->DogMouthObject(shot.back());
        ASSERT_EQ(Dog()->birdHolding.size(), static_cast<size_t>(DogAI::kBirdSlots));
        // The slot is worked out from the counter after the bird was added, so it must be the one
        // just written.
        ASSERT_EQ(Dog()->birdHolding[static_cast<size_t>(DogAI::SlotOf(Dog()->counterBird))].get(),
                  shot.back());
    }
    EXPECT_EQ(Dog()->counterBird, 250);
    // The counter goes up before the bird is stored, so the first bird lands in slot 1 and slot 0
    // stays empty.
    EXPECT_EQ(Dog()->birdHolding[0].get(), nullptr);
    EXPECT_EQ(Dog()->birdHolding[198].get(), shot[197]);
    // Birds 199 to 250 all share slot 199, each replacing the one before, so it ends with the
    // 250th, shot[249]. The 198th bird is the last with a slot to itself.
    EXPECT_EQ(Dog()->birdHolding[199].get(), shot[249]);
}

TEST_F(DogTest, FetchesGoToTheBowOnlyInALevelWithABow) {
    if (!ws::FindType("bow")) ws::RegisterType<BowCounter>("bow");
    DogAI::bowWeapon = true;  // left over from a bow level
    Load(3);
    EXPECT_FALSE(DogAI::bowWeapon) << "a new level starts without the bow";
    ShootBirds({{0, 6, 20}});
    Dog()->StartMoving();
    Trip(Birds().front());
    EXPECT_EQ(Shots()->dogFetchedBirds, 1);

    // This level's bow announces itself: the next fetch goes to its counter.
    ws::Component* bow = Object("Player")->AddComponent(ws::FindType("bow"));
    DogAI::bowWeapon = true;
    ShootBirds({{0, 6, 22}});
    Dog()->StartMoving();
    Trip(Birds().back());
    const ws::FieldInfo* field = ws::FindType("bow")->FindField("dogFetchedBirds");
    // One fetch went to the bow, yet its counter reads 2: it receives the dog's total for the
    // level, including the fetch reported to the gun, and does not count up from its own 0.
    EXPECT_EQ(*static_cast<int*>(field->access(bow)), 2);
    EXPECT_EQ(Shots()->dogFetchedBirds, 1);
    // The flag is static and would carry over into the next test.
    DogAI::bowWeapon = false;
}

TEST_F(DogTest, LevelStartResetsTheSavedFetchCount) {
    // Stored before the load, so a 0 afterwards can only come from the level start.
    ws::Prefs::SetInt("DogsFetchingUpdated", 5);
    Load(3);
    EXPECT_EQ(ws::Prefs::GetInt("DogsFetchingUpdated"), 0);
    Dog()->StartMoving();
    EXPECT_FALSE(Dog()->startMoving) << "nothing to fetch yet";
}

// The dog's marker: none for an idle dog close by; over a far dog; at the edge of the
// screen, with its arrow turned towards the dog, while the dog is out of view on a fetch.
TEST_F(DogTest, TheMarkerShowsAFarDogAndPointsToOneOutOfViewOnAFetch) {
    Load(3);
    Frames(1);
    ws::GameObject* canvas = engine_.CreateObject("MarkerCanvas");
    canvas->AddComponent<ws::RectTransform>();
    canvas->AddComponent<ws::Canvas>();
    ws::GameObject* go = engine_.CreateObject("DogMarker", canvas->transform());
    go->AddComponent<ws::RectTransform>()->sizeDelta = {84, 84};
    auto* group = go->AddComponent<ws::CanvasGroup>();
    auto* marker = go->AddComponent<DogMarker>();
    ws::GameObject* arrow = engine_.CreateObject("Arrow", go->transform());
    arrow->AddComponent<ws::RectTransform>();
    marker->arrow = arrow;

    struct Case {
        const char* name;
        ws::Vector3 dogAt;
        bool fetching;
        bool shown, atEdge;
        ws::Vector2 near;  // where the marker should be, within a few pixels (when shown)
    };
    const float edge = 64;  // the margin, on a 1080-high screen
    // The far case is projected by hand: a drop of 0.4 over a distance of 40, with half the view
    // angle at 30 degrees, gives 0.01 * 540 / 0.577, about 9.4 pixels below the centre. The last
    // case leaves y at 0, which means its height is not checked.
    const Case cases[] = {
        {"idle close by", {4, 0, 4}, false, false, false, {}},
        {"idle close behind", {0, 0, -6}, false, false, false, {}},
        {"far in front", {0, 0, 40}, false, true, false, {960, 540 - 0.4f / 40 * 540 / std::tan(30 * ws::Mathf::Deg2Rad)}},
        {"fetching behind", {0, 0, -8}, true, true, true, {960, edge}},
        {"fetching off to the right", {30, 0, 5}, true, true, true, {1920 - edge, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dog()->transform()->SetPosition(c.dogAt);
        // The fetch is set by hand, as no bird was shot and StartMoving would refuse.
        Dog()->startMoving = c.fetching;
        Dog()->move2Player = false;
        Frames(1);
        Dog()->transform()->SetPosition(c.dogAt);  // the dog's own step moved it a little
        // Called directly so that the marker is placed from the restored position, not from where
        // the dog's step had left it.
        marker->LateUpdate();
        EXPECT_EQ(group->alpha > 0.5f, c.shown);
        // A hidden marker has no expected place or arrow, so those checks are passed over.
        if (!c.shown) continue;
        EXPECT_EQ(arrow->activeSelf(), c.atEdge);
        ws::Vector2 at = go->GetComponent<ws::RectTransform>()->position();
        EXPECT_NEAR(at.x, c.near.x, 4.0f);
        if (c.near.y > 0) {
            EXPECT_NEAR(at.y, c.near.y, 4.0f);
        }
    }
    Dog()->startMoving = false;
}

}  // namespace
}  // namespace wstest
