// Clips (content/clips/X.json) and animator set-ups (content/animators/X.json): their
// readers, the asset providers that make them known by name, and the one call that gives
// an engine its animation system with those providers.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"

namespace ws {

// Makes clips and animator set-ups known by name: "X" is content/clips/X.json or
// content/animators/X.json, read the first time it is asked for. A file with an error is
// logged with the file and the place and its asset is then unknown.
void AddAnimationAssetProviders(const std::string& contentRoot);

// Adds the AnimationSystem and the providers to an engine.
AnimationSystem* InstallAnimation(Engine& engine, const std::string& contentRoot);

// The readers behind the providers. Motions of states are looked up with ws::Assets.
// On failure they return null and set `error` to "<file>: <json path>: <what>".
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& contentRoot,
                                                 const std::string& name, std::string* error);
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& contentRoot,
                                                           const std::string& name,
                                                           std::string* error);

}  // namespace ws
