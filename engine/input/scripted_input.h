// Input played from a script: what tests and headless runs (--script) use instead of a
// player. Actions are timed in unscaled seconds since the engine started, so a script keeps
// working while the game's time is frozen (a paused level). An action takes effect in the
// first frame that starts at or after its time; kNext means the next frame polled, and a
// span after kNext counts from that frame.
//
// A press and a release (or an axis set and cleared) that fall into the same frame still
// show: the press is held for that one frame and the release comes a frame later.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input_system.h"

namespace ws {

class ScriptedInput final : public InputSource {
public:
    static constexpr double kNext = -std::numeric_limits<double>::infinity();
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    void SetAxis(std::string axis, float value, double at = kNext, double span = kForever);
    void HoldButton(std::string button, double at = kNext, double span = kForever);
    void ReleaseButton(std::string button, double at = kNext);
    // Held for exactly one frame.
    void PressButton(std::string button, double at = kNext);
    void HoldKey(KeyCode key, double at = kNext, double span = kForever);
    void ReleaseKey(KeyCode key, double at = kNext);
    void PressKey(KeyCode key, double at = kNext);

    void MovePointer(Vector2 to, double at = kNext);
    void PointerDown(Vector2 point, double at = kNext, int button = 0);
    void PointerUp(Vector2 point, double at = kNext, int button = 0);
    // Down, and up again one frame later, at one point.
    void Click(Vector2 point, double at = kNext, int button = 0);
    // Presses at `from`, moves in a straight line to `to` over `span`, releases there.
    void DragPointer(Vector2 from, Vector2 to, double at, double span, int button = 0);

    void TouchDown(int finger, Vector2 point, double at = kNext);
    void TouchMove(int finger, Vector2 point, double at = kNext);
    void TouchUp(int finger, double at = kNext);
    void DragTouch(int finger, Vector2 from, Vector2 to, double at, double span);

    void SetScreenSize(int width, int height, double at = kNext);

    // True once every action has been played.
    bool finished() const {
        return actions_.empty() && fromNext_.empty() && motions_.empty() && deferred_.empty();
    }

    void Poll(InputFrame& frame, double now) override;

private:
    enum class Kind {
        Axis,
        ButtonDown,
        ButtonUp,
        KeyDown,
        KeyUp,
        PointerMove,
        MouseDown,
        MouseUp,
        TouchDown,
        TouchMove,
        TouchUp,
        Screen,
        Motion
    };
    struct Action {
        double at = 0;
        bool fromNext = false;  // `at` counts from the next frame polled
        uint64_t seq = 0;
        Kind kind = Kind::Axis;
        std::string name{};
        int index = 0;  // key, mouse button, finger, screen width
        int extra = 0;  // screen height
        float value = 0;
        Vector2 point{}, to{};
        double span = 0;
    };
    struct Motion {
        double start, end;
        int finger;  // -1: the mouse pointer
        Vector2 from, to;
    };

    void Add(Action a, double at);
    void Apply(const Action& a);
    // Orders the heap: the earliest action on top, actions of one time in the order added.
    static bool Later(const Action& x, const Action& y) {
        return x.at != y.at ? x.at > y.at : x.seq > y.seq;
    }

    // A heap by time, so that a long script costs a little per action, not per frame.
    std::vector<Action> actions_;
    std::vector<Action> fromNext_;  // timed from the next frame polled; not in the heap yet
    std::vector<Action> deferred_;  // releases held back a frame
    std::vector<Motion> motions_;
    uint64_t seq_ = 0;

    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string, std::less<>> buttons_;
    std::array<bool, kKeyCodeCount> keys_{};
    std::array<bool, 3> mouse_{};
    bool pointerSet_ = false;
    Vector2 pointer_;
    std::vector<std::pair<int, Vector2>> touches_;
    std::vector<std::pair<int, Vector2>> lifted_;  // in the frame being polled
    int screenWidth_ = 0, screenHeight_ = 0;

    // What went down in the frame being polled (a release of it waits a frame).
    std::set<std::string, std::less<>> downNow_, axisSetNow_;
    std::array<bool, kKeyCodeCount> keyDownNow_{};
    std::array<bool, 3> mouseDownNow_{};
    std::set<int> touchDownNow_;
};

}  // namespace ws
