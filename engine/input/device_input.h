// Keyboard, mouse, game controllers and fingers as an input source: the window's events
// (engine/window/window.h) go in as they arrive, and each poll reports what the bindings
// table makes of the state they left. Mouse motion turns the view only while the cursor is
// locked; controllers come and go at any time; fingers are passed on as touches.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input_bindings.h"
#include "engine/input/input_system.h"
#include "engine/window/window.h"

namespace ws {

class DeviceInput final : public InputSource {
public:
    explicit DeviceInput(InputBindings bindings);

    void Feed(const WindowEvent& e);
    void Poll(InputFrame& frame, double now) override;

    // Whether mouse motion is look (the cursor is locked in the window).
    bool mouseLook = false;
    void SetMouseSensitivity(float s) {
        table_.mouseSensitivity = s > 0 ? s : table_.mouseSensitivity;
    }
    const InputBindings& bindings() const { return table_; }
    // Whether a finger has touched the screen since the start.
    bool touchSeen() const { return touchSeen_; }
    // The device of the last deliberate use (a key, a click, a finger, a pad button or a
    // stick pushed well past its dead zone); empty until there was one.
    std::optional<InputDevice> lastDevice() const { return lastDevice_; }
    int controllerCount() const { return static_cast<int>(pads_.size()); }

private:
    // Names held down. A press released before any poll saw it still shows for one poll,
    // so that a quick tap between two frames is not lost.
    class Held {
    public:
        void Down(const std::string& n);
        void Up(const std::string& n);
        bool Has(const std::string& n) const { return held_.contains(n); }
        bool Any() const { return !held_.empty(); }
        void AfterPoll();
        void Clear() { held_.clear(), seen_.clear(), late_.clear(); }

    private:
        std::set<std::string> held_, seen_, late_;
    };
    struct Pad {
        std::map<std::string, float> axes;
        Held buttons;
    };
    float PadAxis(const Binding& b, double dt) const;
    bool PadButton(const std::string& name) const;
    bool KeyHeld(const std::string& name) const;
    void ReleaseAll();

    InputBindings table_;
    Held keys_;   // lower-case names
    Held mouse_;  // "left", "right", "middle"
    Vector2 pointer_;
    bool pointerSet_ = false;
    Vector2 mouseMotion_;  // since the last poll
    float wheel_ = 0;
    std::map<int, Pad> pads_;
    struct Finger {
        Vector2 at;
        bool seen = false;  // reported by a poll
        bool up = false;    // lifted before any poll saw it: lift after the next
    };
    std::map<int, Finger> fingers_;
    std::vector<std::pair<int, Vector2>> lifted_;
    bool touchSeen_ = false;
    std::optional<InputDevice> lastDevice_;
    int screenWidth_ = 0, screenHeight_ = 0;
    double lastPoll_ = -1;
};

}  // namespace ws
