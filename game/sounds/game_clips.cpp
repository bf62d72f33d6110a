#include "game/sounds/game_clips.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "game/sounds/recipes.h"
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
        AddAmbienceRecipes(r);
        AddPropRecipes(r);
        AddLauncherRecipes(r);
        AddFirearmRecipes(r);
        AddMeleeRecipes(r);
        return r;
    }();
    return all;
}

const Recipe* RecipeOf(std::string_view name) {
    const auto& all = Recipes();
    auto it = std::find_if(all.begin(), all.end(), [&](const Recipe& r) { return r.name == name; });
    return it == all.end() ? nullptr : &*it;
}

Buffer Make(const Recipe& r) {
    Buffer b = r.make();
    Normalise(b, r.peak);
    return b;
}

}  // namespace

const std::vector<ClipInfo>& Catalogue() {
    static const std::vector<ClipInfo> all = [] {
        std::vector<ClipInfo> c;
        for (const Recipe& r : Recipes())
            c.push_back({r.name, r.loop, static_cast<int>(Samples(r.seconds))});
        return c;
    }();
    return all;
}

std::shared_ptr<AudioClip> Synthesise(std::string_view name) {
    const Recipe* r = RecipeOf(name);
    if (!r) return nullptr;
    return AudioClip::Create(std::string(name), Make(*r), 1, kRate);
}

namespace {
// One clip object a name for the whole process: every engine (a test, a replay) shares the
// same samples, made once.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<AudioClip> Shared(std::string_view name) {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> made;
    std::lock_guard<std::mutex> hold(Lock());
    if (auto it = made.find(name); it != made.end()) return it->second;
    const Recipe* r = RecipeOf(name);
    if (!r) return nullptr;
    auto clip = AudioClip::CreateOnDemand(std::string(name), static_cast<int>(Samples(r->seconds)),
                                          1, kRate, [r] { return Make(*r); });
    made.emplace(std::string(name), clip);
    return clip;
}

// The workers making samples ahead of need. Stopping them (at the latest when the process
// exits) gives up the clips in hand half-way, so nobody waits for music that will never
// play; a clip given up is made whole by whoever asks for it next.
struct Prefetch {
    std::mutex lock;  // held while starting or stopping
    std::vector<std::thread> workers;
    std::atomic<bool> stop{false};
    ~Prefetch() { Stop(); }
    void Stop() {
        std::lock_guard<std::mutex> hold(lock);
        stop = true;
        for (auto& w : workers) w.join();
        workers.clear();
    }
};

Prefetch& Workers() {
    static Prefetch prefetch;
    return prefetch;
}
}  // namespace

void PrefetchGameClips() {
    static std::once_flag started;
    std::call_once(started, [] {
        std::vector<std::shared_ptr<AudioClip>> order;
        for (const ClipInfo& c : Catalogue()) order.push_back(Shared(c.name));
        // The samples are pure functions of their recipes, so making them side by side
        // changes nothing but the wait; the longest go first so that they finish soonest.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a->samplesPerChannel() > b->samplesPerChannel();
        });
        // Declared before the workers' holder, so that they are gone only after it joins.
        static const std::vector<std::shared_ptr<AudioClip>> queue = std::move(order);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A browser build without threads makes them here, before the first frame.
        for (const auto& clip : queue) clip->samples();
        return;
#endif
        static std::atomic<size_t> next{0};
        Prefetch& prefetch = Workers();
        std::lock_guard<std::mutex> hold(prefetch.lock);
        if (prefetch.stop) return;
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const unsigned count = std::min<unsigned>(cores - 1, static_cast<unsigned>(queue.size()));
        for (unsigned i = 0; i < count; ++i)
            prefetch.workers.emplace_back([&prefetch] {
                StopWhen(&prefetch.stop);
                for (size_t k; !prefetch.stop && (k = next.fetch_add(1)) < queue.size();) {
                    try {
                        queue[k]->samples();
                    } catch (const Abandoned&) {
                        return;
                    }
                }
            });
    });
}

void StopPrefetch() { Workers().Stop(); }

void RegisterGameClips() {
    Assets::AddProvider(
        AudioClip::kAssetKind,
        [](const std::string& name) -> std::shared_ptr<Asset> { return Shared(name); });
}

}  // namespace ws::clips
