#include "app/sim.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/json_out.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_files.h"

extern char** environ;

namespace wsapp {
namespace {

const char* kUsage = "usage: wingshot sim --level N [--runs K] [--seed S] [--bot-skill X] [--json]\n";

int BadArguments(const std::string& why) {
    std::fprintf(stderr, "wingshot sim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

struct SimOptions {
    int level = 0;
    int runs = 20;
    uint64_t seed = 1;
    double skill = 0.7;
    bool json = false;
};

// What one run's summary says; `ok` is false when the run did not finish properly.
struct RunOutcome {
    bool ok = false;
    std::string result;
    int stars = 0;
    double hunted = 0, points = 0, fetched = 0, shots = 0, redHits = 0;
    std::string failure;
};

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

struct Child {
    pid_t pid = -1;
    int run = 0;
};

// Starts one headless bot run with its own store; its output goes to files in `dir`.
pid_t Launch(const std::string& exe, const SimOptions& o, const ws::LevelRow& row, int run,
             const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "data");
    char skill[32];
    std::snprintf(skill, sizeof skill, "%.6g", o.skill);
    // Long enough for the countdown and the panel after it; --until-end stops earlier.
    std::string seconds = std::to_string(static_cast<int>(std::ceil(row.timer)) + 10);
    std::vector<std::string> args = {exe,          "--headless",
                                     "--scene",    "Level" + std::to_string(o.level),
                                     "--seconds",  seconds,
                                     "--until-end", "--bot",
                                     "--bot-skill", skill,
                                     "--seed",     std::to_string(o.seed + static_cast<uint64_t>(run)),
                                     "--summary",  "--data-dir",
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
    RunOutcome r;
    std::string out = Slurp(dir / "out");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || Field(out, "result").empty()) {
        std::string err = Slurp(dir / "err");
        r.failure = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                        : "exit " + std::to_string(WEXITSTATUS(status));
        if (!err.empty()) r.failure += ": " + err.substr(0, err.find('\n'));
        return r;
    }
    r.result = Field(out, "result");
    r.ok = r.result == "cleared" || r.result == "game_over";
    if (!r.ok) r.failure = "the level did not end (result \"" + r.result + "\")";
    r.stars = std::atoi(Field(out, "stars").c_str());
    r.hunted = std::atof(Field(out, "hunted").c_str());
    r.points = std::atof(Field(out, "points").c_str());
    r.fetched = std::atof(Field(out, "fetched").c_str());
    r.shots = std::atof(Field(out, "shots").c_str());
    r.redHits = std::atof(Field(out, "red_hits").c_str());
    return r;
}

std::vector<RunOutcome> RunAll(const SimOptions& o, const ws::LevelRow& row,
                               const std::filesystem::path& tmp, std::string& error) {
    std::string exe = SelfPath();
    if (exe.empty()) {
        error = "cannot find the wingshot executable (/proc/self/exe)";
        return {};
    }
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<RunOutcome> outcomes(static_cast<size_t>(o.runs));
    std::map<pid_t, int> running;
    int next = 0;
    while (next < o.runs || !running.empty()) {
        while (next < o.runs && running.size() < cores) {
            auto dir = tmp / ("run-" + std::to_string(next));
            pid_t pid = Launch(exe, o, row, next, dir);
            if (pid < 0) {
                outcomes[static_cast<size_t>(next)].failure = "could not start a run";
            } else {
                running[pid] = next;
            }
            ++next;
        }
        if (running.empty()) break;
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            error = "lost track of the runs";
            return {};
        }
        auto it = running.find(done);
        if (it == running.end()) continue;
        int run = it->second;
        running.erase(it);
        outcomes[static_cast<size_t>(run)] = Collect(status, tmp / ("run-" + std::to_string(run)));
    }
    return outcomes;
}

struct Spread {
    double mean = 0, sd = 0, min = 0, max = 0;
    int met = 0;  // runs at or above the target
};

template <typename Get>
Spread SpreadOf(const std::vector<RunOutcome>& runs, int target, Get get) {
    Spread s;
    int n = 0;
    for (const RunOutcome& r : runs) {
        if (!r.ok) continue;
        double v = get(r);
        s.min = n == 0 ? v : std::min(s.min, v);
        s.max = n == 0 ? v : std::max(s.max, v);
        s.mean += v;
        s.met += v >= target ? 1 : 0;
        ++n;
    }
    if (n == 0) return s;
    s.mean /= n;
    for (const RunOutcome& r : runs)
        if (r.ok) s.sd += (get(r) - s.mean) * (get(r) - s.mean);
    s.sd = n > 1 ? std::sqrt(s.sd / (n - 1)) : 0;
    return s;
}

bool ParseSimOptions(int argc, char** argv, SimOptions& o, std::string& error) {
    std::vector<std::string> args(argv, argv + argc);
    bool levelGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto number = [&](int64_t lo, int64_t hi, int64_t& out) {
            if (i + 1 >= args.size() || !ParseInt(args[i + 1], out) || out < lo || out > hi) {
                error = a + " needs a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) +
                        (i + 1 < args.size() ? ", not '" + args[i + 1] + "'" : "");
                return false;
            }
            ++i;
            return true;
        };
        int64_t n = 0;
        if (a == "--level") {
            if (!number(1, 1000000, n)) return false;
            o.level = static_cast<int>(n);
            levelGiven = true;
        } else if (a == "--runs") {
            if (!number(1, 10000, n)) return false;
            o.runs = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!number(0, INT64_MAX / 2, n)) return false;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--bot-skill") {
            if (i + 1 >= args.size() || !ParseDouble(args[i + 1], o.skill) || o.skill < 0 ||
                o.skill > 1) {
                error = "--bot-skill needs a number from 0 to 1";
                return false;
            }
            ++i;
        } else if (a == "--json") {
            o.json = true;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    if (!levelGiven) {
        error = "--level N is needed";
        return false;
    }
    return true;
}

std::string SpreadJson(const Spread& s, int target) {
    return JsonObject()
        .Int("target", target)
        .Num("mean", s.mean)
        .Num("sd", s.sd)
        .Num("min", s.min)
        .Num("max", s.max)
        .Int("met", s.met)
        .str();
}

}  // namespace

int RunSim(int argc, char** argv) {
    SimOptions o;
    std::string error;
    if (!ParseSimOptions(argc, argv, o, error)) return BadArguments(error);

    // The level table alone: no store, no scene.
    ws::Engine tableEngine;
    ws::SceneFiles files(tableEngine, ws::ContentRoot());
    if (!files.LoadLevelTable(&error)) {
        std::fprintf(stderr, "wingshot sim: %s\n", error.c_str());
        return 1;
    }
    const auto& levels = files.levels();
    if (o.level > static_cast<int>(levels.size()))
        return BadArguments("there is no level " + std::to_string(o.level) + " (the levels are 1.." +
                            std::to_string(levels.size()) + ")");
    const ws::LevelRow& row = levels[static_cast<size_t>(o.level - 1)];

    std::string tmpl = (std::filesystem::temp_directory_path() / "wingshot-sim-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "wingshot sim: cannot make a temporary folder\n");
        return 1;
    }
    const std::filesystem::path tmp = tmpl;
    auto wallStart = std::chrono::steady_clock::now();
    std::vector<RunOutcome> runs = RunAll(o, row, tmp, error);
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
    if (runs.empty()) {
        std::fprintf(stderr, "wingshot sim: %s\n", error.c_str());
        return 1;
    }

    int gameOver = 0, failed = 0, stars[4] = {0, 0, 0, 0};
    for (const RunOutcome& r : runs) {
        if (!r.ok) {
            ++failed;
            continue;
        }
        if (r.result == "game_over")
            ++gameOver;
        else
            ++stars[std::clamp(r.stars, 0, 3)];
    }
    Spread hunted = SpreadOf(runs, row.hunt, [](const RunOutcome& r) { return r.hunted; });
    Spread points = SpreadOf(runs, row.points, [](const RunOutcome& r) { return r.points; });
    Spread fetched = SpreadOf(runs, row.fetched, [](const RunOutcome& r) { return r.fetched; });
    Spread shots = SpreadOf(runs, 0, [](const RunOutcome& r) { return r.shots; });
    Spread red = SpreadOf(runs, 0, [](const RunOutcome& r) { return r.redHits; });

    if (o.json) {
        std::printf("%s\n", JsonObject()
                                .Int("level", o.level)
                                .Int("runs", o.runs)
                                .Num("bot_skill", o.skill)
                                .Int("seed", static_cast<int64_t>(o.seed))
                                .Num("timer", row.timer)
                                .Int("game_over", gameOver)
                                .Int("one_star", stars[1])
                                .Int("two_stars", stars[2])
                                .Int("three_stars", stars[3])
                                .Int("failed", failed)
                                .Raw("hunted", SpreadJson(hunted, row.hunt))
                                .Raw("points", SpreadJson(points, row.points))
                                .Raw("fetched", SpreadJson(fetched, row.fetched))
                                .Num("shots_mean", shots.mean)
                                .Num("red_hits_mean", red.mean)
                                .Num("wall_seconds", wall)
                                .str()
                                .c_str());
    } else {
        auto share = [&](int n) { return 100.0 * n / o.runs; };
        std::printf("Level %d: %d runs at bot skill %.2f, seeds %llu..%llu, timer %g s\n",
                    o.level, o.runs, o.skill, static_cast<unsigned long long>(o.seed),
                    static_cast<unsigned long long>(o.seed + static_cast<uint64_t>(o.runs) - 1),
                    static_cast<double>(row.timer));
        std::printf("  %-10s %5s %6s\n", "result", "runs", "share");
        std::printf("  %-10s %5d %5.0f%%\n", "game over", gameOver, share(gameOver));
        const char* names[] = {"", "1 star", "2 stars", "3 stars"};
        for (int s = 1; s <= 3; ++s)
            std::printf("  %-10s %5d %5.0f%%\n", names[s], stars[s], share(stars[s]));
        if (failed) std::printf("  %-10s %5d %5.0f%%\n", "failed", failed, share(failed));
        std::printf("  %-8s %7s %8s %7s %6s %6s %6s\n", "figure", "target", "mean", "sd", "min",
                    "max", "met");
        auto line = [&](const char* name, const Spread& s, int target) {
            std::printf("  %-8s %7d %8.1f %7.1f %6.0f %6.0f %5.0f%%\n", name, target, s.mean, s.sd,
                        s.min, s.max, share(s.met));
        };
        line("hunted", hunted, row.hunt);
        line("points", points, row.points);
        line("fetched", fetched, row.fetched);
        std::printf("  shots %.1f a run, red birds hit %.2f a run; %.1f s of wall time\n",
                    shots.mean, red.mean, wall);
    }
    for (size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].ok)
            std::fprintf(stderr, "wingshot sim: run %zu (seed %llu): %s\n", i,
                         static_cast<unsigned long long>(o.seed + i), runs[i].failure.c_str());
    return failed ? 1 : 0;
}

}  // namespace wsapp
