// The input module: sources (keyboard and mouse, controller, on-screen controls, a script,
// the bot) report what they see once per frame, and the InputSystem turns that into the
// state the game reads through ws::Input, ws::Cursor and ws::Screen (platform/input.h).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "platform/input.h"
#include "platform/input_device.h"

namespace ws {

// What the sources report for one frame. Each source reports what it holds now; the reports
// combine: the axis value of greatest magnitude wins, a button, key or mouse button is held
// when any source holds it, and the last source that places the pointer or sizes the screen
// wins. What no source reports is released; the pointer and the screen size stay.
class InputFrame {
public:
    void SetAxis(std::string_view name, float value);
    void HoldButton(std::string_view name);
    void HoldKey(KeyCode key);
    void SetPointer(Vector2 position);
    void HoldMouseButton(int button);  // 0 left, 1 right, 2 middle
    // A finger on the screen this frame; a finger no longer reported has been lifted.
    void SetTouch(int fingerId, Vector2 position);
    // A finger lifted since the last frame, at the point where it left the screen.
    void LiftTouch(int fingerId, Vector2 position);
    void SetScreenSize(int width, int height);

private:
    friend class InputSystem;
    // Empties the frame for the next poll; the storage (and the names' text) is kept, so a
    // frame reported every frame allocates nothing.
    void Clear();
    // A handful of names a frame: flat lists, the first `axisCount_` / `buttonCount_` in use.
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<std::string> buttons_;
    size_t axisCount_ = 0, buttonCount_ = 0;
    std::array<bool, kKeyCodeCount> keys_{};
    std::array<bool, 3> mouse_{};
    std::vector<std::pair<int, Vector2>> touches_, lifted_;
    bool pointerSet_ = false;
    Vector2 pointer_;
    int screenWidth_ = 0, screenHeight_ = 0;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Reports this frame's state. `now` is the unscaled time at the start of the frame.
    virtual void Poll(InputFrame& frame, double now) = 0;
};

class InputSystem final : public Subsystem {
public:
    explicit InputSystem(Engine& engine);

    template <typename T>
    T* AddSource(std::unique_ptr<T> source) {
        T* raw = source.get();
        sources_.push_back(std::move(source));
        return raw;
    }
    void RemoveSource(InputSource* source);

    // Names the game may read; reading another name logs an error once.
    void DefineAxis(std::string_view name) { flags_[NameId(name)] |= kAxis; }
    void DefineButton(std::string_view name) { flags_[NameId(name)] |= kButton; }

    // (1) builds this frame's state from the sources.
    void PollEvents() override;

    float Axis(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    bool Key(KeyCode key) const { return cur_.keys_[Index(key)]; }
    bool KeyDown(KeyCode key) const { return cur_.keys_[Index(key)] && !prevKeys_[Index(key)]; }
    bool KeyUp(KeyCode key) const { return !cur_.keys_[Index(key)] && prevKeys_[Index(key)]; }
    Vector2 pointer() const { return cur_.pointer_; }
    bool MouseButton(int b) const { return ValidMouse(b) && cur_.mouse_[Mouse(b)]; }
    bool MouseButtonDown(int b) const {
        return ValidMouse(b) && cur_.mouse_[Mouse(b)] && !prevMouse_[Mouse(b)];
    }
    bool MouseButtonUp(int b) const {
        return ValidMouse(b) && !cur_.mouse_[Mouse(b)] && prevMouse_[Mouse(b)];
    }
    const std::vector<Touch>& touches() const { return touches_; }
    int screenWidth() const { return cur_.screenWidth_; }
    int screenHeight() const { return cur_.screenHeight_; }
    // The unscaled time of this frame's sample (pointer events carry it).
    double sampleTime() const { return sampleTime_; }

    // The device the player used last, as the window's events say; none before any use.
    std::optional<InputDevice> deviceUsed;

    // Cursor settings, applied by the window.
    CursorLockMode lockState = CursorLockMode::None;
    bool cursorVisible = true;

    // While captured (a full-screen ad is up) the game reads no input at all and the pointer
    // is free and shown whatever the game asked for; the interface still gets the pointer and
    // the touches, so what covers the screen can be used.
    void SetCaptured(bool on) { captured_ = on; }
    bool captured() const { return captured_; }
    CursorLockMode appliedLockState() const { return captured_ ? CursorLockMode::None : lockState; }
    bool appliedCursorVisible() const { return captured_ || cursorVisible; }

private:
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    static bool ValidMouse(int b) { return b >= 0 && b < 3; }
    static size_t Mouse(int b) { return static_cast<size_t>(b); }

    // Every name read or reported gets a number once; a frame's axes and buttons are kept
    // by number. Reads find the number through a memo keyed by where the name's text lives
    // (the game reads with the same literals every frame), confirmed by the text.
    enum : uint8_t { kAxis = 1, kButton = 2, kAxisReported = 4, kButtonReported = 8 };
    size_t NameId(std::string_view name) const;
    size_t FindOrAddName(std::string_view name) const;
    // Logs once per name and kind when `kind` was never defined for it.
    void CheckName(size_t id, uint8_t kind) const;
    void ReadNamesOfFrame();
    void UpdateTouches();

    Engine& engine_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    InputFrame cur_, next_;
    // What a frame reads of the one before: keys and mouse buttons (the named buttons are in
    // wasHeld_).
    std::array<bool, kKeyCodeCount> prevKeys_{};
    std::array<bool, 3> prevMouse_{};
    std::vector<Touch> touches_;
    double sampleTime_ = 0;
    bool captured_ = false;

    // Two places a set, the last found first: three names read in turn would have to share
    // a set to keep missing.
    struct NameMemo {
        const char* data = nullptr;
        size_t size = 0;
        size_t id = 0;
    };
    static constexpr int kNameMemoBits = 7;
    mutable std::array<std::array<NameMemo, 2>, size_t{1} << kNameMemoBits> memo_{};
    mutable std::vector<std::string> names_;
    // By name number: kAxis/kButton/kAxisReported/kButtonReported, this frame's axis value,
    // held this frame and the frame before.
    mutable std::vector<uint8_t> flags_, held_, wasHeld_;
    mutable std::vector<float> axis_;
};

}  // namespace ws
