// wingshot sim: the balancing tool. Plays each listed level K times at each listed bot
// skill with the autopilot, each run a process of its own with an empty store (forked from
// one that built the level), about as many at once as there are cores, and reports per
// level and skill the shares of game overs and of 1 to 3 stars, the mean stars (and their
// sum over the levels so far), the medians of the hunted and fetched figures, of the coins
// earned and of the fetch time, as a table or (--json) as one JSON object; --plot draws the
// same as a chart (SVG or PNG).
#pragma once

namespace wsapp {

// `argc`/`argv`: the arguments after "sim".
int RunSim(int argc, char** argv);

}  // namespace wsapp
