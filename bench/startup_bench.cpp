// Start-up and balancing throughput, measured on the built game as a player or a designer
// starts it: a whole process each time, from the spawn to its exit.
//   HeadlessFirstFrame  `wingshot --headless --scene Level8 --frames 1`
//   WindowFirstFrame    the same level in a window, closed after its third frame (needs a
//                       display: DISPLAY names one, e.g. an Xvfb; skipped without);
//                       "first_frame_ms" runs from the spawn to the first frame shown,
//                       "world_frame_ms" to the first with the world, by the steady-clock
//                       stamps of the game's own log lines
//   WindowFirstFrameTitle  the same for a plain start: the title menu
//   Sim                 `wingshot sim --level 8 --runs 40`
// WINGSHOT_EXE=path measures another build of the game (an older one, to compare).
// Counters: "peak_MiB" is the child's peak resident memory, "cpu_s" its processor time
// (user and system, children included), which a busy machine does not inflate the way it
// does the wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    std::chrono::steady_clock::time_point spawned;
    double seconds = 0, cpuSeconds = 0, peakMiB = 0;
    bool ok = false;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

Outcome Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    out.spawned = start;
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage use{};
        // On Linux the child's usage includes that of its own waited-for children: a sim's
        // runs count as the sim's.
        if (wait4(pid, &status, 0, &use) == pid) {
            out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            out.cpuSeconds = Seconds(use.ru_utime) + Seconds(use.ru_stime);
            out.peakMiB = static_cast<double>(use.ru_maxrss) / 1024.0;
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    return out;
}

std::string Exe() {
    const char* other = std::getenv("WINGSHOT_EXE");
    return other && *other ? other : WS_GAME_EXE;
}

std::string FreshDataDir() {
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("wingshot-startup-bench-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    return dir.string();
}

void Measure(benchmark::State& state, const std::vector<std::string>& args,
             const std::function<void(const Outcome&)>& after = nullptr) {
    double cpu = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> a = args;
        std::string dir = FreshDataDir();
        if (a.size() > 1 && a[1] != "sim") a.insert(a.end(), {"--data-dir", dir});
        state.ResumeTiming();
        Outcome o = Run(a);
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        if (after) after(o);
        if (!o.ok) {
            state.SkipWithError("the game did not finish cleanly");
            break;
        }
        cpu += o.cpuSeconds;
        peak = std::max(peak, o.peakMiB);
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = peak;
}

void BM_HeadlessFirstFrame(benchmark::State& state) {
    Measure(state, {Exe(), "--headless", "--scene", "Level8", "--frames", "1"});
}
BENCHMARK(BM_HeadlessFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's own "First frame shown ... (steady clock N us)" log line, from the spawn: the
// process's exit, which waits for the sound clips still being made, is no part of what the
// player waits for. A first frame may show the sky and the interface before the world:
// "world_frame_ms" is the frame with the world, by its "World shown" line (a build that logs
// none drew it in the first frame). The plain start opens the title menu; the level starts
// straight into play.
void WindowFirstFrame(benchmark::State& state, std::vector<std::string> scene) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY to open a window on");
        return;
    }
    const std::string log = FreshDataDir() + ".log";
    std::vector<double> first, world;
    std::vector<std::string> args = {Exe()};
    args.insert(args.end(), scene.begin(), scene.end());
    args.insert(args.end(), {"--window", "1280x720", "--frames", "3", "--log", log});
    Measure(state, args, [&](const Outcome& o) {
        std::ifstream in(log);
        const std::string key = "steady clock ";
        const double spawned = std::chrono::duration<double, std::milli>(o.spawned.time_since_epoch()).count();
        auto shownAt = [&](const std::string& line) {
            const auto at = line.find(key);
            return at == std::string::npos ? -1.0
                                           : std::atof(line.c_str() + at + key.size()) / 1000.0 - spawned;
        };
        double f = -1, w = -1;
        for (std::string line; std::getline(in, line);) {
            if (line.find("First frame shown ") != std::string::npos) f = shownAt(line);
            if (line.find("World shown ") != std::string::npos) w = shownAt(line);
        }
        if (f >= 0) {
            first.push_back(f);
            world.push_back(w >= 0 ? w : f);
        }
        std::filesystem::remove(log);
    });
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    if (!first.empty()) {
        state.counters["first_frame_ms"] = median(first);
        state.counters["world_frame_ms"] = median(world);
    }
}
void BM_WindowFirstFrame(benchmark::State& state) { WindowFirstFrame(state, {"--scene", "Level8"}); }
BENCHMARK(BM_WindowFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_WindowFirstFrameTitle(benchmark::State& state) { WindowFirstFrame(state, {}); }
BENCHMARK(BM_WindowFirstFrameTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sim(benchmark::State& state) {
    Measure(state, {Exe(), "sim", "--level", "8", "--runs", "40"});
}
BENCHMARK(BM_Sim)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace
