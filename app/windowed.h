// The game in a window: the frame loop on the real clock, drawn by the renderer, with the
// window keys F11 (fullscreen), F12 (screenshot into the data folder) and F3 (frame figures).
#pragma once

#include "app/options.h"

namespace wsapp {
int RunWindowed(const Options& o);
}
