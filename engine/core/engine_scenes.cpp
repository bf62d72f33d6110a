// Loading scenes: a build over a few frames into a staging scene, then the switch.
#include <algorithm>

#include "engine/core/engine.h"
#include "platform/log.h"

namespace ws {

// Loads a scene in steps: LoadSceneAsync begins a build into a staging scene, AdvanceLoad moves it
// on once per frame, and SwitchTo replaces the active scene when it is complete. One load is
// pending at a time, and callers follow it through the shared AsyncLoad. LoadSceneNow drives the
// same path in a loop.
std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene = name;
    bool known = sceneList_.empty() ||
                 std::find(sceneList_.begin(), sceneList_.end(), name) != sceneList_.end();
    if (!known || !sceneSource_) {
        Log::Error("Scene '" + name + "' couldn't be loaded: " +
                   (known ? "no scene source is set" : "it is not in the scene list"));
        op->failed = op->isDone = true;
        return op;
    }
    // A new request replaces the pending one, whose operation ends as failed so that anyone
    // polling it stops waiting.
    if (load_) {
        TearDownScene(*load_->staging);
        load_->op->failed = load_->op->isDone = true;
        load_.reset();
    }
    auto pending = std::make_unique<PendingLoad>();
    pending->op = op;
    pending->staging = std::make_unique<SceneData>();
    pending->staging->name = name;
    auto it = std::find(sceneList_.begin(), sceneList_.end(), name);
    pending->staging->buildIndex =
        it == sceneList_.end() ? -1 : static_cast<int>(it - sceneList_.begin());
    pending->build = sceneSource_->Begin(name, *pending->staging);
    load_ = std::move(pending);
    return op;
}

void Engine::AdvanceLoad() {
    if (!load_) return;
    float p = load_->build ? load_->build->Advance() : 1.0f;
    std::string err = load_->build ? load_->build->error() : "no scene builder";
    // Checked before the progress, so a build that fails on its last step never becomes active.
    if (!err.empty()) {
        Log::Error(err);
        load_->op->failed = load_->op->isDone = true;
        TearDownScene(*load_->staging);
        load_.reset();
        return;
    }
    // The build fills the first 90 percent: half built reads 0.45. Only a finished switch gives
    // 1.0.
    load_->op->progress = std::min(p, 1.0f) * 0.9f;
    if (p < 1.0f) return;
    // Emptied before the switch, so that an Awake in the new scene can request another load
    // without LoadSceneAsync treating this one as still pending.
    auto pending = std::move(load_);
    if (onSceneBuilt) onSceneBuilt(*pending->staging);
    SwitchTo(std::move(pending->staging));
    pending->op->progress = 1.0f;
    pending->op->isDone = true;
}

bool Engine::LoadSceneNow(const std::string& name, std::string* error) {
    Engine* prev = SwapCurrent(this);
    size_t errorsBefore = log_.errors();
    auto op = LoadSceneAsync(name);
    for (int guard = 0; guard < 1000000 && !op->isDone; ++guard) AdvanceLoad();
    if (op->failed && error) {
        *error = log_.tail().empty() || log_.errors() == errorsBefore ? "scene '" + name + "' failed"
                                                                     : log_.tail().back();
    }
    SwapCurrent(prev);
    return !op->failed;
}

void Engine::SwitchTo(std::unique_ptr<SceneData> staging) {
    std::unique_ptr<SceneData> old = std::move(active_);
    active_ = std::move(staging);
    // The old scene goes first, so its OnDestroy never meets the new scene half-woken.
    if (old) TearDownScene(*old);
    active_->live = true;
    GameObject::HierarchyChanged();
    // Set before anything wakes, so timeSinceLevelLoad already counts from this switch in Awake.
    active_->loadTime = clock_.time;
    // Walks a copy, as waking objects may add or remove roots.
    for (GameObject* go : std::vector<GameObject*>(active_->roots))
        if (detail::LookupObject(go->id()) && go->activeInHierarchy()) OnBecameActive(go);
    for (auto& s : subsystems_) s->OnSceneSwitched(*active_);
}

}  // namespace ws
