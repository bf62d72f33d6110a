// A flying bird: a step of its speed each frame towards its waypoint, facing it, and on to
// the exit once it is close. A waypoint that moves, turns with what holds it, changes hands
// or is swapped for another mid-flight is flown to where it is now, from the next frame.
#include <functional>
#include <iterator>

#include "platform/transform.h"
#include "tests/game/hunt/hunt_fixture.h"

namespace wstest {
namespace {

struct Flight {
    ws::GameObject* holder;  // turned, holding the waypoint as the flight points are held
    ws::GameObject* point;
    ws::GameObject* other;  // elsewhere in the sky
    BirdsMoving* bird;
};

struct Detour {
    const char* what;
    // Changes the flight; gives the waypoint the bird should now fly to.
    std::function<ws::GameObject*(Flight&)> apply;
};

const Detour kDetours[] = {
    {"none", [](Flight& f) { return f.point; }},
    {"the waypoint moves",
     [](Flight& f) {
         f.point->transform()->SetLocalPosition({-12, 3, 0});
         return f.point;
     }},
    {"what holds it turns",
     [](Flight& f) {
         f.holder->transform()->SetRotation(ws::Quaternion::Euler(0, 160, 0));
         return f.point;
     }},
    {"it changes hands",
     [](Flight& f) {
         f.point->transform()->SetParent(f.other->transform(), false);
         return f.point;
     }},
    {"the bird is sent elsewhere",
     [](Flight& f) {
         f.bird->point1 = f.other;
         return f.other;
     }},
};

class FlightTest : public HuntTest, public ::testing::WithParamInterface<int> {};

TEST_P(FlightTest, TheBirdFliesToWhereItsWaypointIsNow) {
    const Detour& detour = kDetours[GetParam()];
    SCOPED_TRACE(detour.what);
    Load(3);
    Flight f;
    f.holder = engine_.CreateObject("Holder");
    f.holder->transform()->SetPositionAndRotation({0, 12, 40}, ws::Quaternion::Euler(0, 25, 0));
    f.point = engine_.CreateObject("Waypoint", f.holder->transform());
    f.point->transform()->SetLocalPosition({6, 0, 0});
    f.other = engine_.CreateObject("Other");
    f.other->transform()->SetPosition({-15, 14, 35});
    ws::GameObject* exit = engine_.CreateObject("Exit");
    exit->transform()->SetPosition({0, 30, 300});
    f.bird = PlaceBird({0, 10, 10});
    f.bird->AssignPoints(f.point, exit);
    ASSERT_EQ(f.bird->counter, BirdsMoving::kToMiddle);
    Frames(20);

    ws::GameObject* waypoint = detour.apply(f);
    ws::Transform* self = f.bird->transform();
    const float step = static_cast<float>(f.bird->speedBird) / 60.0f;
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        const ws::Vector3 before = self->position();
        Frames(1);
        const ws::Vector3 goal = waypoint->transform()->position();
        const ws::Vector3 now = self->position();
        // Faces the goal exactly as a look at it from where it now is would turn it.
        EXPECT_EQ(self->rotation(), ws::Quaternion::LookRotation(goal - now).normalized());
        EXPECT_GT(ws::Vector3::Dot((now - before).normalized(), (goal - before).normalized()),
                  0.9999f);
        EXPECT_NEAR(ws::Vector3::Distance(before, now), step, step * 0.05f);
    }
    int frames = 0;
    while (f.bird->counter == BirdsMoving::kToMiddle && frames < 60 * 40) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(f.bird->counter, BirdsMoving::kToExit);
    EXPECT_LT(ws::Vector3::Distance(self->position(), waypoint->transform()->position()), 2.0f);
    Frames(1);
    const ws::Vector3 toExit = (exit->transform()->position() - self->position()).normalized();
    EXPECT_GT(ws::Vector3::Dot(self->forward(), toExit), 0.9999f) << "on to the exit";
}

INSTANTIATE_TEST_SUITE_P(Detours, FlightTest,
                         ::testing::Range(0, static_cast<int>(std::size(kDetours))));

}  // namespace
}  // namespace wstest
