// The window module: a desktop window with an OpenGL 3.3 core context (or a hidden,
// offscreen one for screenshots and render tests), and the platform's events gathered into
// a plain list each frame, for the input module to read. The only place that talks to SDL's
// video side; the renderer draws into whatever context this made current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ws {

// One platform event. Positions are drawable pixels from the bottom-left corner, y up, the
// same points the renderer and platform/input.h use (so a high-DPI window needs no scaling
// downstream).
struct WindowEvent {
    enum Type {
        Quit,             // the window's close button, or the system asked us to quit
        Resized,          // width/height: the new drawable size
        FocusGained,
        FocusLost,
        KeyDown,          // key: the key's name ("Escape", "W", "Space", "F11"...)
        KeyUp,
        TextInput,        // key: the typed text, UTF-8
        MouseMotion,      // position, delta
        MouseButtonDown,  // button: 0 left, 1 right, 2 middle; position
        MouseButtonUp,
        MouseWheel,       // delta: wheel steps (y up)
        FingerDown,       // id: finger; position
        FingerMotion,
        FingerUp,
        ControllerAdded,  // id: controller instance
        ControllerRemoved,
        ControllerButtonDown,  // id; key: the button's name ("a", "start", "dpup"...)
        ControllerButtonUp,
        ControllerAxis,   // id; key: the axis's name ("leftx", "righttrigger"...); value -1..1
    };
    Type type = Quit;
    std::string key;
    bool repeat = false;  // a key held down, repeating
    Vector2 position;
    Vector2 delta;
    int button = 0;
    int id = 0;
    float value = 0;
    int width = 0, height = 0;
};

struct WindowOptions {
    std::string title = "Wingshot";
    int width = 1280, height = 720;  // window size in screen points
    bool fullscreen = false;         // the desktop's resolution, borderless
    bool vsync = true;
    bool resizable = true;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens a window with a current GL 3.3 core context. On failure returns false and
    // `error` says what is missing (a display, an OpenGL driver) in words for the user.
    bool Open(const WindowOptions& options, std::string* error);
    // A hidden context with no display: SDL's offscreen video driver (EGL, Mesa's software
    // rasteriser on a machine without a GPU). The caller renders into its own framebuffer.
    // `es`: an OpenGL ES 3.0 context instead, what the browser's WebGL 2 offers.
    bool OpenOffscreen(std::string* error, bool es = false);
    void Close();
    bool isOpen() const;
    bool offscreen() const { return offscreen_; }

    // Replaces events() with what arrived since the last call.
    void PollEvents();
    const std::vector<WindowEvent>& events() const { return events_; }
    // Set once a Quit event arrived; stays set.
    bool closeRequested() const { return closeRequested_; }

    void SwapBuffers();
    // Makes this window's context the current one again (after another was made).
    bool MakeCurrent();
    // The size the renderer draws at (pixels) and the window's size in screen points.
    int drawableWidth() const;
    int drawableHeight() const;
    int width() const;
    int height() const;

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

    // Cursor settings the input module applies: hidden and held in the window (relative
    // motion), kept inside the window, shown or not.
    void SetRelativeMouse(bool on);
    void SetMouseGrab(bool on);
    void SetCursorVisible(bool visible);

    // The GL context's version and renderer, as reported by the driver.
    const std::string& glDescription() const { return glDescription_; }

    // Seconds on a monotonic clock, for the frame loop.
    static double Now();

private:
    struct Impl;
    bool CreateContext(std::string* error);
    Vector2 ToDrawable(float x, float y) const;

    std::unique_ptr<Impl> impl_;
    std::vector<WindowEvent> events_;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    std::string glDescription_;
};

}  // namespace ws
