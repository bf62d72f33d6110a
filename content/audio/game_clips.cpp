#include "content/audio/game_clips.h"

#include <algorithm>
#include <map>
#include <future>
#include <mutex>
#include <string>

#include "content/audio/recipes.h"
#include "platform/assets.h"

namespace ws::clips {
namespace {

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> all = [] {
        std::vector<Recipe> r;
        AddGunRecipes(r);
        AddCreatureRecipes(r);
        AddPlayerRecipes(r);
        AddInterfaceRecipes(r);
        AddMusicRecipes(r);
        return r;
    }();
    return all;
}

}  // namespace

const std::vector<ClipInfo>& Catalogue() {
    static const std::vector<ClipInfo> all = [] {
        std::vector<ClipInfo> c;
        for (const Recipe& r : Recipes()) c.push_back({r.name, r.loop});
        return c;
    }();
    return all;
}

std::shared_ptr<AudioClip> Synthesise(std::string_view name) {
    const auto& all = Recipes();
    auto it = std::find_if(all.begin(), all.end(), [&](const Recipe& r) { return r.name == name; });
    if (it == all.end()) return nullptr;
    Buffer b = it->make();
    Normalise(b, it->peak);
    return AudioClip::Create(std::string(name), std::move(b), 1, kRate);
}

namespace {
// Made once per process: every engine (a test, a replay) shares the same samples. Each clip
// has its own slot, so clips being made on other threads never hold up one asked for here.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::map<std::string, std::shared_future<std::shared_ptr<AudioClip>>, std::less<>>& Made() {
    static std::map<std::string, std::shared_future<std::shared_ptr<AudioClip>>, std::less<>> made;
    return made;
}

std::shared_future<std::shared_ptr<AudioClip>> Slot(const std::string& name,
                                                    std::launch how) {
    std::lock_guard<std::mutex> hold(Lock());
    auto& made = Made();
    if (auto it = made.find(name); it != made.end()) return it->second;
    auto slot = std::async(how, [name] { return Synthesise(name); }).share();
    made.emplace(name, slot);
    return slot;
}

std::shared_ptr<AudioClip> Cached(const std::string& name) {
    return Slot(name, std::launch::deferred).get();
}
}  // namespace

void PrefetchGameClips() {
    // The samples are pure functions of their recipes, so making them side by side changes
    // nothing but the wait.
    for (const ClipInfo& c : Catalogue()) Slot(c.name, std::launch::async);
}

void RegisterGameClips(bool makeNow) {
    Assets::AddProvider(
        AudioClip::kAssetKind,
        [](const std::string& name) -> std::shared_ptr<Asset> { return Cached(name); });
    if (makeNow)
        for (const ClipInfo& c : Catalogue()) Assets::Find(AudioClip::kAssetKind, c.name);
}

}  // namespace ws::clips
