/*
 * Runs coroutines and timed calls on one component and steps the engine a set number of frames
 * between checks. Each coroutine appends a string as it gets past a wait, so the list shows both
 * the order of the steps and how far each has come, while a counter records the timed calls.
 * Frames last 1/60 s, and the frame counts in the tests are chosen around the moments when waits
 * fall due.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "fixture.h"
#include "platform/routine.h"

using namespace ws;
using wstest::EngineTest;

namespace {

class Waiter : public Component {
public:
    static void Reflect(TypeBuilder<Waiter>& t) {
        t.operation("Tick", &Waiter::Tick).operation("Later", &Waiter::Later);
    }
    std::vector<std::string> steps;
    int ticks = 0;
    void Tick() { ++ticks; }

    // A coroutine of the component, not the fixture's Frames(n), which the tests call to step the
    // engine.
    Routine Frames() {
        steps.push_back("first");
        co_await NextFrame{};
        steps.push_back("second");
    }
    Routine Scaled(float s) {
        co_await WaitForSeconds{s};
        steps.push_back("scaled");
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        steps.push_back("real");
    }
    // Two waits, so there is a frame in which the child has resumed but not ended, and the parent
    // must still be held.
    Routine Child() {
        steps.push_back("child-start");
        co_await NextFrame{};
        co_await NextFrame{};
        steps.push_back("child-end");
    }
    Routine Parent() {
        co_await Child();
        steps.push_back("parent-after");
    }
    Routine Later() {
        co_await NextFrame{};
        steps.push_back("later");
    }
};

}  // namespace

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterType<Waiter>("Waiter");
        w = Make("W")->AddComponent<Waiter>();
    }
    Waiter* w = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndTheNextOneFrameLater) {
    w->StartRoutine(w->Frames());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"first"}));
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"first", "second"}));
}

struct ClockCase {
    const char* name;
    float timeScale;
    bool realtime;
    bool goesOn;  // whether a 1-second wait is over after 61 frames of 1/60 s
};
// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class RoutineClockTest : public RoutineTest, public ::testing::WithParamInterface<ClockCase> {};

// 59 frames make about 0.983 s and 61 about 1.017 s, so a 1 s wait is checked a frame clear of its
// end on both sides and rounding cannot decide it. At the frozen scale the scaled clock gains only
// about 0.00001 s in that time.
TEST_P(RoutineClockTest, WaitsFollowTheirClock) {
    const ClockCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    w->StartRoutine(c.realtime ? w->Real(1.0f) : w->Scaled(1.0f));
    if (!c.realtime) w->Invoke(&Waiter::Tick, 1.0f);
    Frames(59);
    EXPECT_TRUE(w->steps.empty());
    EXPECT_EQ(w->ticks, 0);
    Frames(2);
    EXPECT_EQ(w->steps.size(), c.goesOn ? 1u : 0u);
    if (!c.realtime) {
        EXPECT_EQ(w->ticks, c.goesOn ? 1 : 0) << "timed calls use the scaled clock";
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineClockTest,
                         ::testing::Values(ClockCase{"ScaledAtFullSpeed", 1.0f, false, true},
                                           ClockCase{"ScaledWhileFrozen", 0.00001f, false, false},
                                           ClockCase{"RealAtFullSpeed", 1.0f, true, true},
                                           ClockCase{"RealWhileFrozen", 0.00001f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The child starts inside StartRoutine. Its second wait holds it through the first frame; in the
// second frame it ends and the parent goes on at once, so both strings arrive together.
TEST_F(RoutineTest, ARoutineCanWaitForAnother) {
    w->StartRoutine(w->Parent());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"child-start"}));
    Frames(1);
    EXPECT_EQ(w->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"child-start", "child-end", "parent-after"}));
}

// The first step ran before the object was switched off. 40 frames are about 0.67 s, past both the
// coroutine's next frame and the 0.5 s call.
TEST_F(RoutineTest, RoutinesStopWithTheirObjectButTimedCallsGoOn) {
    w->StartRoutine(w->Frames());
    w->Invoke(&Waiter::Tick, 0.5f);
    w->gameObject()->SetActive(false);
    Frames(40);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"first"}));
    EXPECT_EQ(w->ticks, 1) << "timed calls fire on inactive objects";
}

TEST_F(RoutineTest, StopRoutineAndDestroyEndThem) {
    RoutineHandle h = w->StartRoutine(w->Frames());
    w->StopRoutine(h);
    Frames(2);
    EXPECT_EQ(w->steps.size(), 1u);

    w->StartRoutine(w->Scaled(0.1f));
    w->Invoke(&Waiter::Tick, 0.1f);
    EXPECT_TRUE(w->IsInvoking(&Waiter::Tick));
    // From here on the test asks only the engine, never w, because the component goes away in the
    // frames that follow.
    Destroy(w);
    Frames(30);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, TimedCallsByNameRepeatAndCancel) {
    w->Invoke("Tick", 0.25f);
    w->InvokeRepeating(&Waiter::Tick, 0.5f, 0.5f);
    Frames(16);
    EXPECT_EQ(w->ticks, 1);
    Frames(60);  // repeating at 0.5, 1.0 and after 1.25 s of play
    EXPECT_EQ(w->ticks, 3);
    // By now 76 frames, about 1.27 s, have run. The next 120 would bring four more calls, at 1.5,
    // 2.0, 2.5 and 3.0 s, if the repeat were still pending.
    w->CancelInvoke(&Waiter::Tick);
    Frames(120);
    EXPECT_EQ(w->ticks, 3);
    EXPECT_FALSE(w->IsInvoking());
}

TEST_F(RoutineTest, AnOperationReturningARoutineStartsItWhenCalledByName) {
    const OperationInfo* op = w->type()->FindOperation("Later");
    ASSERT_NE(op, nullptr);
    // The test gets no handle to start, so the call itself must start the returned routine;
    // "later" one frame on shows that it did.
    op->call(w, Value{});
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"later"}));
}
