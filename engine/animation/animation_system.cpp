// Advances the enabled clip players and animators once per frame, after LateUpdate.
#include "engine/animation/animation_system.h"

#include <algorithm>

namespace ws {

namespace {
// The most frames kept for the players set aside before all of them are brought up to date.
constexpr size_t kMaxSkipped = 1024;
}  // namespace

AnimationSystem::~AnimationSystem() {
    for (const Tracked& t : setAside_)
        if (auto* player = static_cast<Animation*>(detail::LookupObject(t.id))) {
            CatchUp(*player);
            player->lagging_ = nullptr;
        }
}

void AnimationSystem::Track(Animation* player, Animator* animator) {
    ObjectId id = player ? player->id() : animator->id();
    auto same = [id](const Tracked& t) { return t.id == id; };
    if (std::find_if(tracked_.begin(), tracked_.end(), same) != tracked_.end()) return;
    if (std::find_if(setAside_.begin(), setAside_.end(), same) != setAside_.end()) return;
    tracked_.push_back({id, animator != nullptr, nextOrder_++});
}

void AnimationSystem::Untrack(Component* c) {
    ObjectId id = c->id();
    auto same = [id](const Tracked& t) { return t.id == id; };
    if (auto it = std::find_if(setAside_.begin(), setAside_.end(), same); it != setAside_.end()) {
        // Its time stops where this frame has it, as for a player that was stepped.
        auto* player = static_cast<Animation*>(c);
        CatchUp(*player);
        player->lagging_ = nullptr;
        setAside_.erase(it);
        return;
    }
    auto it = std::find_if(tracked_.begin(), tracked_.end(), same);
    if (it == tracked_.end()) return;
    // While animating, leave a hole so that the pass in progress keeps its place.
    if (animating_)
        it->id = ObjectId{};
    else
        tracked_.erase(it);
}

void AnimationSystem::CatchUp(const Animation& player) {
    uint64_t end = frames();
    if (player.lagFrom_ < end) {
        size_t from = static_cast<size_t>(player.lagFrom_ - skippedBase_);
        player.StepTime(skipped_.data() + from, skipped_.size() - from);
    }
    player.lagFrom_ = end;
}

void AnimationSystem::Rejoin(const Animation& player) {
    if (player.onlyWhenDrawn || animating_) return;
    // It poses every frame again: back into the pass, in its place.
    ObjectId id = player.id();
    auto it = std::find_if(setAside_.begin(), setAside_.end(),
                           [id](const Tracked& t) { return t.id == id; });
    if (it == setAside_.end()) return;
    Tracked back = *it;
    setAside_.erase(it);
    player.lagging_ = nullptr;
    tracked_.insert(std::upper_bound(tracked_.begin(), tracked_.end(), back,
                                     [](const Tracked& a, const Tracked& b) {
                                         return a.order < b.order;
                                     }),
                    back);
}

void AnimationSystem::CatchUpAll(bool rejoin) {
    for (const Tracked& t : setAside_) {
        auto* player = static_cast<Animation*>(detail::LookupObject(t.id));
        if (!player) continue;
        CatchUp(*player);
        if (rejoin) player->lagging_ = nullptr;
    }
    skippedBase_ = frames();
    skipped_.clear();
    if (!rejoin) return;
    // Back into the pass in the order they were first tracked.
    std::erase_if(setAside_, [](const Tracked& t) { return !detail::LookupObject(t.id); });
    std::sort(setAside_.begin(), setAside_.end(),
              [](const Tracked& a, const Tracked& b) { return a.order < b.order; });
    size_t mid = tracked_.size();
    tracked_.insert(tracked_.end(), setAside_.begin(), setAside_.end());
    std::inplace_merge(tracked_.begin(), tracked_.begin() + static_cast<std::ptrdiff_t>(mid),
                       tracked_.end(),
                       [](const Tracked& a, const Tracked& b) { return a.order < b.order; });
    setAside_.clear();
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
    if (frameDrawn && !setAside_.empty()) CatchUpAll(true);
    animating_ = true;
    // The frame this pass steps; a player set aside now has been stepped through it.
    uint64_t frame = frames();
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
            bool pose = frameDrawn || !player->onlyWhenDrawn;
            player->Advance(clock.deltaTime, pose);
            if (!pose && !player->lagging_) {
                // Until something asks it or a frame is drawn, only its clock would run.
                player->lagging_ = this;
                player->lagFrom_ = frame + 1;
                setAside_.push_back(tracked_[i]);
                tracked_[i].id = ObjectId{};
            }
        } else {
            auto* animator = static_cast<Animator*>(c);
            bool real = animator->effectiveUpdateMode() == AnimatorUpdateMode::UnscaledTime;
            animator->Advance(real ? clock.unscaledDeltaTime : clock.deltaTime);
        }
    }
    animating_ = false;
    std::erase_if(tracked_, [](const Tracked& t) { return t.id.index == 0; });
    if (setAside_.empty()) {
        skippedBase_ = frame + 1;
        skipped_.clear();
        return;
    }
    skipped_.push_back(clock.deltaTime);
    if (skipped_.size() >= kMaxSkipped) CatchUpAll(false);
}

}  // namespace ws
