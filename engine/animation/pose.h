// Poses as values: what a clip would set on which object, so that an animator can blend
// the state it leaves with the state it enters before anything is written.
#pragma once

#include <string>
#include <vector>

#include "platform/animation.h"

namespace ws::anim {

struct PoseValue {
    GameObject* target;
    AnimatedProperty property;
    Vector4 value;
};

// The object a track path names under `root` (the root itself for ""), or null.
GameObject* ResolvePath(GameObject& root, const std::string& path);
// The property's present value on `target`; false when it has none (no CanvasGroup).
bool ReadValue(GameObject& target, AnimatedProperty p, Vector4& out);
void WriteValue(GameObject& target, AnimatedProperty p, Vector4 v);
// The alpha field of the object's CanvasGroup, or null when it has none.
float* AlphaOf(GameObject& go);
// `a` toward `b` by `w` in 0..1 (rotations along the shorter arc).
Vector4 Blend(AnimatedProperty p, Vector4 a, Vector4 b, float w);
// Appends what `clip` sets at clip time `time` (tracks only; procedural motions run apart).
void SamplePose(const AnimationClip& clip, GameObject& root, float time,
                std::vector<PoseValue>& out);
void ApplyPose(const std::vector<PoseValue>& pose);

}  // namespace ws::anim
