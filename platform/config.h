// The game's configured values (content/config.json): the web addresses it opens and the
// ad network's identifiers. A flat object of strings, read once per content folder.
#pragma once

#include <string>

namespace ws::Config {
// The value under `key`; empty (with a warning in the log) when the key or the file is
// missing.
std::string GetString(const std::string& key);
}  // namespace ws::Config
