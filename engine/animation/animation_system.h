// The animation module's engine side: the subsystem that advances every enabled clip
// player and animator once per frame (after LateUpdate) and the registration of their
// types. Clips and animator set-ups are read from the content folder by the content
// readers of engine/scene (animation_files.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/animation.h"

namespace ws {

class AnimationSystem final : public Subsystem {
public:
    // Players and animators announce themselves while enabled; the first frame also picks
    // up any that were enabled before the system was added.
    void Track(Animation* c) { Track(c, nullptr); }
    void Track(Animator* c) { Track(nullptr, c); }
    void Untrack(Component* c);
    void Animate() override;
    // Whether this frame will be drawn; players that pose only drawn frames skip the rest.
    // A window draws every frame; a headless run only the frame of a screenshot.
    bool frameDrawn = false;

private:
    void AdoptExisting();
    void Track(Animation* player, Animator* animator);

    // Each tracked component with its kind, told at tracking, so the pass never asks.
    struct Tracked {
        ObjectId id;
        bool animator = false;
    };
    std::vector<Tracked> tracked_;
    bool adopted_ = false;
    bool animating_ = false;
};

void RegisterAnimationTypes();

}  // namespace ws
