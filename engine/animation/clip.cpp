// Keyframe tracks, clips and the properties they drive.
#include <algorithm>
#include <cmath>

#include "engine/animation/pose.h"
#include "platform/gameobject.h"
#include "platform/transform.h"

namespace ws {

namespace {

// Turns keyframe clips into values on a hierarchy of game objects. A track finds its value by
// blending the two keys around a time, its path is resolved from the animated root, and WriteValue
// stores the result in the transform or the alpha. Sampling either writes directly and then runs
// the clip's procedural part, or, through SamplePose and ApplyPose, collects the values first so
// that a cross-fade can mix them. Values of all kinds travel as a Vector4, with rotations as
// quaternions and alpha in x.
Vector4 FromQuat(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion ToQuat(Vector4 v) { return Quaternion(v.x, v.y, v.z, v.w); }
Vector3 Xyz(Vector4 v) { return {v.x, v.y, v.z}; }

}  // namespace

// The keys must be in ascending time, as the search is binary. Times outside them hold the end
// values. With keys 0 at time 0 and 10 at time 2, time 0.5 has weight 0.25 and gives 2.5.
Vector4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // The two tests above ensure a key on each side. Where two inner keys share a time, the later
    // one in the list takes over from that time on, which makes a step.
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float w = span > 0 ? (time - lo->time) / span : 1.0f;
    return anim::Blend(property, lo->value, hi->value, w);
}

// Rotations are given as Euler angles and stored as quaternions. Keys are appended, not sorted, so
// chained calls must go forward in time.
AnimationTrack& AnimationTrack::Key(float time, Vector3 v) {
    Vector4 value = property == AnimatedProperty::LocalRotation ? FromQuat(Quaternion::Euler(v))
                                                                : Vector4{v.x, v.y, v.z, 0};
    keys.push_back({time, value});
    return *this;
}

AnimationTrack& AnimationTrack::Key(float time, float value) {
    if (property == AnimatedProperty::Alpha)
        keys.push_back({time, {value, 0, 0, 0}});
    else
        Key(time, Vector3{value, value, value});
    return *this;
}

// Finish the returned track before adding another, as the reference points into the clip's list,
// which may move when it grows.
AnimationTrack& AnimationClip::AddTrack(std::string path, AnimatedProperty property) {
    tracks.push_back({std::move(path), property, {}});
    return tracks.back();
}

float AnimationClip::WrapTime(float t) const {
    if (length <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop:
            return Mathf::Repeat(t, length);
        case WrapMode::PingPong: {
            float p = Mathf::Repeat(t, 2 * length);
            // Folds the second half back. For length 2, time 3.5 lies 1.5 past the end and gives
            // 0.5, playing backwards.
            return length - std::fabs(p - length);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return Mathf::Clamp(t, 0.0f, length);
}

// The time is used as given, so callers wrap it first. A track whose path finds no object is
// skipped, and the procedural part runs last so that it can override the tracks.
void AnimationClip::SampleAnimation(GameObject& target, float time) const {
    for (const AnimationTrack& tr : tracks)
        if (GameObject* go = anim::ResolvePath(target, tr.path))
            anim::WriteValue(*go, tr.property, tr.Evaluate(time));
    if (procedural) procedural(target, time);
}

namespace {
// What Transform::Find answers for `path` (the first child of each step's name), and
// whether every step matched one child alone.
GameObject* ResolveAlone(GameObject& root, std::string_view path, bool& alone) {
    if (path.empty()) return &root;
    const Transform* cur = root.transform();
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : cur->children())
            if (c->gameObject()->name() == seg) {
                if (next) {
                    // The flag is cleared here and not set again, so one flag passed for a whole
                    // clip tells whether any track was ambiguous. The first match still stands.
                    alone = false;
                    break;
                }
                next = c;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur ? cur->gameObject() : nullptr;
}
}  // namespace

void AnimationClip::SampleAnimation(GameObject& target, float time, TrackTargets& kept) const {
    const uint64_t hierarchy = GameObject::hierarchyEpoch(), names = Object::namesEpoch();
    // The lookup is repeated when the clip, root, hierarchy, names or number of tracks differ, or
    // when the last one met an ambiguous path. A path that found nothing is kept as null under the
    // same checks.
    if (!kept.keep || kept.clip != this || kept.root != &target || kept.hierarchy != hierarchy ||
        kept.names != names || kept.targets.size() != tracks.size()) {
        kept.clip = this;
        kept.root = &target;
        kept.hierarchy = hierarchy;
        kept.names = names;
        kept.keep = true;
        kept.targets.clear();
        for (const AnimationTrack& tr : tracks)
            kept.targets.push_back(ResolveAlone(target, tr.path, kept.keep));
    }
    for (size_t i = 0; i < tracks.size(); ++i)
        if (GameObject* go = kept.targets[i])
            anim::WriteValue(*go, tracks[i].property, tracks[i].Evaluate(time));
    if (procedural) procedural(target, time);
}

namespace anim {

// The CanvasGroup belongs to the interface module; it is reached through reflection so
// that animation does not depend on it. Looked up until found, then kept.
float* AlphaOf(GameObject& go) {
    static const TypeInfo* group = nullptr;
    static const FieldInfo* alpha = nullptr;
    if (!alpha) {
        group = FindType("CanvasGroup");
        const FieldInfo* f = group ? group->FindField("alpha") : nullptr;
        // The field is accessed through a float pointer below, so one of another kind is refused.
        if (!f || f->type->kind != FieldKind::Float) return nullptr;
        alpha = f;
    }
    Component* c = go.GetComponent(group);
    return c ? static_cast<float*>(alpha->access(c)) : nullptr;
}

GameObject* ResolvePath(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

bool ReadValue(GameObject& target, AnimatedProperty p, Vector4& out) {
    Transform* t = target.transform();
    switch (p) {
        case AnimatedProperty::LocalPosition: {
            Vector3 v = t->localPosition();
            out = {v.x, v.y, v.z, 0};
            return true;
        }
        case AnimatedProperty::LocalRotation:
            out = FromQuat(t->localRotation());
            return true;
        case AnimatedProperty::LocalScale: {
            Vector3 v = t->localScale();
            out = {v.x, v.y, v.z, 0};
            return true;
        }
        case AnimatedProperty::Alpha:
            if (float* a = AlphaOf(target)) {
                out = {*a, 0, 0, 0};
                return true;
            }
            // No group, no value: `out` stays untouched and Enter holds nothing for this track.
            return false;
    }
    return false;
}

// Animator::StandsStill predicts the exact bits stored here, so a change to the normalising or
// clamping must be made there as well.
void WriteValue(GameObject& target, AnimatedProperty p, Vector4 v) {
    Transform* t = target.transform();
    switch (p) {
        case AnimatedProperty::LocalPosition:
            t->SetLocalPosition(Xyz(v));
            break;
        case AnimatedProperty::LocalRotation:
            t->SetLocalRotation(ToQuat(v).normalized());
            break;
        case AnimatedProperty::LocalScale:
            t->SetLocalScale(Xyz(v));
            break;
        case AnimatedProperty::Alpha:
            if (float* a = AlphaOf(target)) *a = Mathf::Clamp01(v.x);
            break;
    }
}

// Rotations turn along the arc by Slerp; other properties mix each component in a straight line.
Vector4 Blend(AnimatedProperty p, Vector4 a, Vector4 b, float w) {
    if (p == AnimatedProperty::LocalRotation)
        return FromQuat(Quaternion::Slerp(ToQuat(a), ToQuat(b), w));
    return {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w,
            a.w + (b.w - a.w) * w};
}

// Appends without clearing `out`, writes nothing to the objects and leaves out the procedural
// part, which the caller must run itself.
void SamplePose(const AnimationClip& clip, GameObject& root, float time,
                std::vector<PoseValue>& out) {
    for (const AnimationTrack& tr : clip.tracks)
        if (GameObject* go = ResolvePath(root, tr.path))
            out.push_back({go, tr.property, tr.Evaluate(time)});
}

void ApplyPose(const std::vector<PoseValue>& pose) {
    // Written in list order, so the last entry for the same target and property wins.
    for (const PoseValue& v : pose) WriteValue(*v.target, v.property, v.value);
}

}  // namespace anim
}  // namespace ws
