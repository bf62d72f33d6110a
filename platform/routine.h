// Routines: C++20 coroutines owned by a component. StartRoutine runs the first step at once;
// each co_await suspends until the next frame, a span of scaled or real seconds, a condition,
// or the end of another routine. A routine stops when its owner is destroyed or deactivated.
//
//   ws::Routine Door::Open() {
//       animation->Play();
//       co_await ws::WaitForSeconds{1.5f};
//       collider->set_enabled(false);
//   }
#pragma once

#include "platform/compat/coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace ws {

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    enum class WaitKind { None, Frame, Scaled, Realtime, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;            // Scaled / Realtime: the clock value to reach
        int64_t suspendedFrame = 0;  // nothing resumes in the frame it suspended in
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        struct ChildAwait {
            promise_type* self;
            bool await_ready() const noexcept;
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        // co_await another routine: it runs its first step now; this one resumes when it ends.
        ChildAwait await_transform(Routine&& r);
        ~promise_type();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Resumes the routine if what it waits for has come; true while it has steps left.
    static bool Step(Handle h);

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Names a started routine so that its owner can stop it.
struct RoutineHandle {
    uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

}  // namespace ws
