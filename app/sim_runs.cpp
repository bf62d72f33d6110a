#include "app/sim_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/headless.h"
#include "app/options.h"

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

RunOutcome Failed(std::string why) {
    RunOutcome r;
    r.failure = std::move(why);
    return r;
}

// Threads of this process (1 where /proc cannot tell).
size_t ThreadCount() {
    std::error_code ec;
    size_t n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    return n ? n : 1;
}

// What the processes of a sim share: the free slots for runs (a pipe holding a byte for each,
// as make's job server does), and the events the level builders send back, each a record
// well under PIPE_BUF, so that writes of several processes never mix.
class Pipes {
public:
    struct Event {
        enum Kind : int32_t { kStarted, kFinished };
        int32_t kind = kStarted;
        int32_t status = 0;  // a finished run's wait status
        uint64_t run = 0;
    };

    bool Open(unsigned slots) {
        if (pipe(slots_) != 0 || pipe(events_) != 0) return false;
        fcntl(events_[0], F_SETFL, fcntl(events_[0], F_GETFL) | O_NONBLOCK);
        GiveSlots(slots);
        return true;
    }
    ~Pipes() {
        for (int fd : {slots_[0], slots_[1], events_[0], events_[1]})
            if (fd >= 0) close(fd);
    }

    void GiveSlots(size_t n) {
        const char tokens[64] = {};
        while (n > 0) {
            ssize_t w = write(slots_[1], tokens, std::min(n, sizeof tokens));
            if (w > 0)
                n -= static_cast<size_t>(w);
            else if (errno != EINTR)
                return;
        }
    }
    // Waits up to `timeoutMs` for a free slot and takes it.
    bool TakeSlot(int timeoutMs) {
        pollfd p{slots_[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char c;
        return read(slots_[0], &c, 1) == 1;
    }

    void Send(Event e) {
        while (write(events_[1], &e, sizeof e) < 0 && errno == EINTR) {
        }
    }
    // The events sent so far, waiting up to `timeoutMs` for the first.
    std::vector<Event> Read(int timeoutMs) {
        std::vector<Event> out;
        pollfd p{events_[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return out;
        Event batch[64];
        ssize_t got;
        while ((got = read(events_[0], batch, sizeof batch)) > 0)
            out.insert(out.end(), batch, batch + got / static_cast<ssize_t>(sizeof(Event)));
        return out;
    }

    // In a level builder: the events are only sent from there.
    void BuilderSide() {
        close(events_[0]);
        events_[0] = -1;
    }

private:
    int slots_[2] = {-1, -1};
    int events_[2] = {-1, -1};
};

// The headless run of a request, as `wingshot --headless --scene Level<n> --bot --bot-skill
// X --seed S --until-end --summary` plays it, with the saved data kept in memory.
Options RunOptions(const RunRequest& r, const std::filesystem::path& levelDir) {
    Options o;
    o.headless = true;
    o.scene = "Level" + std::to_string(r.level);
    // Long enough for the countdown and the panel after it; --until-end stops earlier.
    o.seconds = std::ceil(r.timer) + 10;
    o.untilEnd = true;
    o.bot = true;
    o.botSkill = r.skill;
    o.seed = r.seed;
    o.seedGiven = true;
    o.summary = true;
    o.memoryStore = true;
    o.dataDir = levelDir.string();
    o.log = (levelDir / "log").string();
    return o;
}

// A forked copy of a built level plays one run; its summary and messages go to files in
// `dir`. The exit status of the run.
int PlayOne(HeadlessRun& level, const RunRequest& r, const std::filesystem::path& levelDir,
            const std::filesystem::path& dir) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a run never outlives its level's builder
#endif
    auto redirect = [](int fd, const std::filesystem::path& path, int flags) {
        int to = open(path.c_str(), flags, 0644);
        if (to < 0) return false;
        dup2(to, fd);
        close(to);
        return true;
    };
    if (!redirect(0, "/dev/null", O_RDONLY) ||
        !redirect(1, dir / "out", O_WRONLY | O_CREAT | O_TRUNC) ||
        !redirect(2, dir / "err", O_WRONLY | O_CREAT | O_TRUNC))
        return 1;
    level.Start(RunOptions(r, levelDir));
    int status = level.Play();
    std::fflush(nullptr);
    return status;
}

// In a process of its own: builds the level of `group` once, then plays each of its runs in
// a forked copy, as slots come free. Exit status 0 once every run has ended.
template <typename DirOf>
int BuildAndPlay(const std::vector<RunRequest>& requests, const std::vector<size_t>& group,
                 const std::filesystem::path& levelDir, DirOf dirOf, Pipes& pipes) {
    std::error_code ec;
    std::filesystem::create_directories(levelDir, ec);
    // What goes wrong with the build is told with each of its runs.
    if (int err = open((levelDir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); err >= 0) {
        dup2(err, 2);
        close(err);
    }
    HeadlessRun level;
    if (int status = level.Build(RunOptions(requests[group.front()], levelDir)))
        return status;
    if (ThreadCount() != 1) {
        std::fprintf(stderr, "wingshot sim: building %s started a thread; its runs cannot be "
                             "forked from it\n",
                     ("Level" + std::to_string(requests[group.front()].level)).c_str());
        return 3;
    }
    std::map<pid_t, size_t> running;
    auto reap = [&](bool wait) {
        int status = 0;
        pid_t pid;
        while (!running.empty() && (pid = waitpid(-1, &status, wait ? 0 : WNOHANG)) > 0) {
            auto it = running.find(pid);
            if (it == running.end()) continue;
            pipes.Send({Pipes::Event::kFinished, status, it->second});
            running.erase(it);
            pipes.GiveSlots(1);
            if (wait) return;
        }
    };
    for (size_t i : group) {
        // A run of this level that has ended gives its slot back while this one waits.
        while (!pipes.TakeSlot(10)) reap(false);
        reap(false);
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) _exit(PlayOne(level, requests[i], levelDir, dirOf(i)));
        pipes.Send({Pipes::Event::kStarted, 0, i});
        if (pid < 0) {
            pipes.GiveSlots(1);
            pipes.Send({Pipes::Event::kFinished, 127 << 8, i});
        } else {
            running[pid] = i;
        }
    }
    while (!running.empty()) reap(true);
    return 0;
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

unsigned DefaultJobs(size_t runs, unsigned cores) {
    cores = std::max(1u, cores);
    if (runs <= cores) return static_cast<unsigned>(std::max<size_t>(1, runs));
    size_t rounds = runs / cores;
    return static_cast<unsigned>((runs + rounds - 1) / rounds);
}

std::vector<RunOutcome> PlayRuns(const std::vector<RunRequest>& requests, unsigned jobs,
                                 bool progress, std::string& error) {
    // Forking copies only the calling thread: a thread already running here (the ad
    // network's, a sound worker) would be missing in every copy.
    if (ThreadCount() != 1) {
        error = "the runs must start from a single thread";
        return {};
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "wingshot-sim-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        error = "cannot make a temporary folder";
        return {};
    }
    const std::filesystem::path tmp = tmpl;
    auto dirOf = [&](size_t i) { return tmp / ("run-" + std::to_string(i)); };
    auto levelDirOf = [&](size_t group) { return tmp / ("level-" + std::to_string(group)); };

    // The runs of a level share its build; the longest levels go first, so that the short
    // ones fill the cores at the end.
    std::map<int, std::vector<size_t>> byLevel;
    for (size_t i = 0; i < requests.size(); ++i) byLevel[requests[i].level].push_back(i);
    std::vector<std::vector<size_t>> groups;
    for (auto& [level, runs] : byLevel) groups.push_back(std::move(runs));
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
        return requests[a.front()].timer > requests[b.front()].timer;
    });
    std::vector<size_t> groupOf(requests.size());
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t i : groups[g]) groupOf[i] = g;

    Pipes pipes;
    if (!pipes.Open(std::max(1u, jobs))) {
        error = "cannot make the pipes the runs report through";
        std::error_code ec;
        std::filesystem::remove_all(tmp, ec);
        return {};
    }

    std::vector<RunOutcome> outcomes(requests.size());
    std::vector<bool> reported(requests.size(), false);
    struct Builder {
        size_t group;
        size_t started = 0, finished = 0;
        bool forking = true;
    };
    std::map<pid_t, Builder> builders;
    size_t nextGroup = 0, done = 0;
    ProgressBar bar(progress, requests.size());
    bar.Show(0, true);
    auto report = [&](size_t i, RunOutcome r) {
        if (reported[i]) return;
        reported[i] = true;
        outcomes[i] = std::move(r);
        std::error_code ec;
        std::filesystem::remove_all(dirOf(i), ec);
        bar.Show(++done);
    };
    auto builderOf = [&](size_t run) -> Builder* {
        for (auto& [pid, b] : builders)
            if (b.group == groupOf[run]) return &b;
        return nullptr;
    };
    auto handle = [&](const Pipes::Event& ev) {
        if (ev.run >= requests.size()) return;
        Builder* b = builderOf(ev.run);
        if (ev.kind == Pipes::Event::kStarted) {
            if (b && ++b->started == groups[b->group].size()) b->forking = false;
        } else {
            if (b) ++b->finished;
            report(ev.run, Collect(ev.status, dirOf(ev.run)));
        }
    };
    while (done < requests.size()) {
        // One level is built ahead of the one handing out its last runs.
        size_t forking = 0;
        for (const auto& [pid, b] : builders) forking += b.forking ? 1 : 0;
        while (nextGroup < groups.size() && forking < 2) {
            const std::vector<size_t>& group = groups[nextGroup];
            std::error_code ec;
            for (size_t i : group) std::filesystem::create_directories(dirOf(i), ec);
            std::fflush(nullptr);
            pid_t pid = fork();
            if (pid == 0) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
                prctl(PR_SET_PDEATHSIG, SIGKILL);  // and its runs with it
#endif
                pipes.BuilderSide();
                _exit(BuildAndPlay(requests, group, levelDirOf(nextGroup), dirOf, pipes));
            }
            if (pid < 0) {
                for (size_t i : group) report(i, Failed("could not start the level's build"));
            } else {
                builders[pid] = {nextGroup};
                ++forking;
            }
            ++nextGroup;
        }
        for (const Pipes::Event& ev : pipes.Read(100)) handle(ev);
        int status = 0;
        pid_t gone;
        while ((gone = waitpid(-1, &status, WNOHANG)) > 0) {
            auto it = builders.find(gone);
            if (it == builders.end()) continue;
            // What is still in the pipe was sent before the builder went.
            for (const Pipes::Event& ev : pipes.Read(0)) handle(ev);
            const Builder& b = it->second;
            std::string why = WIFEXITED(status) && WEXITSTATUS(status) != 0
                                  ? "the level could not be built (exit " +
                                        std::to_string(WEXITSTATUS(status)) + ")"
                                  : "the level's build stopped before its runs ended";
            std::string said = Slurp(levelDirOf(b.group) / "err");
            if (!said.empty()) why += ": " + said.substr(0, said.find('\n'));
            for (size_t i : groups[b.group]) report(i, Failed(why));
            // Slots its lost runs held come back.
            pipes.GiveSlots(b.started > b.finished ? b.started - b.finished : 0);
            builders.erase(it);
        }
        if (gone < 0 && builders.empty() && nextGroup >= groups.size()) break;
    }
    // Every run has reported: the builders are on their way out.
    for (const auto& [pid, b] : builders) waitpid(pid, nullptr, 0);
    bar.Done();
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
    return outcomes;
}

}  // namespace wsapp
