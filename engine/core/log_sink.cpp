/*
 * Writes each log line to the file, stderr and listeners as configured, then to a bounded tail;
 * the sink that last opened a file is shared through g_runLog.
 */
#include "engine/core/log_sink.h"

#include <algorithm>

namespace ws {
namespace {
LogSink* g_runLog = nullptr;
}

LogSink::~LogSink() {
    if (file_) std::fclose(file_);
    // Another sink may have taken over since, and its claim must survive.
    if (g_runLog == this) g_runLog = nullptr;
}

LogSink* LogSink::RunLog() { return g_runLog; }

bool LogSink::OpenFile(const std::string& path) {
    // The old file is closed first, so a failed open leaves this sink with none.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    if (file_)
        g_runLog = this;
    else if (g_runLog == this)
        g_runLog = nullptr;
    return file_ != nullptr;
}

void LogSink::Write(std::string_view level, std::string_view line) {
    if (level == "error") ++errors_;
    bool plain = level == "info";
    if (file_) {
        if (!plain) std::fprintf(file_, "%.*s: ", static_cast<int>(level.size()), level.data());
        std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
        // Flushed at once so warnings and errors are not left in the buffer if the run dies.
        if (!plain) std::fflush(file_);
    }
    if (echo_) {
        if (!plain) std::fprintf(stderr, "%.*s: ", static_cast<int>(level.size()), level.data());
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    for (const Listener& l : listeners_) l(level, line);
    tail_.emplace_back(line);
    if (tail_.size() > 4096) tail_.pop_front();
}

size_t LogSink::Count(std::string_view line) const {
    return static_cast<size_t>(std::count(tail_.begin(), tail_.end(), line));
}

}  // namespace ws
