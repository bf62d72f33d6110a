#include "app/sim_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace wsapp {
namespace {

// The value of a top-level key of the summary, as written. The summary's nested parts
// (panels, saved keys, texts) come after its figures, so the search stops before them.
std::string Field(const std::string& json, const std::string& key) {
    std::string head = json.substr(0, json.find(",\"open_panels\":"));
    std::string pat = "\"" + key + "\":";
    size_t at = head.find(pat);
    if (at == std::string::npos) return {};
    size_t start = at + pat.size();
    size_t end = head.find_first_of(",}", start);
    std::string v = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

// A top-level list of numbers ("key":[1.5,2]).
std::vector<double> Numbers(const std::string& json, const std::string& key) {
    std::vector<double> out;
    std::string pat = "\"" + key + "\":[";
    size_t at = json.find(pat);
    if (at == std::string::npos) return out;
    size_t end = json.find(']', at);
    std::stringstream items(json.substr(at + pat.size(), end - at - pat.size()));
    std::string item;
    while (std::getline(items, item, ','))
        if (!item.empty()) out.push_back(std::atof(item.c_str()));
    return out;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SelfPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Starts one headless bot run with its own store; its output goes to files in `dir`.
pid_t Launch(const std::string& exe, const RunRequest& r, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir / "data", ec);
    char skill[32];
    std::snprintf(skill, sizeof skill, "%.6g", r.skill);
    // Long enough for the countdown and the panel after it; --until-end stops earlier.
    std::string seconds = std::to_string(static_cast<int>(std::ceil(r.timer)) + 10);
    std::vector<std::string> args = {exe,           "--headless",
                                     "--scene",     "Level" + std::to_string(r.level),
                                     "--seconds",   seconds,
                                     "--until-end", "--bot",
                                     "--bot-skill", skill,
                                     "--seed",      std::to_string(r.seed),
                                     "--summary",   "--data-dir",
                                     (dir / "data").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

RunOutcome Collect(int status, const std::filesystem::path& dir) {
    std::string out = Slurp(dir / "out");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || Field(out, "result").empty()) {
        RunOutcome r;
        std::string err = Slurp(dir / "err");
        r.failure = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                        : "exit " + std::to_string(WEXITSTATUS(status));
        if (!err.empty()) r.failure += ": " + err.substr(0, err.find('\n'));
        return r;
    }
    return ParseSummary(out);
}

std::string Clock(double seconds) {
    int s = static_cast<int>(std::lround(seconds));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%dh%02dm", s / 3600, s / 60 % 60);
    else
        std::snprintf(buf, sizeof buf, "%dm%02ds", s / 60, s % 60);
    return buf;
}

// One line on standard error, redrawn in place at most ten times a second.
class ProgressBar {
public:
    ProgressBar(bool on, size_t total) : on_(on), total_(total) {}

    void Show(size_t done, bool force = false) {
        if (!on_) return;
        auto now = std::chrono::steady_clock::now();
        if (!force && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
        lastDrawn_ = now;
        constexpr int kWidth = 30;
        double f = total_ ? static_cast<double>(done) / total_ : 1;
        int filled = static_cast<int>(f * kWidth);
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(kWidth, '.');
        double elapsed = std::chrono::duration<double>(now - start_).count();
        std::string left = done > 0 && done < total_
                               ? ", " + Clock(elapsed * (total_ - done) / done) + " left"
                               : "";
        std::fprintf(stderr, "\rsim [%s] %zu/%zu runs %3.0f%%%s   ", bar.c_str(), done, total_,
                     100 * f, left.c_str());
        std::fflush(stderr);
    }

    void Done() {
        if (!on_) return;
        std::fprintf(stderr, "\r%*s\r", 80, "");
        std::fflush(stderr);
    }

private:
    bool on_;
    size_t total_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDrawn_{};
};

}  // namespace

RunOutcome ParseSummary(const std::string& out) {
    RunOutcome r;
    r.result = Field(out, "result");
    r.ok = r.result == "cleared" || r.result == "game_over";
    if (!r.ok) r.failure = "the level did not end (result \"" + r.result + "\")";
    r.stars = std::atoi(Field(out, "stars").c_str());
    r.hunted = std::atof(Field(out, "hunted").c_str());
    r.points = std::atof(Field(out, "points").c_str());
    r.fetched = std::atof(Field(out, "fetched").c_str());
    r.shots = std::atof(Field(out, "shots").c_str());
    r.redHits = std::atof(Field(out, "red_hits").c_str());
    r.coins = std::atof(Field(out, "coins").c_str());
    r.fetchSeconds = Numbers(out, "fetch_seconds");
    return r;
}

std::vector<RunOutcome> PlayRuns(const std::vector<RunRequest>& requests, unsigned jobs,
                                 bool progress, std::string& error) {
    std::string exe = SelfPath();
    if (exe.empty()) {
        error = "cannot find the wingshot executable (/proc/self/exe)";
        return {};
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "wingshot-sim-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        error = "cannot make a temporary folder";
        return {};
    }
    const std::filesystem::path tmp = tmpl;
    auto dirOf = [&](size_t i) { return tmp / ("run-" + std::to_string(i)); };

    std::vector<RunOutcome> outcomes(requests.size());
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    ProgressBar bar(progress, requests.size());
    bar.Show(0, true);
    while (next < requests.size() || !running.empty()) {
        while (next < requests.size() && running.size() < std::max(1u, jobs)) {
            pid_t pid = Launch(exe, requests[next], dirOf(next));
            if (pid < 0) {
                outcomes[next].failure = "could not start a run";
                ++done;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        if (running.empty()) break;
        int status = 0;
        pid_t finished = waitpid(-1, &status, 0);
        if (finished < 0) {
            error = "lost track of the runs";
            outcomes.clear();
            break;
        }
        auto it = running.find(finished);
        if (it == running.end()) continue;
        size_t i = it->second;
        running.erase(it);
        outcomes[i] = Collect(status, dirOf(i));
        std::error_code ec;
        std::filesystem::remove_all(dirOf(i), ec);
        bar.Show(++done);
    }
    bar.Done();
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
    return outcomes;
}

}  // namespace wsapp
