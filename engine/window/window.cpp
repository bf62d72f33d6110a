/*
 * Owns the SDL window, its OpenGL context and the opened controllers, and turns SDL's event queue
 * into the engine's own events. Open and OpenOffscreen both begin with Close, then start SDL, set
 * the context attributes, create the window and create the context, in that order. If a step fails
 * once SDL is up, they go back through Close. PollEvents refills events_ on each call, with
 * positions in drawable pixels counted from the bottom left. An offscreen window has a context to
 * render with, but swaps, fullscreen and mouse settings do nothing on it.
 */
#include "engine/window/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <map>

namespace ws {

// Keeps the SDL types behind impl_, so that the class itself need not name them.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // True from a successful SDL_InitSubSystem until Close; PollEvents does nothing while it is
    // false.
    bool videoUp = false;
    // Keyed by instance id, which the button, axis and removal events carry. The map owns the
    // opened handles until the pad is removed or the window closes.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
};

namespace {

// Words for the user when SDL cannot reach a display at all.
std::string NoDisplayMessage(const char* sdlError) {
    std::string m = "no display to open a window on (";
    m += sdlError;
    m += ")";
    // Added only when both variables are missing; if either is set, SDL's own error has to explain
    // the failure.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        m += "; neither DISPLAY nor WAYLAND_DISPLAY is set";
    m += ". Run with --headless to play without a window.";
    return m;
}

std::string NoDriverMessage(const char* what, const char* sdlError) {
    return std::string("no OpenGL 3.3 driver: ") + what + " (" + sdlError +
           "). Install the Mesa drivers (libgl1-mesa-dri, libegl-mesa0) or a GPU driver.";
}

// Reads GL strings through SDL's loader, so that this module needs no GL header.
std::string DescribeContext() {
    using GetString = const unsigned char* (*)(unsigned int);
    // Needs a current context to give useful answers, which is why CreateContext calls this after
    // SDL_GL_MakeCurrent.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return {};
    auto str = [&](unsigned int name) {
        const unsigned char* s = get(name);
        // glGetString can return null, and a std::string must not be built from a null pointer.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + str(0x1F02) + " on " + str(0x1F01);  // GL_VERSION, GL_RENDERER
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

// impl_ is still alive here, as members are destroyed only after the destructor's body has run.
Window::~Window() { Close(); }

// The context is made after the window, so having one means both exist. This holds for an
// offscreen window too.
bool Window::isOpen() const { return impl_->context != nullptr; }

// Expects the window to exist already, created under the right attributes. On failure the window
// is left in place and the caller closes it.
bool Window::CreateContext(std::string* error) {
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        if (error) *error = NoDriverMessage("the context could not be made", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    glDescription_ = DescribeContext();
    return true;
}

// `es`: OpenGL ES 3.0 (the browser's WebGL 2 is that); the renderer gives its shaders ES
// lines there. Otherwise desktop GL 3.3 core.
static void SetContextAttributes(bool es) {
    // SDL keeps these attributes globally, so values from an earlier window are cleared first.
    // They must be set before SDL_CreateWindow, which uses them to choose the window's pixel
    // format.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The renderer multisamples in its own framebuffer; the window's needs no samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

bool Window::Open(const WindowOptions& o, std::string* error) {
    Close();
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = NoDisplayMessage(SDL_GetError());
        return false;
    }
    // Set at once, so that Close shuts SDL down again whichever later step fails.
    impl_->videoUp = true;
    // Without a display SDL may fall back to a driver that shows nothing; a game window
    // there would run unseen, so say what is missing instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER is taken as the user's wish and let through; an empty
    // variable counts as unset.
    if (driver && (!chosen || !*chosen) &&
        (std::string(driver) == "offscreen" || std::string(driver) == "dummy" ||
         std::string(driver) == "evdev")) {
        // The message is built before Close, because driver points at text belonging to the video
        // driver that Close shuts down.
        if (error) *error = NoDisplayMessage(("only the " + std::string(driver) + " video driver is available").c_str());
        Close();
        return false;
    }
#ifdef __EMSCRIPTEN__
    SetContextAttributes(true);
#else
    SetContextAttributes(false);
#endif
    // High-density drawing lets the drawable have more pixels than the window has units, which is
    // why the two sizes have separate getters.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Desktop fullscreen covers the screen at its present resolution instead of switching the
    // video mode.
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!impl_->window) {
        // SDL_GetError is read before Close, whose own SDL calls could replace the text.
        if (error) *error = NoDriverMessage("the window could not be made", SDL_GetError());
        Close();
        return false;
    }
    if (!CreateContext(error)) {
        Close();
        return false;
    }
    // Adaptive vsync where the driver has it, else plain vsync.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Stated outright, since a driver may wait for the display by default. The interval applies to
    // the current context, so it can only be set after CreateContext.
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    fullscreen_ = o.fullscreen;
    offscreen_ = false;
    closeRequested_ = false;
    return true;
}

bool Window::OpenOffscreen(std::string* error, bool es) {
    Close();
    // Honour a driver the user chose; otherwise the one that needs no display.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // SDL picks its driver during initialisation, so the hint has to be in place before the next
    // call.
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = std::string("no offscreen video driver (") + SDL_GetError() +
                     "); SDL needs its offscreen driver and EGL (libegl-mesa0)";
        return false;
    }
    impl_->videoUp = true;
    SetContextAttributes(es);
    // A small hidden window, there only because SDL needs one to attach the context to.
    impl_->window = SDL_CreateWindow("Wingshot", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!impl_->window) {
        if (error) *error = NoDriverMessage("no offscreen surface", SDL_GetError());
        Close();
        return false;
    }
    if (!CreateContext(error)) {
        Close();
        return false;
    }
    offscreen_ = true;
    return true;
}

// Takes things down in the reverse of the order they were made: the context goes before its
// window, and SDL last. Each handle is cleared as it goes, so a second call, or a call on a window
// that never opened or opened halfway, finds nothing left to release.
void Window::Close() {
    for (auto& [id, pad] : impl_->controllers) SDL_GameControllerClose(pad);
    impl_->controllers.clear();
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    impl_->context = nullptr;
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    if (impl_->videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    impl_->videoUp = false;
    // A later windowed open must not inherit the offscreen driver.
    if (offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    offscreen_ = false;
    // Drops events of the old window, whose positions and sizes would mean nothing to the next
    // one.
    events_.clear();
}

// The size in pixels that can be drawn to, which may exceed width() on a high-density display.
// Without a window it is 0.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// The size in SDL's window units, the ones its mouse positions use; 0 without a window.
int Window::width() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}

// Scales from window units to drawable pixels and turns y upward. With an 800 by 600 window and a
// 1600 by 1200 drawable, the point (100, 50) becomes (200, 1100).
Vector2 Window::ToDrawable(float x, float y) const {
    int w = width(), h = height();
    // With no window the width is 0, and a scale of 1 avoids dividing by it.
    float sx = w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
    float sy = h > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(h) : 1.0f;
    return {x * sx, static_cast<float>(drawableHeight()) - y * sy};
}

void Window::SetFullscreen(bool on) {
    if (!impl_->window || offscreen_) return;
    // fullscreen_ changes only when SDL accepts the switch, so it keeps telling the window's real
    // mode after a refusal.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void Window::SetRelativeMouse(bool on) {
    if (impl_->window && !offscreen_) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void Window::SetMouseGrab(bool on) {
    if (impl_->window && !offscreen_) SDL_SetWindowGrab(impl_->window, on ? SDL_TRUE : SDL_FALSE);
}

void Window::SetCursorVisible(bool visible) {
    // Needs no window, unlike the calls above, because SDL keeps cursor visibility for the whole
    // program.
    if (!offscreen_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool Window::MakeCurrent() {
    return impl_->context && SDL_GL_MakeCurrent(impl_->window, impl_->context) == 0;
}

void Window::SwapBuffers() {
    if (impl_->window && !offscreen_) SDL_GL_SwapWindow(impl_->window);
}

double Window::Now() {
    // The counter's rate is fixed while the program runs, so it is read once. The counter's
    // starting point is arbitrary, so only differences between two results mean anything.
    static const Uint64 freq = SDL_GetPerformanceFrequency();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(freq);
}

void Window::PollEvents() {
    // The list holds one poll's events only; whoever needs them must read them before the next
    // call.
    events_.clear();
    if (!impl_->videoUp) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        // A case that breaks out of the switch has its event appended below; a case that continues
        // drops it and goes on to the next.
        switch (e.type) {
            case SDL_QUIT:
                out.type = WindowEvent::Quit;
                // Polling only ever raises this flag, so a quit request outlasts the event list it
                // came in. Open lowers it.
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for every change of size, whether made by the user or by the
                // program.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    out.type = WindowEvent::Resized;
                    // The drawable size is asked for instead of using the event's numbers, which
                    // are in window units.
                    out.width = drawableWidth();
                    out.height = drawableHeight();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.type = WindowEvent::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.type = WindowEvent::FocusLost;
                } else {
                    continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? WindowEvent::KeyDown : WindowEvent::KeyUp;
                out.key = SDL_GetKeyName(e.key.keysym.sym);
                // A key without a name in the current layout falls back to the name of its
                // physical position.
                if (out.key.empty()) out.key = SDL_GetScancodeName(e.key.keysym.scancode);
                out.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                out.type = WindowEvent::TextInput;
                // UTF-8 text, which may hold more than one character, for example from an input
                // method.
                out.key = e.text.text;
                break;
            case SDL_MOUSEMOTION:
                out.type = WindowEvent::MouseMotion;
                out.position = ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                {
                    // Subtracting the converted origin cancels the height that ToDrawable adds
                    // when it flips y. With a scale of 2 and a drawable 1200 high, a move of (3,
                    // 4) gives (6, 1192) minus (0, 1200), so (6, -8): down is negative.
                    Vector2 origin = ToDrawable(0, 0);
                    Vector2 moved = ToDrawable(static_cast<float>(e.motion.xrel),
                                               static_cast<float>(e.motion.yrel));
                    out.delta = moved - origin;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;  // fingers come as fingers
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::MouseButtonDown
                                                         : WindowEvent::MouseButtonUp;
                out.button = e.button.button == SDL_BUTTON_LEFT    ? 0
                             : e.button.button == SDL_BUTTON_RIGHT ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : 3;
                // Left, right and middle are passed on as 0, 1 and 2; other buttons, such as those
                // on the side, are dropped.
                if (out.button == 3) continue;
                out.position = ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                break;
            case SDL_MOUSEWHEEL:
                out.type = WindowEvent::MouseWheel;
                // The precise values keep the fractions of a step that touchpads and smooth wheels
                // send.
                out.delta = {e.wheel.preciseX, e.wheel.preciseY};
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                out.type = e.type == SDL_FINGERDOWN     ? WindowEvent::FingerDown
                           : e.type == SDL_FINGERMOTION ? WindowEvent::FingerMotion
                                                        : WindowEvent::FingerUp;
                out.id = static_cast<int>(e.tfinger.fingerId);
                // Finger coordinates are 0..1 of the window, y down.
                out.position = {e.tfinger.x * static_cast<float>(drawableWidth()),
                                (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight())};
                // Only y changes sign, to match the upward axis: a finger moving down a tenth of a
                // drawable 1000 high gives -100.
                out.delta = {e.tfinger.dx * static_cast<float>(drawableWidth()),
                             -e.tfinger.dy * static_cast<float>(drawableHeight())};
                break;
            case SDL_CONTROLLERDEVICEADDED: {
                // In this event which is a device index, good only for opening the pad. The
                // lasting instance id is asked from the opened pad, and later events are matched
                // by that.
                SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
                if (!pad) continue;
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                impl_->controllers[id] = pad;
                out.type = WindowEvent::ControllerAdded;
                out.id = id;
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here which is already the instance id. The removal is reported even if the pad
                // was never opened, as when opening it failed.
                if (auto it = impl_->controllers.find(e.cdevice.which); it != impl_->controllers.end()) {
                    SDL_GameControllerClose(it->second);
                    impl_->controllers.erase(it);
                }
                out.type = WindowEvent::ControllerRemoved;
                out.id = e.cdevice.which;
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button));
                // A button SDL has no name for could not be told apart by the receiver, so it is
                // dropped.
                if (!name) continue;
                out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEvent::ControllerButtonDown
                                                              : WindowEvent::ControllerButtonUp;
                out.id = e.cbutton.which;
                out.key = name;
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                const char* name = SDL_GameControllerGetStringForAxis(
                    static_cast<SDL_GameControllerAxis>(e.caxis.axis));
                if (!name) continue;
                out.type = WindowEvent::ControllerAxis;
                out.id = e.caxis.which;
                out.key = name;
                // The range is uneven, -32768 to 32767, so each side has its own divisor and both
                // ends land exactly on -1 and 1.
                out.value = e.caxis.value < 0 ? static_cast<float>(e.caxis.value) / 32768.0f
                                              : static_cast<float>(e.caxis.value) / 32767.0f;
                break;
            }
            default:
                continue;
        }
        events_.push_back(std::move(out));
    }
}

}  // namespace ws
