// The runs behind `wingshot sim`: each a headless bot run in a process of its own with an
// empty store, as many at once as asked for, with a progress bar on a terminal. Each level is
// built once, in a process of its own, and every run of it plays in a forked copy of that
// process made before its first frame, seeded then; so a run plays as `wingshot --headless
// --scene Level<n> --bot --seed S --until-end` does, and no run sees another's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wsapp {

struct RunRequest {
    int level = 0;
    double skill = 0.7;
    uint64_t seed = 0;
    float timer = 0;  // the level's countdown, seconds: how long the run may take
};

// What one run's summary says; `ok` is false when the run did not finish properly.
struct RunOutcome {
    bool ok = false;
    std::string result;  // "cleared" or "game_over"
    int stars = 0;
    double hunted = 0, points = 0, fetched = 0, shots = 0, redHits = 0, coins = 0;
    std::vector<double> fetchSeconds;  // each fetch, from sending the dog to the delivery
    std::string failure;
};

// Reads a run's --summary line.
RunOutcome ParseSummary(const std::string& summary);

// How many runs to play at once on `cores` when not told: one a core, or, where a last round
// would leave cores idle, up to twice that, so that the runs share the cores evenly to the end.
unsigned DefaultJobs(size_t runs, unsigned cores);

// Plays every request, at most `jobs` at once; outcomes in the order of the requests.
// `progress` draws a bar on standard error. Empty with `error` set when the runs could not
// be started at all.
std::vector<RunOutcome> PlayRuns(const std::vector<RunRequest>& requests, unsigned jobs,
                                 bool progress, std::string& error);

}  // namespace wsapp
