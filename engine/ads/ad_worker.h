// The far side of the test ad network: a thread of its own that settles each load after the
// configured latency, filled or not by a seeded draw, and raises every event (loaded, failed,
// rewarded, closed) from that thread, as a phone SDK does.
//
// The main thread lets the worker catch up once a frame with Sync(now), which returns what it
// raised up to that time. The worker keeps no clock of its own: the time it goes by is the
// engine's real time handed over by Sync, so a headless run (whose real time is simulated)
// gets the same events in the same frames every time.
//
// The thread starts at the first Sync, not when the worker is made: a process that builds a
// level and then forks seeded copies of itself (the balancing tool) forks before any frame,
// while it still has a single thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace ws::ads {

struct NetworkSettings {
    double latency = 0.5;   // seconds from a load request to its answer
    double fillRate = 0.9;  // the share of loads that get an ad, 0..1
    bool noNetwork = false;  // every load fails, as without a connection
    uint64_t seed = 0;       // of the fill draws
};

enum class Raised { Loaded, NoFill, Offline, Rewarded, Closed };

struct RaisedEvent {
    int unit = 0;  // the network's number for the ad object
    Raised kind = Raised::Loaded;
    std::thread::id thread;  // the thread that raised it
};

class AdWorker {
public:
    explicit AdWorker(NetworkSettings settings);
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Main thread: asks for an ad for `unit` at real time `now`.
    void Load(int unit, double now);
    // Main thread: the player earned the reward or closed the ad at `now`; the worker
    // reports it as the SDK would.
    void Report(int unit, Raised kind, double now);
    // Main thread: the worker settles everything due by `now`; returns what it raised since
    // the last Sync, in the order raised.
    std::vector<RaisedEvent> Sync(double now);

    void SetNoNetwork(bool off);
    void SetFillRate(double rate);
    // Main thread, before the first Sync: the fill draws start again from `seed`.
    void Reseed(uint64_t seed);

private:
    struct Command {
        int unit;
        bool load;  // else: report `kind`
        Raised kind;
        double at;
    };
    struct Due {
        double at;
        uint64_t order;
        int unit;
        Raised kind;
    };
    void Run();
    void Settle();
    Raised Answer();  // what one load comes back with

    NetworkSettings settings_;
    std::mutex lock_;
    std::condition_variable wake_, caughtUp_;
    std::deque<Command> inbox_;
    std::vector<Due> due_;
    std::vector<RaisedEvent> outbox_;
    double clock_ = 0;
    uint64_t asked_ = 0, answered_ = 0, order_ = 0;
    uint64_t draws_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace ws::ads
