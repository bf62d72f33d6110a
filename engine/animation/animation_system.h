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
    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;
    ~AnimationSystem() override;

    // Players and animators announce themselves while enabled; the first frame also picks
    // up any that were enabled before the system was added.
    void Track(Animation* c) { Track(c, nullptr); }
    void Track(Animator* c) { Track(nullptr, c); }
    void Untrack(Component* c);
    void Animate() override;
    // Whether this frame will be drawn; players that pose only drawn frames skip the rest.
    // A window draws every frame; a headless run only the frame of a screenshot.
    bool frameDrawn = false;

    // Players set aside: those that pose only drawn frames, during undrawn ones.
    size_t setAsideCount() const { return setAside_.size(); }

private:
    friend class Animation;

    // Each tracked component with its kind, told at tracking, so the pass never asks, and
    // the order it was first tracked in, which the pass keeps.
    struct Tracked {
        ObjectId id;
        bool animator = false;
        uint64_t order = 0;
    };

    void AdoptExisting();
    void Track(Animation* player, Animator* animator);
    // Frames are numbered by the passes run; `skipped_` holds the steps of the frames from
    // `skippedBase_` on, for the players set aside.
    uint64_t frames() const { return skippedBase_ + skipped_.size(); }
    void CatchUp(const Animation& player);
    // Skips the frames not yet applied to a player (they no longer matter to it).
    void DropLag(const Animation& player) { player.lagFrom_ = frames(); }
    // Puts a player set aside back into the pass once its flag no longer asks for that.
    void Rejoin(const Animation& player);
    // Brings every player set aside up to date; with `rejoin` puts them back in the pass.
    void CatchUpAll(bool rejoin);

    std::vector<Tracked> tracked_;    // in `order`, with holes while animating
    std::vector<Tracked> setAside_;   // players not stepped until asked or drawn
    std::vector<float> skipped_;
    uint64_t skippedBase_ = 0;
    uint64_t nextOrder_ = 0;
    bool adopted_ = false;
    bool animating_ = false;
};

void RegisterAnimationTypes();

}  // namespace ws
