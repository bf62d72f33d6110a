// The headless run: a scene stepped with a fixed step, no window, no sleeping.
#pragma once

#include "app/options.h"

namespace wsapp {
int RunHeadless(const Options& o);
}
