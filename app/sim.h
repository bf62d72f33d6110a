// wingshot sim: the balancing tool. Plays one level K times with the autopilot, each run a
// process of its own with an empty store, as many at once as there are cores, and reports
// the spread of results (game overs, 1 to 3 stars) and of the hunted, points and fetched
// figures against the level's targets, as a table or (--json) as one JSON object.
#pragma once

namespace wsapp {

// `argc`/`argv`: the arguments after "sim".
int RunSim(int argc, char** argv);

}  // namespace wsapp
