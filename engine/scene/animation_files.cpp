// Clips (content/clips/<name>.json) and animator set-ups (content/animators/<name>.json).
// The JSON reading and its error vocabulary are the scene module's, so that a bad clip is
// reported the way a bad scene is: file, JSON path, what was expected.
//
// A clip:
//   {"length": 0.25, "wrapMode": "Once",
//    "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], ...]}]}
//   property: "position" and "rotation" (Euler degrees) take [x, y, z]; "scale" takes
//   [x, y, z] or one number; "alpha" (the CanvasGroup's) takes a number. "length" defaults
//   to the last key's time; wrapMode is Once, Loop, PingPong or ClampForever.
// An animator set-up:
//   {"updateMode": "UnscaledTime",
//    "parameters": [{"name": "isOpen", "type": "bool", "default": false}],
//    "layers": [{"name": "Base", "defaultState": "Closed",
//                "states": [{"name": "Closed", "motion": "PanelHidden", "speed": 1}],
//                "transitions": [{"from": "Closed", "to": "Opening",
//                                 "conditions": [{"parameter": "isOpen", "is": true}],
//                                 "exitTime": 1, "duration": 0}]}]}
//   "from": "Any" tries the transition from every state. Float conditions are written
//   {"parameter": "speed", "greater": 0.1} or {"parameter": "speed", "less": 0.1}. A state
//   without a motion may give its "length" in seconds.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/scene/animation_files.h"
#include "engine/scene/scene_doc.h"
#include "platform/assets.h"
#include "platform/log.h"

namespace ws {

namespace {

using scene::Expected;
using scene::Fail;
using scene::Json;
using scene::Origin;

// Checks that `j` is an object and holds no key outside `keys`. A misspelt key such as "wrapmode"
// thus fails at its own path instead of being silently ignored. Missing keys are not noticed here;
// each reader tests for the ones it needs.
const Json& Object(const Json& j, const Origin& at, std::initializer_list<std::string_view> keys) {
    if (!j.is_object()) Expected(at, "an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || it.key() == k;
        if (!known) Fail(at.Key(it.key()), "unknown key");
    }
    return j;
}

// Hands back the same reference it was given, so a caller can check and bind in one expression.
const Json& Array(const Json& j, const Origin& at) {
    if (!j.is_array()) Expected(at, "an array", j);
    return j;
}

float Number(const Json& j, const Origin& at) { return FloatOf(j, at); }

// Zero passes, which matters for a first key at time 0 and for a transition with duration 0.
float NonNegative(const Json& j, const Origin& at) {
    float v = Number(j, at);
    if (v < 0) Fail(at, "must not be negative");
    return v;
}

std::string String(const Json& j, const Origin& at) {
    if (!j.is_string()) Expected(at, "a string", j);
    return j.get<std::string>();
}

// With `numberToo` a lone number fills all three components, so 2 reads as {2, 2, 2}. ReadTrack
// asks for that only for scale.
Vector3 Vec3(const Json& j, const Origin& at, bool numberToo) {
    if (numberToo && j.is_number()) {
        float s = FloatOf(j, at);
        return {s, s, s};
    }
    // The size is tested before the elements are indexed. A wrong element is reported as a wrong
    // shape of the whole value, at the value's own path.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
        Expected(at, numberToo ? "[x, y, z] or a number" : "[x, y, z]", j);
    return {FloatOf(j[0], at.Index(0)), FloatOf(j[1], at.Index(1)), FloatOf(j[2], at.Index(2))};
}

// The match is exact and case matters. Fail throws, so no value has to be returned after it.
AnimatedProperty PropertyNamed(const Json& j, const Origin& at) {
    std::string s = String(j, at);
    if (s == "position") return AnimatedProperty::LocalPosition;
    if (s == "rotation") return AnimatedProperty::LocalRotation;
    if (s == "scale") return AnimatedProperty::LocalScale;
    if (s == "alpha") return AnimatedProperty::Alpha;
    Fail(at, "expected \"position\", \"rotation\", \"scale\" or \"alpha\", got \"" + s + "\"");
}

WrapMode WrapNamed(const Json& j, const Origin& at) {
    std::string s = String(j, at);
    if (s == "Once") return WrapMode::Once;
    if (s == "Loop") return WrapMode::Loop;
    if (s == "PingPong") return WrapMode::PingPong;
    if (s == "ClampForever") return WrapMode::ClampForever;
    Fail(at, "expected Once, Loop, PingPong or ClampForever, got \"" + s + "\"");
}

// A well-formed key, read without naming its place: a clip has hundreds, and the names are
// wanted only by the errors, which the full reading below gives for any other key.
bool PlainKey(const Json& key, AnimationTrack& tr) {
    // Returns false for a key it cannot take and leaves `tr` as it was, because tr.Key is called
    // only once the time and the whole value have been read. ReadTrack can therefore read the same
    // key again from the start without adding it twice.
    float time = 0;
    // The order of the tests matters: `time` holds the key's time only after TryFloat has
    // succeeded. Equal times are allowed, so 0, 0.25, 0.25 passes, while 0.25 followed by 0.2 is
    // refused.
    if (!key.is_array() || key.size() != 2 || !scene::TryFloat(key[0], time) || time < 0 ||
        (!tr.keys.empty() && time < tr.keys.back().time))
        return false;
    const Json& v = key[1];
    float a = 0;
    Vector3 p;
    // The property decides the shape of the value: alpha takes only a number, the others take
    // three numbers, and scale also takes a single one.
    if (tr.property == AnimatedProperty::Alpha) {
        if (!scene::TryFloat(v, a)) return false;
        tr.Key(time, a);
    } else if (v.is_array() && v.size() == 3 && scene::TryFloat(v[0], p.x) &&
               scene::TryFloat(v[1], p.y) && scene::TryFloat(v[2], p.z)) {
        tr.Key(time, p);
    } else if (tr.property == AnimatedProperty::LocalScale && scene::TryFloat(v, a)) {
        tr.Key(time, Vector3{a, a, a});
    } else {
        return false;
    }
    return true;
}

// The property has to be read before the keys, since it decides how each value is read and which
// overload of tr.Key stores it.
AnimationTrack ReadTrack(const Json& j, const Origin& at) {
    Object(j, at, {"path", "property", "keys"});
    AnimationTrack tr;
    if (j.contains("path")) tr.path = String(j["path"], at.Key("path"));
    if (!j.contains("property")) Fail(at, "a track needs a \"property\"");
    tr.property = PropertyNamed(j["property"], at.Key("property"));
    if (!j.contains("keys")) Fail(at, "a track needs \"keys\"");
    const Json& keys = Array(j["keys"], at.Key("keys"));
    // ReadClip takes the last key of each track without testing for one, so a track without keys
    // must not get past this point.
    if (keys.empty()) Fail(at.Key("keys"), "a track needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        // The quick path takes the well-formed keys. The rest of the loop repeats its checks one
        // at a time, with an Origin for each part, so that the error names the exact element at
        // fault.
        if (PlainKey(keys[i], tr)) continue;
        Origin k = at.Key("keys").Index(i);
        if (!keys[i].is_array() || keys[i].size() != 2) Expected(k, "[time, value]", keys[i]);
        float time = NonNegative(keys[i][0], k.Index(0));
        // Comparing with the last key is enough, because the keys before it passed the same test
        // and are already in order.
        if (!tr.keys.empty() && time < tr.keys.back().time)
            Fail(k.Index(0), "key times must not go back");
        const Json& v = keys[i][1];
        if (tr.property == AnimatedProperty::Alpha)
            tr.Key(time, Number(v, k.Index(1)));
        else
            tr.Key(time, Vec3(v, k.Index(1), tr.property == AnimatedProperty::LocalScale));
    }
    return tr;
}

// Builds the clip without its name, which Load fills in from the file's name. A clip with no
// "tracks" is accepted.
std::shared_ptr<AnimationClip> ReadClip(const Json& j, const Origin& at) {
    Object(j, at, {"length", "wrapMode", "tracks"});
    auto clip = std::make_shared<AnimationClip>();
    if (j.contains("wrapMode")) clip->wrapMode = WrapNamed(j["wrapMode"], at.Key("wrapMode"));
    if (j.contains("tracks")) {
        const Json& tracks = Array(j["tracks"], at.Key("tracks"));
        for (size_t i = 0; i < tracks.size(); ++i)
            clip->tracks.push_back(ReadTrack(tracks[i], at.Key("tracks").Index(i)));
    }
    // The default length is the latest end of all tracks: tracks ending at 0.25 and 0.4 give 0.4,
    // and a clip without tracks gives 0. Key times never go back within a track, so its last key
    // is its latest.
    float last = 0;
    for (const AnimationTrack& tr : clip->tracks) last = std::max(last, tr.keys.back().time);
    // A "length" in the file wins even when it is shorter than the last key's time.
    clip->length = j.contains("length") ? NonNegative(j["length"], at.Key("length")) : last;
    return clip;
}

// Checks only the condition's own form. Whether the parameter exists, and whether its type suits
// the test, is checked in ReadLayer, which has the controller at hand.
AnimatorCondition ReadCondition(const Json& j, const Origin& at) {
    Object(j, at, {"parameter", "is", "greater", "less"});
    AnimatorCondition c;
    if (!j.contains("parameter")) Fail(at, "a condition needs a \"parameter\"");
    c.parameter = String(j["parameter"], at.Key("parameter"));
    // Counting the tests catches both none and several: {"greater": 0.1, "less": 0.5} counts 2 and
    // is refused, so the branches below can rely on exactly one being there.
    int tests = static_cast<int>(j.contains("is")) + static_cast<int>(j.contains("greater")) +
                static_cast<int>(j.contains("less"));
    if (tests != 1) Fail(at, "a condition needs one of \"is\", \"greater\" or \"less\"");
    if (j.contains("is")) {
        if (!j["is"].is_boolean()) Expected(at.Key("is"), "true or false", j["is"]);
        c.mode = j["is"].get<bool>() ? AnimatorCondition::Mode::IsTrue
                                     : AnimatorCondition::Mode::IsFalse;
    } else if (j.contains("greater")) {
        c.mode = AnimatorCondition::Mode::Greater;
        c.threshold = Number(j["greater"], at.Key("greater"));
    } else {
        c.mode = AnimatorCondition::Mode::Less;
        c.threshold = Number(j["less"], at.Key("less"));
    }
    return c;
}

// The source state goes out through `from` and not in the result, because ReadLayer needs it to
// choose the list that will hold the transition.
AnimatorTransition ReadTransition(const Json& j, const Origin& at, std::string& from) {
    Object(j, at, {"from", "to", "conditions", "exitTime", "duration"});
    AnimatorTransition tr;
    if (!j.contains("from") || !j.contains("to"))
        Fail(at, "a transition needs \"from\" and \"to\"");
    from = String(j["from"], at.Key("from"));
    tr.to = String(j["to"], at.Key("to"));
    if (j.contains("conditions")) {
        const Json& cs = Array(j["conditions"], at.Key("conditions"));
        for (size_t i = 0; i < cs.size(); ++i)
            tr.conditions.push_back(ReadCondition(cs[i], at.Key("conditions").Index(i)));
    }
    // It is the presence of the key that counts, not its value: "exitTime": 0 still sets
    // hasExitTime, and so satisfies ReadLayer's demand for a condition or an exit time.
    if (j.contains("exitTime")) {
        tr.hasExitTime = true;
        tr.exitTime = NonNegative(j["exitTime"], at.Key("exitTime"));
    }
    if (j.contains("duration")) tr.duration = NonNegative(j["duration"], at.Key("duration"));
    return tr;
}

// Reads all the states before the first transition, so a transition may name states in any order.
// `ctl` must already hold its parameters, since the conditions are checked against them.
AnimatorLayer ReadLayer(const Json& j, const Origin& at, const AnimatorController& ctl) {
    Object(j, at, {"name", "defaultState", "states", "transitions"});
    AnimatorLayer layer;
    if (j.contains("name")) layer.name = String(j["name"], at.Key("name"));
    if (j.contains("defaultState"))
        layer.defaultState = String(j["defaultState"], at.Key("defaultState"));
    if (!j.contains("states")) Fail(at, "a layer needs \"states\"");
    const Json& states = Array(j["states"], at.Key("states"));
    for (size_t i = 0; i < states.size(); ++i) {
        Origin s = at.Key("states").Index(i);
        Object(states[i], s, {"name", "motion", "speed", "length"});
        AnimatorStateDef st;
        if (!states[i].contains("name")) Fail(s, "a state needs a \"name\"");
        st.name = String(states[i]["name"], s.Key("name"));
        // Transitions and the default state refer to states by name, so a name has to stand for
        // one state within its layer. The new state is not in the list yet and cannot match
        // itself.
        if (layer.FindState(st.name) >= 0)
            Fail(s.Key("name"), "a second state \"" + st.name + "\"");
        // A null motion counts the same as none at all.
        if (states[i].contains("motion") && !states[i]["motion"].is_null()) {
            std::string m = String(states[i]["motion"], s.Key("motion"));
            // The look-up may itself load the clip's file through a provider, so the providers
            // have to be added before an animator is read. If that file has an error, the provider
            // logs the details and this message says only that the name is unknown.
            st.motion = Assets::Find<AnimationClip>(m);
            if (!st.motion) Fail(s.Key("motion"), "no AnimationClip named \"" + m + "\"");
        }
        // Read with Number and not NonNegative, so a negative speed is accepted.
        if (states[i].contains("speed")) st.speed = Number(states[i]["speed"], s.Key("speed"));
        if (states[i].contains("length"))
            st.length = NonNegative(states[i]["length"], s.Key("length"));
        layer.states.push_back(std::move(st));
    }
    if (layer.states.empty()) Fail(at.Key("states"), "a layer needs at least one state");
    if (j.contains("transitions")) {
        const Json& ts = Array(j["transitions"], at.Key("transitions"));
        for (size_t i = 0; i < ts.size(); ++i) {
            Origin t = at.Key("transitions").Index(i);
            std::string from;
            AnimatorTransition tr = ReadTransition(ts[i], t, from);
            if (layer.FindState(tr.to) < 0) Fail(t.Key("to"), "no state \"" + tr.to + "\"");
            // Without either there would be nothing in the set-up to say when the transition is to
            // be taken.
            if (tr.conditions.empty() && !tr.hasExitTime)
                Fail(t, "a transition needs a condition or an exit time");
            for (size_t c = 0; c < tr.conditions.size(); ++c) {
                const AnimatorCondition& cond = tr.conditions[c];
                Origin where = t.Key("conditions").Index(c);
                const AnimatorParameter* p = ctl.FindParameter(cond.parameter);
                if (!p) Fail(where.Key("parameter"), "no parameter \"" + cond.parameter + "\"");
                bool isBool = cond.mode == AnimatorCondition::Mode::IsTrue ||
                              cond.mode == AnimatorCondition::Mode::IsFalse;
                // Compares two yes-or-no answers, so it catches both mismatches: "is" on a float
                // parameter gives true against false, and "greater" on a bool parameter gives
                // false against true.
                if (isBool != (p->type == AnimatorParameter::Type::Bool))
                    Fail(where, isBool ? "\"is\" tests a bool parameter"
                                       : "\"greater\" and \"less\" test a float parameter");
            }
            // Tested before the look-up by name, so "Any" always means every state here, even if
            // the layer has a state of that name.
            if (from == "Any") {
                layer.anyState.push_back(std::move(tr));
                continue;
            }
            // The transition is stored with its source state, in file order. The states list no
            // longer grows at this point, so the index stays good.
            int idx = layer.FindState(from);
            if (idx < 0) Fail(t.Key("from"), "no state \"" + from + "\"");
            layer.states[static_cast<size_t>(idx)].transitions.push_back(std::move(tr));
        }
    }
    return layer;
}

// Parameters are read before layers, whatever their order in the file, because ReadLayer looks up
// each condition's parameter in the controller built so far.
std::shared_ptr<AnimatorController> ReadController(const Json& j, const Origin& at) {
    Object(j, at, {"updateMode", "parameters", "layers"});
    auto ctl = std::make_shared<AnimatorController>();
    if (j.contains("updateMode")) {
        std::string m = String(j["updateMode"], at.Key("updateMode"));
        if (m == "Normal")
            ctl->updateMode = AnimatorUpdateMode::Normal;
        else if (m == "UnscaledTime")
            ctl->updateMode = AnimatorUpdateMode::UnscaledTime;
        else
            Fail(at.Key("updateMode"), "expected Normal or UnscaledTime, got \"" + m + "\"");
    }
    if (j.contains("parameters")) {
        const Json& ps = Array(j["parameters"], at.Key("parameters"));
        for (size_t i = 0; i < ps.size(); ++i) {
            Origin p = at.Key("parameters").Index(i);
            Object(ps[i], p, {"name", "type", "default"});
            AnimatorParameter param;
            if (!ps[i].contains("name") || !ps[i].contains("type"))
                Fail(p, "a parameter needs a \"name\" and a \"type\"");
            param.name = String(ps[i]["name"], p.Key("name"));
            // Conditions find parameters by name, so a second one of the same name is refused
            // before it is added.
            if (ctl->FindParameter(param.name))
                Fail(p.Key("name"), "a second parameter \"" + param.name + "\"");
            std::string type = String(ps[i]["type"], p.Key("type"));
            if (type == "bool")
                param.type = AnimatorParameter::Type::Bool;
            else if (type == "float")
                param.type = AnimatorParameter::Type::Float;
            else
                Fail(p.Key("type"), "expected \"bool\" or \"float\", got \"" + type + "\"");
            if (ps[i].contains("default")) {
                const Json& d = ps[i]["default"];
                if (param.type == AnimatorParameter::Type::Bool) {
                    if (!d.is_boolean()) Expected(p.Key("default"), "true or false", d);
                    // A bool default is kept as 1 or 0 in the same field that holds a float
                    // parameter's default.
                    param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                } else {
                    param.defaultValue = Number(d, p.Key("default"));
                }
            }
            ctl->parameters.push_back(std::move(param));
        }
    }
    if (!j.contains("layers")) Fail(at, "an animator needs \"layers\"");
    const Json& ls = Array(j["layers"], at.Key("layers"));
    if (ls.empty()) Fail(at.Key("layers"), "an animator needs at least one layer");
    for (size_t i = 0; i < ls.size(); ++i)
        ctl->layers.push_back(ReadLayer(ls[i], at.Key("layers").Index(i), *ctl));
    // An empty or missing defaultState passes; any other must name a state of its own layer. This
    // runs after all layers are read, so an error inside a later layer is reported ahead of a
    // wrong default in an earlier one.
    for (size_t i = 0; i < ctl->layers.size(); ++i) {
        const AnimatorLayer& layer = ctl->layers[i];
        if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
            Fail(at.Key("layers").Index(i).Key("defaultState"),
                 "no state \"" + layer.defaultState + "\"");
    }
    return ctl;
}

// The shared path of both loaders: checks the name, reads the JSON, lets `read` build the asset
// and turns a SceneError into a message and null. Name "PanelHidden" in folder "clips" is read
// from clips/PanelHidden.json under `root`. Exceptions of other types pass through to the caller.
template <typename T>
std::shared_ptr<T> Load(const std::string& root, const std::string& folder, const std::string& name,
                        std::string* error,
                        std::shared_ptr<T> (*read)(const Json&, const Origin&)) {
    std::string rel = folder + "/" + name + ".json";
    try {
        // The name is checked before anything is read from disk, and inside the try, so that a bad
        // name comes back as an error message like any other.
        if (!scene::IsSafeName(name)) Fail({rel, ""}, "is not a content name");
        std::shared_ptr<T> asset = read(scene::ReadJsonFile(root, rel), Origin{rel, ""});
        // The file's name is the only source of the asset's name: both readers refuse a "name" key
        // at the top level.
        asset->name = name;
        return asset;
    } catch (const scene::SceneError& e) {
        if (error) *error = e.message;
        return nullptr;
    }
}

}  // namespace

// Reads the file anew on each call and registers nothing; it is Assets::Find that keeps a loaded
// clip for the next request.
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& contentRoot,
                                                 const std::string& name, std::string* error) {
    return Load<AnimationClip>(contentRoot, "clips", name, error, &ReadClip);
}

// Also uncached, but its states' motions go through Assets::Find, so an engine must be current
// when a state names one.
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& contentRoot,
                                                           const std::string& name,
                                                           std::string* error) {
    return Load<AnimatorController>(contentRoot, "animators", name, error, &ReadController);
}

// Adds to the registry of the current engine. The lambdas keep their own copy of contentRoot,
// because they are called long after this function has returned.
void AddAnimationAssetProviders(const std::string& contentRoot) {
    // A name with no file is simply not ours (another provider or code may make it); a
    // file with an error is logged, since the caller only learns that the name is unknown.
    Assets::AddProvider(AnimationClip::kAssetKind,
                        [contentRoot](const std::string& name) -> std::shared_ptr<Asset> {
                            // The name is tested first, so that a path is built only from a name
                            // that passed.
                            if (!scene::IsSafeName(name) ||
                                !scene::ContentFileExists(contentRoot, "clips/" + name + ".json"))
                                return nullptr;
                            std::string error;
                            // On an error the provider returns null, which the registry does not
                            // store, so asking for the same name again reads the file and logs the
                            // error again.
                            auto clip = LoadAnimationClip(contentRoot, name, &error);
                            if (!clip) Log::Error(error);
                            return clip;
                        });
    // Works like the clip provider, but loading a set-up calls Assets::Find for its motions, so a
    // clip provider may run in the middle of this one.
    Assets::AddProvider(
        AnimatorController::kAssetKind,
        [contentRoot](const std::string& name) -> std::shared_ptr<Asset> {
            if (!scene::IsSafeName(name) ||
                !scene::ContentFileExists(contentRoot, "animators/" + name + ".json"))
                return nullptr;
            std::string error;
            auto ctl = LoadAnimatorController(contentRoot, name, &error);
            if (!ctl) Log::Error(error);
            return ctl;
        });
}

// An AnimationSystem the engine already has is reused, and the engine owns the one returned.
AnimationSystem* InstallAnimation(Engine& engine, const std::string& contentRoot) {
    AnimationSystem* sys = engine.Get<AnimationSystem>();
    if (!sys) sys = engine.Add(std::make_unique<AnimationSystem>());
    sys->frameDrawn = !engine.config().headless;
    // Assets::AddProvider works on the current engine, so `engine` is made current for the call
    // and the previous one is put back afterwards. Without the swap the providers could end up in
    // another engine's registry.
    Engine* prev = Engine::SwapCurrent(&engine);
    AddAnimationAssetProviders(contentRoot);
    Engine::SwapCurrent(prev);
    return sys;
}

}  // namespace ws
