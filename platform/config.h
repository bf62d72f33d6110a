// The game's configured values (content/config.json): the web addresses it opens, the ad
// network's identifiers and the test ad network's behaviour. A flat object of strings,
// numbers and switches, read once per content folder.
#pragma once

#include <string>

namespace ws::Config {
// The value under `key`; empty (with a warning in the log) when the key or the file is
// missing.
std::string GetString(const std::string& key);
// The number or switch under `key`; `fallback` (with a warning) when it is missing or of
// another kind.
double GetNumber(const std::string& key, double fallback);
bool GetFlag(const std::string& key, bool fallback);
}  // namespace ws::Config
