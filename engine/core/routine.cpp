/*
 * Decides when a suspended coroutine may go on. An await_transform records in the promise what is
 * awaited and the frame in which the wait began; Step reads that record later and resumes the
 * coroutine once the wait is over. An awaited child belongs to its parent's promise and is stepped
 * through it.
 */
#include "platform/routine.h"

#include "engine/core/engine.h"

namespace ws {
namespace {
const Clock* CurrentClock() {
    Engine* e = Engine::current();
    return e ? &e->clock() : nullptr;
}
int64_t FrameNow() {
    const Clock* c = CurrentClock();
    return c ? c->frameCount : 0;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    suspendedFrame = FrameNow();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Scaled;
    const Clock* c = CurrentClock();
    // Stored as a point on the clock: a 2 s wait begun at 10 s ends on the first step at 12 s or
    // later.
    until = (c ? c->time : 0.0) + w.seconds;
    suspendedFrame = FrameNow();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    Engine* e = Engine::current();
    until = (e ? e->realtimeNow() : 0.0) + w.seconds;
    suspendedFrame = FrameNow();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    suspendedFrame = FrameNow();
    return {};
}

Routine::promise_type::ChildAwait Routine::promise_type::await_transform(Routine&& r) {
    // A child left from before is destroyed first, or its coroutine frame would leak.
    if (child) child.destroy();
    child = r.Release();
    wait = WaitKind::Child;
    suspendedFrame = FrameNow();
    if (child) child.resume();  // the child's first step runs now
    return ChildAwait{this};
}

bool Routine::promise_type::ChildAwait::await_ready() const noexcept {
    // A child that finished in its first step does not suspend the parent.
    if (!self->child || self->child.done()) {
        if (self->child) self->child.destroy();
        self->child = {};
        self->wait = WaitKind::None;
        return true;
    }
    return false;
}

Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

bool Routine::Step(Handle h) {
    // False means finished or empty, true that there is more to run.
    if (!h || h.done()) return false;
    promise_type& p = h.promise();
    Engine* e = Engine::current();
    const Clock* c = e ? &e->clock() : nullptr;
    int64_t frame = c ? c->frameCount : 0;
    bool ready = false;
    switch (p.wait) {
        case WaitKind::None: ready = true; break;
        case WaitKind::Frame: ready = frame > p.suspendedFrame; break;
        // The frame must have moved on too, so a wait of 0 seconds still lasts until the next
        // frame.
        case WaitKind::Scaled: ready = frame > p.suspendedFrame && c && c->time >= p.until; break;
        case WaitKind::Realtime:
            ready = frame > p.suspendedFrame && e && e->realtimeNow() >= p.until;
            break;
        case WaitKind::Until:
            ready = frame > p.suspendedFrame && (!p.condition || p.condition());
            break;
        case WaitKind::Child:
            // Recurses to the innermost child; when that one ends, its parent goes on within the
            // same step.
            if (!Step(p.child)) {
                p.child.destroy();
                p.child = {};
                ready = true;
            }
            break;
    }
    if (!ready) return true;
    // Cleared before resuming, because the resumed code may record its next wait in these same
    // fields.
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h.resume();
    return !h.done();
}

}  // namespace ws
