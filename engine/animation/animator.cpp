// Animators: one state machine per layer, driven by bool and float parameters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/animation/animation_system.h"
#include "engine/animation/pose.h"
#include "platform/log.h"

namespace ws {

namespace {
// Runs an animator's layers as state machines over named bool and float parameters and poses the
// game object from the clips of their current states. Bind copies the controller's parameters and
// starting states into this animator, and Advance then moves each layer's clock, poses, picks
// transitions and poses again if one was taken. Setters report a changed value through
// ParamChanged, and Advance compares that serial with a layer's quiet mark to skip transition
// tests that would give the same answer. Enter either cuts to a state or records the present
// values, from which Pose blends while the fade lasts.
const char* TypeName(AnimatorParameter::Type t) {
    return t == AnimatorParameter::Type::Bool ? "bool" : "float";
}

// Compares the stored bytes, not the numbers: 0 and -0 differ, while a NaN equals an identical
// NaN. A value called the same here is one whose rewrite would change nothing.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
bool SameBits(Quaternion a, Quaternion b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// A motion that poses the same at every time: no code of its own, every track on the
// animated object itself and at most one key a track.
bool HoldsStill(const AnimationClip& clip) {
    if (clip.procedural) return false;
    for (const AnimationTrack& tr : clip.tracks)
        if (!tr.path.empty() || tr.keys.size() > 1) return false;
    return true;
}

// The bound parameter of that name and type, or null. Kept in place in its callers: the
// panels read their flag several times a frame.
template <typename Params>
[[gnu::always_inline]] inline auto* ScanParams(Params& params, std::string_view name,
                                               AnimatorParameter::Type type) {
    // Taking the type from the container gives a const pointer for the const getters and a
    // writable one for FindParam.
    decltype(&params[0]) found = nullptr;
    for (auto& p : params)
        if (p.name == name && p.type == type) {
            found = &p;
            break;
        }
    return found;
}
}  // namespace

// Gives the index of the first state with that name, or -1. Callers must test for -1 before
// indexing, since the index is cast to size_t.
int AnimatorLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view n) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == n) return &p;
    return nullptr;
}

// Returns the first problem found as text, or an empty string when there is none. An empty default
// state is accepted, as Bind then starts in state 0.
std::string AnimatorController::Validate() const {
    auto checkTransition = [&](const AnimatorLayer& layer, const AnimatorTransition& tr,
                               const std::string& where) -> std::string {
        if (layer.FindState(tr.to) < 0)
            return where + ": no state \"" + tr.to + "\" in layer \"" + layer.name + "\"";
        // With neither, Ready would answer true on each test and the state would be left as soon
        // as it was entered.
        if (tr.conditions.empty() && !tr.hasExitTime)
            return where + ": a transition needs a condition or an exit time";
        for (const AnimatorCondition& c : tr.conditions) {
            const AnimatorParameter* p = FindParameter(c.parameter);
            if (!p) return where + ": no parameter \"" + c.parameter + "\"";
            bool boolMode = c.mode == AnimatorCondition::Mode::IsTrue ||
                            c.mode == AnimatorCondition::Mode::IsFalse;
            // IsTrue and IsFalse need a bool parameter, Greater and Less a float one. Ready looks
            // parameters up by name and type, so a mismatch would read as 0.
            if (boolMode != (p->type == AnimatorParameter::Type::Bool))
                return where + ": parameter \"" + c.parameter + "\" is a " + TypeName(p->type);
        }
        return {};
    };
    for (const AnimatorLayer& layer : layers) {
        if (layer.states.empty()) return "layer \"" + layer.name + "\" has no states";
        if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
            return "layer \"" + layer.name + "\": no default state \"" + layer.defaultState + "\"";
        for (const AnimatorTransition& tr : layer.anyState)
            if (auto e = checkTransition(layer, tr, "any state -> " + tr.to); !e.empty()) return e;
        for (const AnimatorStateDef& st : layer.states)
            for (const AnimatorTransition& tr : st.transitions)
                if (auto e = checkTransition(layer, tr, st.name + " -> " + tr.to); !e.empty())
                    return e;
    }
    return {};
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

AnimatorUpdateMode Animator::effectiveUpdateMode() const {
    if (updateMode) return *updateMode;
    return controller ? controller->updateMode : AnimatorUpdateMode::Normal;
}

// Does nothing while the controller is the same object, so running states and set values survive
// repeated calls. A different controller drops both and starts from its defaults.
void Animator::Bind() {
    if (bound_ == controller) return;
    bound_ = controller;
    ParamChanged();
    params_.clear();
    layers_.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters)
        params_.push_back({p.name, p.type, p.defaultValue, 0.0f});
    for (const AnimatorLayer& layer : controller->layers) {
        LayerRun run;
        // FindState's -1 for an unknown default becomes 0, the first state. CurrentState applies
        // the same rule to an animator not yet bound, so both must change together.
        run.state =
            layer.defaultState.empty() ? 0 : std::max(0, layer.FindState(layer.defaultState));
        // A layer without states gets -1, which Advance and Pose test before they index the state
        // list.
        if (layer.states.empty()) run.state = -1;
        layers_.push_back(run);
    }
}

void Animator::WarnOnce(std::string_view name, AnimatorParameter::Type type) {
    // Remembered by name alone, and not cleared by Bind: a second miss on the name stays silent,
    // even for the other type or under another controller.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    Log::Warning("Animator on " + owner + " has no " + TypeName(type) + " parameter \"" +
                 std::string(name) + "\"");
}

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameter::Type type,
                                     bool warn) {
    // Binding first lets a value be set before the first Advance; otherwise the later Bind would
    // replace it with the default.
    Bind();
    if (Param* p = ScanParams(params_, name, type)) return p;
    if (warn) WarnOnce(name, type);
    return nullptr;
}

float Animator::DefaultParam(std::string_view name, AnimatorParameter::Type type) const {
    const AnimatorParameter* p = controller ? controller->FindParameter(name) : nullptr;
    return p && p->type == type ? p->defaultValue : 0.0f;
}

float Animator::ReadParam(std::string_view name, AnimatorParameter::Type type) const {
    // A const getter cannot bind, so until then it answers with the default that Bind would copy
    // in.
    if (!bound()) return DefaultParam(name, type);
    const Param* p = ScanParams(params_, name, type);
    return p ? p->value : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameter::Type::Bool, true)) {
        const float v = value ? 1.0f : 0.0f;
        // Setting the value it already has leaves the serial alone, so layers that found nothing
        // to do stay quiet.
        if (p->value != v) ParamChanged();
        p->value = v;
    }
}

bool Animator::GetBool(std::string_view name) const {
    if (!bound()) return DefaultParam(name, AnimatorParameter::Type::Bool) != 0.0f;
    const Param* p = ScanParams(params_, name, AnimatorParameter::Type::Bool);
    return p && p->value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, AnimatorParameter::Type::Float, true)) {
        if (!SameBits(p->value, value)) ParamChanged();
        p->value = value;
        // A plain set also stops the damping, so a later damped call starts from rest rather than
        // with the old speed.
        p->velocity = 0;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Param* p = FindParam(name, AnimatorParameter::Type::Float, true);
    if (!p) return;
    const float was = p->value;
    if (dampTime <= 0) {
        p->value = value;
        p->velocity = 0;
    } else {
        // SmoothDamp keeps its speed in the parameter's velocity between calls, so the value
        // approaches its goal over repeated calls, not in one.
        p->value = Mathf::SmoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
    }
    // Compared after the step, since damping may leave the value exactly where it was, and then no
    // transition needs testing again.
    if (!SameBits(was, p->value)) ParamChanged();
}

float Animator::GetFloat(std::string_view name) const {
    return ReadParam(name, AnimatorParameter::Type::Float);
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) != nullptr;
}

int Animator::layerCount() const {
    return controller ? static_cast<int>(controller->layers.size()) : 0;
}

// During a cross-fade this is still the state being left; the next one is reported once the fade
// has ended. It returns null for a layer out of range or without states.
const AnimatorStateDef* Animator::CurrentState(int layer, float& time) const {
    time = 0;
    if (layer < 0 || layer >= layerCount()) return nullptr;
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(layer)];
    if (def.states.empty()) return nullptr;
    int state = 0;
    if (bound()) {
        state = layers_[static_cast<size_t>(layer)].state;
        time = layers_[static_cast<size_t>(layer)].time;
    } else if (!def.defaultState.empty()) {
        state = std::max(0, def.FindState(def.defaultState));
    }
    return &def.states[static_cast<size_t>(state)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    float time;
    const AnimatorStateDef* st = CurrentState(layer, time);
    if (!st) return {};
    float length = st->Length();
    // The time is not wrapped: 3 seconds into a state of length 2 gives 1.5. A state of no length
    // reports 0 here, although Ready treats it as finished.
    return {st->name, length > 0 ? time / length : 0.0f, length};
}

std::string Animator::GetCurrentStateName(int layer) const {
    return GetCurrentAnimatorStateInfo(layer).name;
}

bool Animator::IsName(int layer, std::string_view name) const {
    float time;
    const AnimatorStateDef* st = CurrentState(layer, time);
    // Without a current state the name counts as empty, so an empty query matches, in step with
    // GetCurrentStateName.
    return st ? st->name == name : name.empty();
}

bool Animator::IsInTransition(int layer) const {
    return bound() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
           layers_[static_cast<size_t>(layer)].next >= 0;
}

// Restarts the layer at time 0 even if it is already in that state, and drops a running
// cross-fade. An unknown name leaves the layer as it was. The new state is posed by the next
// Advance, not here.
void Animator::Play(const std::string& state, int layer) {
    Bind();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    int idx = controller->layers[static_cast<size_t>(layer)].FindState(state);
    if (idx < 0) {
        Log::Warning("Animator has no state \"" + state + "\"");
        return;
    }
    layers_[static_cast<size_t>(layer)] = LayerRun{idx, 0, -1, 0, 0, 0, {}};
}

void Animator::OnEnable() {
    Bind();
    if (Engine* e = Engine::current())
        if (auto* sys = e->Get<AnimationSystem>()) sys->Track(this);
}

// The layers keep their states and times, so enabling again under the same controller resumes
// where it stopped.
void Animator::OnDisable() {
    if (Engine* e = Engine::current())
        if (auto* sys = e->Get<AnimationSystem>()) sys->Untrack(this);
}

namespace {
// Such a transition can become ready through time alone, without a parameter changing, so a layer
// that has one may not be marked quiet.
bool WaitsOnTime(const AnimatorTransition& tr) { return tr.hasExitTime; }
}  // namespace

// Conditions are joined by "and". The comparisons are strict, so a float equal to its threshold
// passes neither Greater nor Less. The exit time counts lengths without wrapping: 2.5 on a state
// of length 2 waits until 5 seconds.
bool Animator::Ready(const AnimatorTransition& tr, const LayerRun& run,
                     const AnimatorStateDef& state) const {
    for (const AnimatorCondition& c : tr.conditions) {
        using Mode = AnimatorCondition::Mode;
        bool isBool = c.mode == Mode::IsTrue || c.mode == Mode::IsFalse;
        float v = ReadParam(
            c.parameter, isBool ? AnimatorParameter::Type::Bool : AnimatorParameter::Type::Float);
        bool ok = c.mode == Mode::IsTrue    ? v != 0.0f
                  : c.mode == Mode::IsFalse ? v == 0.0f
                  : c.mode == Mode::Greater ? v > c.threshold
                                            : v < c.threshold;
        if (!ok) return false;
    }
    if (!tr.hasExitTime) return true;
    float length = state.Length();
    // A state that lasts no time has always run its course.
    float normalized = length > 0 ? run.time / length : std::numeric_limits<float>::infinity();
    // Frame steps summed in floats fall a hair short of whole lengths.
    return normalized >= tr.exitTime - 1e-5f;
}

void Animator::Enter(LayerRun& run, const AnimatorLayer& layer, const AnimatorTransition& tr) {
    int idx = layer.FindState(tr.to);
    if (idx < 0) return;
    // No fade: the layer is in the new state at once, from time 0, with no held values.
    if (tr.duration <= 0) {
        run = LayerRun{idx, 0, -1, 0, 0, 0, {}};
        return;
    }
    // The old state stays current and keeps running until Advance sees the fade complete.
    run.next = idx;
    run.nextTime = 0;
    run.fade = 0;
    run.fadeDuration = tr.duration;
    run.held.clear();
    // Fade from the pose as it is now, not as it is each frame (that would ease in
    // exponentially, far faster than the fade's length).
    const AnimatorStateDef& to = layer.states[static_cast<size_t>(idx)];
    GameObject* go = gameObject();
    if (!to.motion || !go) return;
    for (const AnimationTrack& track : to.motion->tracks) {
        GameObject* target = anim::ResolvePath(*go, track.path);
        Vector4 now;
        // Pose uses these for properties that the old state does not drive. The target is kept by
        // id, not by pointer, as it has to last over many frames. A value that cannot be read is
        // left out.
        if (target && anim::ReadValue(*target, track.property, now))
            run.held.push_back({target->id(), track.property, now});
    }
}

void Animator::Advance(float dt) {
    Bind();
    if (!bound_) return;
    dt *= speed;
    bool poseAgain = false;
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& run = layers_[li];
        const AnimatorLayer& layer = bound_->layers[li];
        if (run.state < 0) continue;
        const AnimatorStateDef& st = layer.states[static_cast<size_t>(run.state)];
        run.time += dt * st.speed;
        if (run.next >= 0) {
            run.nextTime += dt * layer.states[static_cast<size_t>(run.next)].speed;
            // The fade runs at the animator's speed but not at either state's own, so a state at
            // speed 2 does not shorten it.
            run.fade += dt;
            // The next state keeps the time it gathered while fading, so its motion does not jump.
            // With steps of 0.1 and a fade of 0.25, the third step makes it current at about 0.3.
            if (run.fade >= run.fadeDuration)
                run = LayerRun{run.next, run.nextTime, -1, 0, 0, 0, {}};
        }
    }
    // The pose the states reached; a state left this frame ends on it (an opening panel
    // ends fully shown even if the next state poses nothing).
    Pose();
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& run = layers_[li];
        const AnimatorLayer& layer = bound_->layers[li];
        // A fading layer takes no transition, not even from any state, until the fade has ended.
        if (run.state < 0 || run.next >= 0) continue;
        const AnimatorStateDef& st = layer.states[static_cast<size_t>(run.state)];
        // Nothing fired at these parameters, and nothing here waits on the state's time.
        if (run.quietAt == paramsSerial_ + 1) continue;
        const AnimatorTransition* pick = nullptr;
        // Any-state transitions go before the state's own, and within a list the first ready one
        // wins. Those leading to the current state are passed over, or a condition that stays true
        // would restart it each frame.
        for (const AnimatorTransition& tr : layer.anyState)
            if (tr.to != st.name && Ready(tr, run, st)) {
                pick = &tr;
                break;
            }
        if (!pick)
            for (const AnimatorTransition& tr : st.transitions)
                if (Ready(tr, run, st)) {
                    pick = &tr;
                    break;
                }
        if (pick) {
            // One transition a layer per call: the new state's own are first tested in the next
            // Advance.
            Enter(run, layer, *pick);
            poseAgain = true;
        } else if (std::none_of(layer.anyState.begin(), layer.anyState.end(), WaitsOnTime) &&
                   std::none_of(st.transitions.begin(), st.transitions.end(), WaitsOnTime)) {
            // The result now depends on the parameters alone, so the tests can rest until the
            // serial moves. Adding 1 keeps a mark of 0 from matching a serial of 0.
            run.quietAt = paramsSerial_ + 1;
        }
    }
    // Shows a state entered by a cut in this same frame. Procedural motions may therefore run
    // twice in one frame.
    if (poseAgain) Pose();
}

bool Animator::StandsStill(LayerRun& run, const AnimationClip& clip, GameObject& go) const {
    if (!HoldsStill(clip)) return false;
    const Transform* t = go.transform();
    for (const AnimationTrack& tr : clip.tracks) {
        // With at most one key this is what Evaluate returns at any time, including the zero
        // vector for a track without keys.
        const Vector4 v = tr.keys.empty() ? Vector4{} : tr.keys.front().value;
        switch (tr.property) {
            case AnimatedProperty::LocalPosition:
                // If something else has moved the object, the bits differ and Pose writes the
                // motion again, so a still state keeps its hold.
                if (!SameBits(t->localPosition(), Vector3{v.x, v.y, v.z})) return false;
                break;
            case AnimatedProperty::LocalRotation:
                // As a write stores it: normalised by the pose, then by the transform.
                if (!SameBits(t->localRotation(),
                              Quaternion(v.x, v.y, v.z, v.w).normalized().normalized()))
                    return false;
                break;
            case AnimatedProperty::LocalScale:
                if (!SameBits(t->localScale(), Vector3{v.x, v.y, v.z})) return false;
                break;
            case AnimatedProperty::Alpha: {
                // The pointer leads into a component, so it is looked up again once the components
                // epoch has moved. A null result is not kept and is looked up each time.
                if (!run.stillAlpha || run.stillComponents != GameObject::componentsEpoch()) {
                    run.stillAlpha = anim::AlphaOf(go);
                    run.stillComponents = GameObject::componentsEpoch();
                }
                // No group to fade: the write would do nothing either.
                if (run.stillAlpha && !SameBits(*run.stillAlpha, Mathf::Clamp01(v.x)))
                    return false;
                break;
            }
        }
    }
    return true;
}

void Animator::Pose() {
    GameObject* go = gameObject();
    if (!go || !bound_) return;
    // A layer whose still motion already stands as posed writes nothing again.
    bool still = true;
    // It is all or nothing: one layer that needs writing makes them all write. Layers are applied
    // in order and a later one overrides an earlier, so writing a single layer could put the wrong
    // one on top.
    for (size_t li = 0; li < layers_.size() && li < bound_->layers.size() && still; ++li) {
        LayerRun& run = layers_[li];
        if (run.state < 0) continue;
        const AnimatorStateDef& a = bound_->layers[li].states[static_cast<size_t>(run.state)];
        still = run.next < 0 && (!a.motion || StandsStill(run, *a.motion, *go));
    }
    if (still) return;
    // Keep the controller alive while motions run: a procedural motion may swap it.
    std::shared_ptr<AnimatorController> ctl = bound_;
    std::vector<anim::PoseValue> from, to;
    for (size_t li = 0; li < layers_.size() && li < ctl->layers.size(); ++li) {
        const LayerRun& run = layers_[li];
        const AnimatorLayer& layer = ctl->layers[li];
        if (run.state < 0) continue;
        const AnimatorStateDef& a = layer.states[static_cast<size_t>(run.state)];
        if (run.next < 0) {
            if (a.motion) a.motion->SampleAnimation(*go, a.motion->WrapTime(run.time));
            continue;
        }
        // Cross-fade: blend what the state being left sets with what the next one sets.
        const AnimatorStateDef& b = layer.states[static_cast<size_t>(run.next)];
        // A fade of 0.4 that has run for 0.1 gives a weight of 0.25 for the next state.
        float w = run.fadeDuration > 0 ? Mathf::Clamp01(run.fade / run.fadeDuration) : 1.0f;
        from.clear();
        to.clear();
        if (a.motion) anim::SamplePose(*a.motion, *go, a.motion->WrapTime(run.time), from);
        if (b.motion) anim::SamplePose(*b.motion, *go, b.motion->WrapTime(run.nextTime), to);
        // A property that only the old state sets stays in the list unblended. One that both set
        // is mixed: alpha 1 going to 0 at weight 0.25 gives 0.75.
        for (const anim::PoseValue& v : to) {
            auto it = std::find_if(from.begin(), from.end(), [&](const anim::PoseValue& f) {
                return f.target == v.target && f.property == v.property;
            });
            if (it != from.end()) {
                it->value = anim::Blend(v.property, it->value, v.value, w);
                continue;
            }
            auto held = std::find_if(run.held.begin(), run.held.end(), [&](const Held& h) {
                return h.target == v.target->id() && h.property == v.property;
            });
            // With neither an old track nor a held value there is nothing to blend from, so the
            // property is left alone until the fade is over.
            if (held != run.held.end())
                from.push_back(
                    {v.target, v.property, anim::Blend(v.property, held->value, v.value, w)});
        }
        anim::ApplyPose(from);
        // Procedural code writes directly and cannot be blended, so just one side runs: the old
        // state below half weight, the next from 0.5 on. It comes after ApplyPose, so its writes
        // stand.
        const AnimatorStateDef& lead = w < 0.5f ? a : b;
        if (lead.motion && lead.motion->procedural)
            lead.motion->procedural(*go, lead.motion->WrapTime(w < 0.5f ? run.time : run.nextTime));
    }
}

}  // namespace ws
