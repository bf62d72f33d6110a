// The clip player: clips by name, one playing at a time, on the scaled clock.
#include <algorithm>

#include "engine/animation/animation_system.h"
#include "platform/gameobject.h"

namespace ws {

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("animations", &Animation::animations)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("onlyWhenDrawn", &Animation::onlyWhenDrawn)
        .operation("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .operation("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

Animation::Animation(const Animation& other)
    : Component(other),
      clip(other.clip),
      animations(other.animations),
      playAutomatically(other.playAutomatically),
      onlyWhenDrawn(other.onlyWhenDrawn),
      states_((other.CatchUp(), other.states_)) {}

void Animation::CatchUp() const {
    if (!lagging_) return;
    AnimationSystem* sys = lagging_;
    sys->CatchUp(*this);
    sys->Rejoin(*this);
}

namespace {

// Whether a clip played at `speed` ends at playback time `time`. Frame steps summed in
// floats fall a hair short of the length; a clip that sets a rate of fire must not run a
// frame long.
bool EndsAt(const AnimationClip& c, float speed, float time) {
    constexpr float kSlack = 1e-5f;
    return c.wrapMode == WrapMode::Once && (speed >= 0 ? time >= c.length - kSlack : time <= kSlack);
}

}  // namespace

bool Animation::StepState(AnimationState& s, float dt) {
    s.time += dt * s.speed;
    return EndsAt(*s.clip, s.speed, s.time);
}

void Animation::StepTime(const float* steps, size_t count) const {
    // The states run apart, so each takes every frame in turn, as the frames would have;
    // the sums in locals, the same float operations in the same order.
    for (AnimationState& s : states_) {
        if (!s.playing || !s.clip) continue;
        const AnimationClip& c = *s.clip;
        const float speed = s.speed;
        float time = s.time;
        bool ended = false;
        if (c.wrapMode == WrapMode::Once) {
            for (size_t i = 0; i < count && !ended; ++i) {
                time += steps[i] * speed;
                ended = EndsAt(c, speed, time);
            }
        } else {
            for (size_t i = 0; i < count; ++i) time += steps[i] * speed;
        }
        s.time = ended ? 0.0f : time;
        if (ended) s.playing = false;
    }
}

void Animation::SyncStates() const {
    CatchUp();
    auto ensure = [this](const std::shared_ptr<AnimationClip>& c) {
        if (!c) return;
        for (AnimationState& s : states_)
            if (s.clip == c) return;
        for (AnimationState& s : states_)
            if (s.name == c->name) {
                // Scene data or code replaced the clip of that name.
                s.clip = c;
                return;
            }
        states_.push_back({c->name, c, 1.0f, 0.0f, false});
    };
    ensure(clip);
    for (const auto& c : animations) ensure(c);
}

AnimationState* Animation::Find(const std::string& name) const {
    SyncStates();
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationState* Animation::State(const std::string& name) { return Find(name); }

const std::deque<AnimationState>& Animation::states() const {
    SyncStates();
    return states_;
}

int Animation::GetClipCount() const { return static_cast<int>(states().size()); }

void Animation::AddClip(const std::shared_ptr<AnimationClip>& c, const std::string& name) {
    if (!c) return;
    if (name.empty() || name == c->name) {
        if (std::find(animations.begin(), animations.end(), c) == animations.end())
            animations.push_back(c);
        SyncStates();
        return;
    }
    SyncStates();
    for (AnimationState& s : states_)
        if (s.name == name) {
            s.clip = c;
            return;
        }
    states_.push_back({name, c, 1.0f, 0.0f, false});
}

bool Animation::Play() {
    if (!clip) return false;
    SyncStates();
    for (AnimationState& s : states_)
        if (s.clip == clip) return Play(s.name);
    return false;
}

bool Animation::Play(const std::shared_ptr<AnimationClip>& c) {
    if (!c) return false;
    AddClip(c);
    for (AnimationState& s : states_)
        if (s.clip == c) return Play(s.name);
    return false;
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = Find(name);
    if (!target) return false;
    for (AnimationState& s : states_) {
        if (&s == target) continue;
        s.playing = false;
        s.time = 0;
    }
    if (!target->playing) {
        target->playing = true;
        target->time = 0;
    }
    return true;
}

void Animation::Stop() {
    // Every state ends at rest whatever the frames set aside did to it.
    if (AnimationSystem* sys = lagging_) {
        sys->DropLag(*this);
        sys->Rejoin(*this);
    }
    for (AnimationState& s : states_) {
        s.playing = false;
        s.time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = Find(name)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    CatchUp();
    return std::any_of(states_.begin(), states_.end(),
                       [](const AnimationState& s) { return s.playing; });
}

bool Animation::IsPlaying(const std::string& name) const {
    AnimationState* s = Find(name);
    return s && s->playing;
}

void Animation::OnEnable() {
    if (Engine* e = Engine::current())
        if (auto* sys = e->Get<AnimationSystem>()) sys->Track(this);
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    if (Engine* e = Engine::current())
        if (auto* sys = e->Get<AnimationSystem>()) sys->Untrack(this);
}

void Animation::Advance(float dt, bool pose) {
    GameObject* go = gameObject();
    if (!go) return;
    CatchUp();
    // By index: a procedural motion may add clips while this runs.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.playing || !s.clip) continue;
        const AnimationClip& c = *s.clip;
        bool ended = StepState(s, dt);
        if (pose) {
            if (targets_.size() <= i) targets_.resize(i + 1);
            c.SampleAnimation(*go, c.WrapTime(s.time), targets_[i]);
        }
        if (ended) {
            s.playing = false;
            s.time = 0;
        }
    }
}

}  // namespace ws
