/*
 * Drives the scripted source frame by frame and checks what the input system reports for touches
 * and for the pointer. Touch states are turned into short strings, so a whole sequence of frames
 * can be compared at a glance. Actions called directly on the script before a frame take effect in
 * that frame, while drags are spread over several frames by their start time and duration. The
 * engine, input system and script come from the shared fixture.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "input_fixture.h"

using namespace ws;
using wstest::InputTest;

namespace {
// Writes each touch as finger:phase@x,y+dx in the order the system lists them, for example
// "3:Moved@130,200+30 ". Only the horizontal change is included, and no touches give an empty
// string.
std::string Describe() {
    std::string s;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        // The phase's numeric value picks the name, so the list above must keep the order of the
        // TouchPhase values.
        s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
             std::to_string(std::lround(t.position.x)) + "," +
             std::to_string(std::lround(t.position.y)) + "+" +
             std::to_string(std::lround(t.deltaPosition.x)) + " ";
    }
    return s;
}
}  // namespace

TEST_F(InputTest, TouchesGoThroughTheirPhasesInTheOrderTheyBegan) {
    struct Step {
        std::function<void(ScriptedInput&)> act;
        std::string want;
    };
    const std::vector<Step> steps = {
        {[](ScriptedInput& s) {
             s.TouchDown(3, {100, 200});
         },
         "3:Began@100,200+0 "},
        {[](ScriptedInput&) {}, "3:Stationary@100,200+0 "},
        {[](ScriptedInput& s) {
             s.TouchMove(3, {130, 200});
             // Finger 7 comes down while 3 is held, so it is listed second, and it moves to the
             // front once 3 has ended.
             s.TouchDown(7, {900, 50});
         },
         "3:Moved@130,200+30 7:Began@900,50+0 "},
        {[](ScriptedInput& s) { s.TouchUp(3); }, "3:Ended@130,200+0 7:Stationary@900,50+0 "},
        {[](ScriptedInput& s) { s.TouchUp(7); }, "7:Ended@900,50+0 "},
        {[](ScriptedInput&) {}, ""},
        // A tap that begins and ends within one frame still begins, then ends.
        {[](ScriptedInput& s) {
             s.TouchDown(1, {5, 5});
             s.TouchUp(1);
         },
         "1:Began@5,5+0 "},
        {[](ScriptedInput&) {}, "1:Ended@5,5+0 "},
        {[](ScriptedInput&) {}, ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].act(*script);
        Frame();
        EXPECT_EQ(Describe(), steps[i].want) << "frame " << i + 1;
    }
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, ScriptedDragMovesThePointerInAStraightLineWhileHeld) {
    // Pressed in frame 2 at (100, 100); at (400, 100) and released from frame 8 on.
    script->DragPointer({100, 100}, {400, 100}, StartOf(2), 6 * kDt);
    std::vector<float> xs;
    std::vector<int> held;
    for (int f = 1; f <= 9; ++f) {
        Frame();
        xs.push_back(Input::mousePosition().x);
        held.push_back(Input::GetMouseButton(0));
    }
    // 300 pixels over six frames make 50 a frame, from 100 in frame 2 to 400 in frame 8. Before
    // the press the pointer is at 0, and after the release it stays at the target.
    std::vector<float> wantX = {0, 100, 150, 200, 250, 300, 350, 400, 400};
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], wantX[i], 0.5f) << "frame " << i + 1;
    EXPECT_EQ(held, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Input::mousePosition().y, 100.0f);
}

TEST_F(InputTest, ScriptedTouchDragEndsAtItsTarget) {
    // The touch begins in the next frame and covers 60 pixels in three frames, 20 in each. Taking
    // 1e-4 s off the duration keeps rounding from pushing the end into a fifth frame. The last 20
    // pixels arrive together with Ended, so no movement is lost.
    script->DragTouch(2, {0, 0}, {60, 30}, ScriptedInput::kNext, 3 * kDt - 1e-4);
    std::string seen;
    for (int f = 1; f <= 5; ++f) {
        Frame();
        seen += Describe() + "| ";
    }
    EXPECT_EQ(seen, "2:Began@0,0+0 | 2:Moved@20,10+20 | 2:Moved@40,20+20 | 2:Ended@60,30+20 | | ");
}
