// The diagnostic log: plain lines to a file in the data folder and, when asked, to stderr.
#pragma once

#include <string_view>

namespace ws::Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
}  // namespace ws::Log
