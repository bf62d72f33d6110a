// Advances the enabled clip players and animators once per frame, after LateUpdate.
#include "engine/animation/animation_system.h"

#include <algorithm>

namespace ws {

void AnimationSystem::Track(Component* c) {
    ObjectId id = c->id();
    if (std::find(tracked_.begin(), tracked_.end(), id) == tracked_.end()) tracked_.push_back(id);
}

void AnimationSystem::Untrack(Component* c) {
    auto it = std::find(tracked_.begin(), tracked_.end(), c->id());
    if (it == tracked_.end()) return;
    // While animating, leave a hole so that the pass in progress keeps its place.
    if (animating_)
        *it = ObjectId{};
    else
        tracked_.erase(it);
}

void AnimationSystem::AdoptExisting() {
    adopted_ = true;
    Engine::Require().ForEachLiveObject([this](GameObject* go) {
        for (auto& c : go->components())
            if ((dynamic_cast<Animation*>(c.get()) || dynamic_cast<Animator*>(c.get())) &&
                c->isActiveAndEnabled())
                Track(c.get());
    });
}

void AnimationSystem::Animate() {
    if (!adopted_) AdoptExisting();
    const Clock& clock = Engine::Require().clock();
    animating_ = true;
    // Components enabled during the pass join it; their first step is next frame's.
    size_t n = tracked_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* c = static_cast<Component*>(detail::LookupObject(tracked_[i]));
        if (!c) {
            tracked_[i] = ObjectId{};
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;
        if (auto* player = dynamic_cast<Animation*>(c)) {
            player->Advance(clock.deltaTime, frameDrawn || !player->onlyWhenDrawn);
        } else if (auto* animator = dynamic_cast<Animator*>(c)) {
            bool real = animator->effectiveUpdateMode() == AnimatorUpdateMode::UnscaledTime;
            animator->Advance(real ? clock.unscaledDeltaTime : clock.deltaTime);
        }
    }
    animating_ = false;
    std::erase_if(tracked_, [](ObjectId id) { return id.index == 0; });
}

}  // namespace ws
