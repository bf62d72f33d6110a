// Animation: clips that move an object and its children (local position, rotation, scale)
// and fade interface panels (a CanvasGroup's alpha) from keyframes or from code; the clip
// player `Animation`, which plays one clip at a time by name; and the `Animator`, a state
// machine per layer whose transitions follow bool and float parameters. The engine advances
// both once per frame, after LateUpdate: players on the scaled clock, animators on the
// scaled or the real clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ws {

class AnimationSystem;

// What happens when playback runs past a clip's end.
enum class WrapMode {
    Once,          // stop at the end, leaving the last pose
    Loop,          // start over
    PingPong,      // run back and forth
    ClampForever,  // hold the last pose and keep playing
};

enum class AnimatedProperty {
    LocalPosition,  // xyz
    LocalRotation,  // a quaternion, xyzw
    LocalScale,     // xyz (an interface element's scale is its local scale)
    Alpha,          // x: the alpha of the CanvasGroup on the target
};

struct Keyframe {
    float time = 0;
    Vector4 value;
};

// One property of one object over time, linear between keys (rotations along the shorter
// arc), held before the first key and after the last.
struct AnimationTrack {
    std::string path;  // from the animated object ("Arm/Hand"); empty: the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // in time order

    Vector4 Evaluate(float time) const;
    AnimationTrack& Key(float time, Vector3 v);    // position, scale, or Euler degrees
    AnimationTrack& Key(float time, float alpha);  // alpha, or a uniform scale
};

struct TrackTargets;

class AnimationClip : public Asset {
public:
    static constexpr const char* kAssetKind = "AnimationClip";

    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    // A motion made in code, called after the tracks with the animated object and the
    // clip time (already wrapped).
    std::function<void(GameObject& target, float time)> procedural;

    AnimationTrack& AddTrack(std::string path, AnimatedProperty property);
    // Clip time for a playback time, by the wrap mode.
    float WrapTime(float playbackTime) const;
    // Poses the object (and the children its tracks name) at clip time `time`.
    void SampleAnimation(GameObject& target, float time) const;
    // The same, finding the objects the tracks name through `kept` (see TrackTargets).
    void SampleAnimation(GameObject& target, float time, TrackTargets& kept) const;
};

// The objects a clip's tracks name under one object, kept between poses: found again only
// after a parent, active flag, destroy or name changed somewhere, or for another clip or
// object, and never kept where a step of a path matched more than one child (the first of
// them could change with the siblings' order).
struct TrackTargets {
    const AnimationClip* clip = nullptr;
    const GameObject* root = nullptr;
    uint64_t hierarchy = 0, names = 0;
    bool keep = false;
    std::vector<GameObject*> targets;  // one per track, null where nothing is named
};

// The playback of one clip in a player, reached by the clip's name.
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    float time = 0;  // playback seconds since the clip started (before wrapping)
    bool playing = false;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
};

// The clip player: plays clips by name, one at a time, on the scaled clock. A clip played
// with the default wrap mode Once stops after length / speed seconds.
class Animation : public Component {
public:
    static void Reflect(TypeBuilder<Animation>& t);

    std::shared_ptr<AnimationClip> clip;                     // the default clip
    std::vector<std::shared_ptr<AnimationClip>> animations;  // every clip it can play
    bool playAutomatically = true;                           // play the default clip when enabled
    // Poses the object only in frames that are drawn; the clips' time runs on either way.
    // For motion that nothing but the picture depends on (a bird's wing beat), so that a
    // headless run does not pay for it: there the player is set aside after its first
    // undrawn frame, and the frames it let pass are applied to its clips' time at the next
    // call on the player or drawn frame (a state pointer kept from earlier shows the time as
    // of the last call). Cleared, the flag takes effect at the next drawn frame or call.
    bool onlyWhenDrawn = false;

    Animation() = default;
    // A copy starts from the present playback of the original.
    Animation(const Animation& other);

    // Plays a clip from its start, stopping the others; a clip already playing goes on.
    // False when there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    // Adds the clip to the list first when it is not there.
    bool Play(const std::shared_ptr<AnimationClip>& c);
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // The state of a clip by name (its speed, time), or null.
    AnimationState* operator[](const std::string& name) { return State(name); }
    AnimationState* State(const std::string& name);
    void AddClip(const std::shared_ptr<AnimationClip>& c, const std::string& name = {});
    int GetClipCount() const;
    const std::deque<AnimationState>& states() const;

    void OnEnable() override;
    void OnDisable() override;

    // Engine: advances the playing clips by `dt` scaled seconds and, with `pose`, poses the
    // object.
    void Advance(float dt, bool pose = true);

private:
    friend class AnimationSystem;

    void SyncStates() const;
    AnimationState* Find(const std::string& name) const;
    // Applies the frames the system let pass while the player was set aside.
    void CatchUp() const;
    // Runs a playing state's time on by `dt`; true when a clip played Once ended with it.
    static bool StepState(AnimationState& s, float dt);
    // Runs the playing states' time on through frames of these steps, stopping the clips
    // that end, as that many frames that pose nothing would.
    void StepTime(const float* steps, size_t count) const;

    // Kept in step with `clip` and `animations` on each use; a deque, so state pointers
    // handed out stay valid as clips are added.
    mutable std::deque<AnimationState> states_;
    // Where each state's tracks land, by the state's place in states_.
    std::vector<TrackTargets> targets_;
    // Set aside by this system: its frames from `lagFrom_` on are not applied yet.
    mutable AnimationSystem* lagging_ = nullptr;
    mutable uint64_t lagFrom_ = 0;
};

// --- animators ---

enum class AnimatorUpdateMode {
    Normal,        // the scaled clock
    UnscaledTime,  // the real clock: runs while the game is frozen
};

struct AnimatorParameter {
    enum class Type { Bool, Float };
    std::string name;
    Type type = Type::Bool;
    float defaultValue = 0;  // bools: 0 or 1
};

struct AnimatorCondition {
    enum class Mode { IsTrue, IsFalse, Greater, Less };
    std::string parameter;
    Mode mode = Mode::IsTrue;
    float threshold = 0;
};

// Taken when all its conditions hold and, with an exit time, once the state has run that
// many lengths (0.75: three quarters of the way through its first play).
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;  // seconds of cross-fade; the state changes when it ends
};

struct AnimatorStateDef {
    std::string name;
    std::shared_ptr<AnimationClip> motion;  // may be null: a state that poses nothing
    float speed = 1;
    float length = 0;  // seconds, for a state without a motion
    std::vector<AnimatorTransition> transitions;

    float Length() const { return motion ? motion->length : length; }
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> anyState;  // tried from every state, before its own

    int FindState(std::string_view name) const;  // -1 when there is none
};

// An animator set-up: parameters, and layers of states and transitions. Loaded from
// content/animators/<name>.json, or made in code.
class AnimatorController : public Asset {
public:
    static constexpr const char* kAssetKind = "AnimatorController";

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    const AnimatorParameter* FindParameter(std::string_view name) const;
    // Empty when every state and parameter named by the layers exists, else what is wrong.
    std::string Validate() const;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // lengths run since the state was entered
    float length = 0;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    static void Reflect(TypeBuilder<Animator>& t);

    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    // The clock it runs on; unset: the one its controller names.
    std::optional<AnimatorUpdateMode> updateMode;
    AnimatorUpdateMode effectiveUpdateMode() const;

    // Parameters. Unknown names, or a name of the other type, log a warning and change
    // nothing; reading them gives false or 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // Moves the parameter toward `value`, smoothly over about `dampTime` seconds, by one
    // step of `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The state a layer is in (during a cross-fade: the one it leaves). Empty name when
    // there is no controller or no such layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    std::string GetCurrentStateName(int layer) const;
    bool IsName(int layer, std::string_view name) const;
    bool IsInTransition(int layer) const;
    int layerCount() const;
    // Jumps a layer to a state at once, from its start.
    void Play(const std::string& state, int layer = 0);

    void OnEnable() override;
    void OnDisable() override;

    // Engine: advances the state machines by `dt` seconds of their clock and poses the object.
    void Advance(float dt);

private:
    struct Param {
        std::string name;
        AnimatorParameter::Type type;
        float value;
        float velocity;  // for damped floats
    };
    // What a cross-fade starts from where the state being left poses nothing.
    struct Held {
        ObjectId target;
        AnimatedProperty property;
        Vector4 value;
    };
    struct LayerRun {
        int state = -1;
        float time = 0;  // seconds in the state, times the state's speed
        int next = -1;   // the state being faded into, or -1
        float nextTime = 0;
        float fade = 0, fadeDuration = 0;
        std::vector<Held> held;
        // The state's transitions were all tried and none could fire at this parameter
        // serial plus one (0: not known). Only for states whose transitions wait on
        // parameters alone, not on time.
        uint64_t quietAt = 0;
        // The still motion last posed whole on the object: its CanvasGroup alpha, kept
        // while no component came or went anywhere (GameObject::componentsEpoch).
        float* stillAlpha = nullptr;
        uint64_t stillComponents = 0;
    };

    // Builds the run-time state when the controller changed. Until then (scene data and
    // code may set the controller at any point) the readers answer from its defaults.
    void Bind();
    bool bound() const { return controller && bound_ == controller; }
    Param* FindParam(std::string_view name, AnimatorParameter::Type type, bool warn);
    float ReadParam(std::string_view name, AnimatorParameter::Type type) const;
    float DefaultParam(std::string_view name, AnimatorParameter::Type type) const;
    void WarnOnce(std::string_view name, AnimatorParameter::Type type);
    // The state a layer is in and its time, from the run or the controller's defaults;
    // null when there is none.
    const AnimatorStateDef* CurrentState(int layer, float& time) const;
    bool Ready(const AnimatorTransition& tr, const LayerRun& run,
               const AnimatorStateDef& state) const;
    void Enter(LayerRun& run, const AnimatorLayer& layer, const AnimatorTransition& tr);
    void Pose();
    // Whether the layer's still motion already stands as posed (writing it would change
    // nothing).
    bool StandsStill(LayerRun& run, const AnimationClip& clip, GameObject& go) const;
    void ParamChanged() { ++paramsSerial_; }

    std::shared_ptr<AnimatorController> bound_;
    uint64_t paramsSerial_ = 0;  // moves on whenever a parameter's value changes
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    std::vector<std::string> warned_;
};

}  // namespace ws
