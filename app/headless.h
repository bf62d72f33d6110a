// The headless run: a scene stepped with a fixed step, no window, no sleeping.
#pragma once

#include <memory>

#include "app/options.h"

namespace wsapp {

int RunHeadless(const Options& o);

// A headless run in its stages, so that the balancing tool can build a level once and play
// many seeded runs from it, each in a forked copy of the process. Build makes the game and
// its first scene the same for every seed; Start applies the run's seed and hands over the
// controls; Play steps the frames and prints the summary. RunHeadless is the three in a row,
// so a seed plays the same whether its process built the level itself or was forked from one
// that did.
class HeadlessRun {
public:
    HeadlessRun();
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // 0 once the scene is built; else the exit status, with the reason printed.
    int Build(const Options& o);
    // Once, after Build and before any frame. `o`: Build's options with the run's own seed
    // and bot settings.
    void Start(const Options& o);
    // The frames and the summary; the exit status of the run.
    int Play();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace wsapp
