// Advances the enabled clip players and animators once per frame, after LateUpdate.
#include "engine/animation/animation_system.h"

#include <algorithm>

namespace ws {

void AnimationSystem::Track(Animation* player, Animator* animator) {
    ObjectId id = player ? player->id() : animator->id();
    auto same = [id](const Tracked& t) { return t.id == id; };
    if (std::find_if(tracked_.begin(), tracked_.end(), same) == tracked_.end())
        tracked_.push_back({id, animator != nullptr});
}

void AnimationSystem::Untrack(Component* c) {
    ObjectId id = c->id();
    auto it = std::find_if(tracked_.begin(), tracked_.end(),
                           [id](const Tracked& t) { return t.id == id; });
    if (it == tracked_.end()) return;
    // While animating, leave a hole so that the pass in progress keeps its place.
    if (animating_)
        it->id = ObjectId{};
    else
        tracked_.erase(it);
}

void AnimationSystem::AdoptExisting() {
    adopted_ = true;
    Engine::Require().ForEachLiveObject([this](GameObject* go) {
        for (auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* player = dynamic_cast<Animation*>(c.get())) Track(player);
            else if (auto* animator = dynamic_cast<Animator*>(c.get())) Track(animator);
        }
    });
}

void AnimationSystem::Animate() {
    if (!adopted_) AdoptExisting();
    const Clock& clock = Engine::Require().clock();
    animating_ = true;
    // Components enabled during the pass join it; their first step is next frame's.
    size_t n = tracked_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(detail::LookupObject(tracked_[i].id));
        if (!c) {
            tracked_[i].id = ObjectId{};
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;
        if (!tracked_[i].animator) {
            auto* player = static_cast<Animation*>(c);
            player->Advance(clock.deltaTime, frameDrawn || !player->onlyWhenDrawn);
        } else {
            auto* animator = static_cast<Animator*>(c);
            bool real = animator->effectiveUpdateMode() == AnimatorUpdateMode::UnscaledTime;
            animator->Advance(real ? clock.unscaledDeltaTime : clock.deltaTime);
        }
    }
    animating_ = false;
    std::erase_if(tracked_, [](const Tracked& t) { return t.id.index == 0; });
}

}  // namespace ws
