// The frame loop, timed calls and routines.
#include <algorithm>

#include "engine/core/engine.h"
#include "platform/log.h"

namespace ws {

// Runs one frame: clock, fixed steps, starts, updates, routines, timed calls, then destroys,
// loading and rendering. Component code reaches the engine through static facades, so this engine
// is made current for the whole frame and the previous one restored after. Timed calls and
// routines sit in lists that the code they run may change, so entries are found again by a unique
// number, and stopped ones are only marked until the end of a run erases them.
void Engine::Step(float unscaledDt) {
    Engine* prev = SwapCurrent(this);
    ++clock_.frameCount;
    for (auto& s : subsystems_) s->PollEvents();  // (1)
    for (auto& s : subsystems_) s->UiEvents();    // (2)

    // (3) time
    float unscaled = std::clamp(unscaledDt, 0.0f, 1.0f / 3.0f);
    // A 2 s stall counts as 1/3 s on the scaled and unscaled clocks, but realtime below gains the
    // full 2 s when realClock_ is false.
    clock_.unscaledDeltaTime = unscaled;
    clock_.deltaTime = unscaled * clock_.timeScale;
    // The first frame has no history to blend. Later, a smoothed 0.010 s followed by a 0.020 s
    // frame gives 0.008 + 0.004 = 0.012 s.
    clock_.smoothDeltaTime = clock_.frameCount <= 1
                                 ? clock_.deltaTime
                                 : clock_.smoothDeltaTime * 0.8f + clock_.deltaTime * 0.2f;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += unscaled;
    if (!realClock_) clock_.realtime += std::max(0.0f, unscaledDt);

    // (4) fixed steps on the scaled clock
    clock_.fixedAccumulator += clock_.deltaTime;
    // At most 20 steps run per frame. With a 0.02 s step and a time scale of 2, a 1/3 s frame adds
    // 0.667 s; 20 steps use 0.4 s and the remaining 0.267 s is dropped below, so the backlog can't
    // grow from frame to frame.
    for (int steps = 0; clock_.fixedAccumulator >= clock_.fixedDeltaTime && steps < 20; ++steps) {
        clock_.fixedAccumulator -= clock_.fixedDeltaTime;
        inFixedStep_ = true;
        RunUpdates(2);
        for (auto& s : subsystems_) s->FixedStep(clock_.fixedDeltaTime);
        inFixedStep_ = false;
    }
    if (clock_.fixedAccumulator > clock_.fixedDeltaTime) clock_.fixedAccumulator = 0;

    // RunUpdates skips components that haven't started, so starting them here lets them get Update
    // in this same frame. Their first FixedUpdate has to wait for a later frame.
    RunStarts();      // (5)
    RunUpdates(0);    // (6)
    RunRoutines();    // (7)
    RunTimedCalls();
    RunUpdates(1);    // (8)
    for (auto& s : subsystems_) s->Animate();  // (9)

    // (10) end of frame
    ProcessDestroys();
    AdvanceLoad();
    Sweep();
    if (prefs_) prefs_->Flush();
    for (auto& s : subsystems_) s->EndFrame();
    for (auto& s : subsystems_) s->Render();  // (11)
    SwapCurrent(prev);
}

void Engine::AddTimedCall(Component* owner, InvokeKey key, std::function<void()> fn, float delay,
                          float rate) {
    // The due time is on the scaled clock, so a time scale of 0 holds the call back. A rate of 0
    // or less means it fires once.
    timed_.push_back({owner->id(), key, std::move(fn),
                      clock_.time + static_cast<double>(std::max(0.0f, delay)), rate,
                      ++timedOrder_});
}

bool Engine::HasTimedCall(const Component* owner, const InvokeKey* key) const {
    return std::any_of(timed_.begin(), timed_.end(), [&](const TimedCall& t) {
        return t.owner == owner->id() && (!key || t.key == *key) && t.fn;
    });
}

void Engine::CancelTimedCalls(const Component* owner, const InvokeKey* key) {
    // The entry stays in the list with an empty function, which HasTimedCall ignores and
    // RunTimedCalls erases, so a call can cancel itself or others during a run.
    for (auto& t : timed_)
        if (t.owner == owner->id() && (!key || t.key == *key)) t.fn = nullptr;
}

void Engine::RunTimedCalls() {
    // Due calls fire in the order they fall due (then in the order they were made).
    std::vector<size_t> due;
    for (size_t i = 0; i < timed_.size(); ++i)
        if (timed_[i].fn && timed_[i].at <= clock_.time) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return timed_[a].at != timed_[b].at ? timed_[a].at < timed_[b].at
                                            : timed_[a].order < timed_[b].order;
    });
    // Only calls already due are noted, so one added by a running call waits for the next run even
    // with no delay.
    std::vector<uint64_t> orders;
    for (size_t i : due) orders.push_back(timed_[i].order);
    for (uint64_t order : orders) {
        // The list may grow while calls run; find each by its order number.
        auto it = std::find_if(timed_.begin(), timed_.end(),
                               [&](const TimedCall& t) { return t.order == order; });
        if (it == timed_.end() || !it->fn || !detail::LookupObject(it->owner)) continue;
        // Runs a copy, because the call may cancel itself or grow the list, and either would
        // destroy or move the stored function under it.
        std::function<void()> fn = it->fn;
        // The next time counts from the due time, not from now, so repeats don't drift. A call due
        // at 1.0 with rate 0.1, run at 1.25, fires once and moves to 1.1; it catches up by one
        // call per frame.
        if (it->rate > 0) it->at += it->rate;
        else it->fn = nullptr;
        fn();
    }
    timed_.erase(std::remove_if(timed_.begin(), timed_.end(),
                                [](const TimedCall& t) { return !t.fn; }),
                 timed_.end());
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine r) {
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("A routine can't start on the inactive object " + owner->name());
        return {};
    }
    uint64_t serial = ++routineSerial_;
    routines_.push_back({owner->id(), serial, r.Release()});
    // The first step runs now.
    size_t i = routines_.size() - 1;
    // While this is set, stopping the routine only marks it; destroying a coroutine that is still
    // executing would be undefined. The caller of the step destroys it afterwards.
    routines_[i].running = true;
    bool alive = Routine::Step(routines_[i].handle);
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RoutineEntry& e) { return e.serial == serial; });
    if (it != routines_.end()) {
        it->running = false;
        if (!alive || it->stopped) {
            it->handle.destroy();
            it->handle = {};
            it->stopped = true;
        }
    }
    return {serial};
}

void Engine::StopRoutine(const Component* owner, RoutineHandle h) {
    for (auto& e : routines_)
        if (e.serial == h.serial && e.owner == owner->id() && !e.stopped) {
            e.stopped = true;
            if (!e.running && e.handle) {
                e.handle.destroy();
                e.handle = {};
            }
        }
}

void Engine::StopRoutines(const Component* owner) {
    for (auto& e : routines_)
        if (e.owner == owner->id() && !e.stopped) {
            e.stopped = true;
            if (!e.running && e.handle) {
                e.handle.destroy();
                e.handle = {};
            }
        }
}

void Engine::RunRoutines() {
    // Routines started during this loop land past n. StartRoutine has already given them their
    // first step, so they aren't stepped twice in one frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].stopped || !routines_[i].handle) continue;
        if (!detail::LookupObject(routines_[i].owner)) {
            routines_[i].stopped = true;
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        uint64_t serial = routines_[i].serial;
        routines_[i].running = true;
        bool alive = Routine::Step(routines_[i].handle);
        // Steps may start routines (the list can move); find this one again.
        if (i >= routines_.size() || routines_[i].serial != serial) {
            auto it = std::find_if(routines_.begin(), routines_.end(),
                                   [&](const RoutineEntry& e) { return e.serial == serial; });
            if (it == routines_.end()) continue;
            i = static_cast<size_t>(it - routines_.begin());
        }
        // Taken only after the step, since a routine started inside it may have reallocated the
        // list.
        RoutineEntry& e = routines_[i];
        e.running = false;
        if (!alive || e.stopped) {
            if (e.handle) e.handle.destroy();
            e.handle = {};
            e.stopped = true;
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& e) { return e.stopped; }),
                    routines_.end());
}

}  // namespace ws
