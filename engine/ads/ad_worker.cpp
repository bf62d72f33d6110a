#include "engine/ads/ad_worker.h"

#include <algorithm>
#include <utility>

// A browser build without threads answers on the main thread, inside Sync: the same
// answers in the same frames, only not from a thread of its own.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define WS_ADS_INLINE 1
#endif

namespace ws::ads {
namespace {
// splitmix64: the same draws on every platform and standard library.
uint64_t Next(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

AdWorker::AdWorker(NetworkSettings settings)
    : settings_(settings), draws_(settings.seed ^ 0xAD5EEDull) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AdWorker::Load(int unit, double now) {
    std::lock_guard<std::mutex> hold(lock_);
    inbox_.push_back({unit, true, Raised::Loaded, now});
}

void AdWorker::Report(int unit, Raised kind, double now) {
    std::lock_guard<std::mutex> hold(lock_);
    inbox_.push_back({unit, false, kind, now});
}

void AdWorker::SetNoNetwork(bool off) {
    std::lock_guard<std::mutex> hold(lock_);
    settings_.noNetwork = off;
}

void AdWorker::Reseed(uint64_t seed) {
    std::lock_guard<std::mutex> hold(lock_);
    settings_.seed = seed;
    draws_ = seed ^ 0xAD5EEDull;
}

void AdWorker::SetFillRate(double rate) {
    std::lock_guard<std::mutex> hold(lock_);
    settings_.fillRate = rate;
}

std::vector<RaisedEvent> AdWorker::Sync(double now) {
    std::unique_lock<std::mutex> hold(lock_);
    clock_ = std::max(clock_, now);
    [[maybe_unused]] uint64_t ticket = ++asked_;
#ifdef WS_ADS_INLINE
    Settle();
#else
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_all();
    caughtUp_.wait(hold, [&] { return answered_ >= ticket; });
#endif
    return std::exchange(outbox_, {});
}

Raised AdWorker::Answer() {
    if (settings_.noNetwork) return Raised::Offline;
    double u = static_cast<double>(Next(draws_) >> 11) * 0x1.0p-53;
    return u < settings_.fillRate ? Raised::Loaded : Raised::NoFill;
}

// Takes the commands given so far and hands out what is due by the clock. The lock is held.
void AdWorker::Settle() {
    // Commands in the order they came, so the fill draws follow the requests.
    for (const Command& c : inbox_) {
        if (c.load)
            due_.push_back({c.at + settings_.latency, ++order_, c.unit, Answer()});
        else
            due_.push_back({c.at, ++order_, c.unit, c.kind});
    }
    inbox_.clear();
    std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    auto end = std::find_if(due_.begin(), due_.end(),
                            [&](const Due& d) { return d.at > clock_ + 1e-9; });
    for (auto it = due_.begin(); it != end; ++it)
        outbox_.push_back({it->unit, it->kind, std::this_thread::get_id()});
    due_.erase(due_.begin(), end);
    answered_ = asked_;
}

void AdWorker::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return stop_ || answered_ < asked_; });
        if (stop_) return;
        Settle();
        caughtUp_.notify_all();
    }
}

}  // namespace ws::ads
