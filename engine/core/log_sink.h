// Where the diagnostic log goes: a file in the data folder, optionally stderr, and a short
// in-memory tail that tests and the run summary read.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class LogSink {
public:
    LogSink() = default;
    ~LogSink();
    LogSink(const LogSink&) = delete;

    // Opens (appending) the log file; false when it cannot be opened. The sink becomes the
    // run's log until it closes or another opens a file.
    bool OpenFile(const std::string& path);
    // The sink whose file was opened last and is still open: where a line goes that is
    // written while no engine is current (before a run's first frame, after its engine has
    // gone). Null when no file is open.
    static LogSink* RunLog();
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    void Write(std::string_view level, std::string_view line);
    const std::deque<std::string>& tail() const { return tail_; }
    size_t Count(std::string_view line) const;  // lines in the tail equal to `line`
    void ClearTail() { tail_.clear(); }
    size_t errors() const { return errors_; }
    // Called with every line as it is written (tools count what the game logs).
    using Listener = std::function<void(std::string_view level, std::string_view line)>;
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }

private:
    std::FILE* file_ = nullptr;
    bool echo_ = false;
    std::deque<std::string> tail_;
    std::vector<Listener> listeners_;
    size_t errors_ = 0;
};

}  // namespace ws
