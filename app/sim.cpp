/*
 * Measures level balance by letting the bot play each chosen level at each chosen skill over a
 * range of seeds. RunSim parses the arguments, checks the levels against the level table and lays
 * out one flat list of requests, which PlayRuns turns into outcomes. Summarise folds each block of
 * outcomes into a Cell, and the cells feed the table, the JSON and the charts. Everything after
 * PlayRuns finds its data by position, so requests, outcomes and cells must all keep the same
 * order: level, then skill, then run.
 */
#include "app/sim.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/json_out.h"
#include "app/options.h"
#include "app/sim_chart.h"
#include "app/sim_runs.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_files.h"

namespace wsapp {
namespace {

const char* kUsage =
    "usage: wingshot sim --level N | --levels LIST [--skills LIST | --bot-skill X] [--runs K]\n"
    "                    [--seed S] [--jobs J] [--json] [--plot FILE.svg|FILE.png]...\n"
    "  LIST of levels: numbers and ranges, as 1-40 or 2,5,10-12; of skills: 0.4,0.7,0.95\n";

// Returns the exit status for bad usage, so that callers can report and leave in one statement.
int BadArguments(const std::string& why) {
    std::fprintf(stderr, "wingshot sim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Empty `levels` and `skills` mean "not given yet": ParseSimOptions relies on that to refuse a
// second list and to fill in the default skill.
struct SimOptions {
    std::vector<int> levels;
    std::vector<double> skills;
    int runs = 20;
    uint64_t seed = 1;
    unsigned jobs = 0;  // 0: DefaultJobs
    bool json = false;
    std::vector<std::string> plots;
};

// Keeps empty pieces, so "1,,3" gives "1", "" and "3", and text without a separator comes back as
// one piece. Judging the pieces is left to the caller.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// "1-40", "2,5,10-12": the levels in the order given, each once.
bool ParseLevelList(const std::string& text, std::vector<int>& out, std::string& error) {
    // Shared by all pieces, so overlaps between them are dropped too: "1-3,2,5" gives 1, 2, 3, 5.
    std::set<int> seen;
    for (const std::string& piece : Split(text, ',')) {
        // The search starts at the second character, so a leading minus stays part of the number:
        // "-3" is taken as one number and not as a range without a start.
        size_t dash = piece.find('-', 1);
        int64_t from = 0, to = 0;
        // A lone number becomes a range of one, the comma expression setting `to` and yielding
        // true. "10-12" splits at index 2 into 10 and 12.
        bool ok = dash == std::string::npos
                      ? ParseInt(piece, from) && (to = from, true)
                      : ParseInt(piece.substr(0, dash), from) &&
                            ParseInt(piece.substr(dash + 1), to);
        // Checked before the range is expanded, so that a huge one cannot fill memory and the
        // casts to int below always fit. Whether the levels exist is settled in RunSim, once the
        // table is loaded.
        if (!ok || from < 1 || to < from || to > 100000) {
            error = "--levels needs level numbers and ranges such as 1-40 or 2,5,10-12, not '" +
                    text + "'";
            return false;
        }
        // insert().second is true only for a number not seen before, which keeps the first
        // position of each level.
        for (int64_t n = from; n <= to; ++n)
            if (seen.insert(static_cast<int>(n)).second) out.push_back(static_cast<int>(n));
    }
    return true;
}

bool ParseSkillList(const std::string& text, std::vector<double>& out, std::string& error) {
    for (const std::string& piece : Split(text, ',')) {
        double v = 0;
        if (!ParseDouble(piece, v) || v < 0 || v > 1) {
            error = "--skills needs numbers from 0 to 1 such as 0.4,0.7,0.95, not '" + text + "'";
            return false;
        }
        // Repeats are dropped, since the same skill twice would play the same seeds again and add
        // a duplicate cell to each level.
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    return true;
}

// Every element of argv is read as an argument, so the program and subcommand names must already
// be stripped. On false `error` is set and `o` may be partly filled.
bool ParseSimOptions(int argc, char** argv, SimOptions& o, std::string& error) {
    std::vector<std::string> args(argv, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        // Reads the value that follows option `a` and steps over it only when it is valid; the
        // loop's own ++i then moves on to the next option.
        auto number = [&](int64_t lo, int64_t hi, int64_t& out) {
            if (!hasValue || !ParseInt(args[i + 1], out) || out < lo || out > hi) {
                error = a + " needs a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + (hasValue ? ", not '" + args[i + 1] + "'" : "");
                return false;
            }
            ++i;
            return true;
        };
        // Takes the next argument as it stands, even if it looks like another option.
        auto value = [&](std::string& out) {
            if (!hasValue) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        int64_t n = 0;
        std::string text;
        if (a == "--level" || a == "--levels") {
            // Covers both spellings, so "--level 3 --levels 4" is refused instead of being merged.
            if (!o.levels.empty()) {
                error = "give the levels once, with --level N or --levels LIST";
                return false;
            }
            if (a == "--level") {
                if (!number(1, 100000, n)) return false;
                o.levels.push_back(static_cast<int>(n));
            } else if (!value(text) || !ParseLevelList(text, o.levels, error)) {
                return false;
            }
        } else if (a == "--bot-skill" || a == "--skills") {
            if (!o.skills.empty()) {
                error = "give the skills once, with --bot-skill X or --skills LIST";
                return false;
            }
            if (a == "--bot-skill") {
                double v = 0;
                if (!hasValue || !ParseDouble(args[i + 1], v) || v < 0 || v > 1) {
                    error = "--bot-skill needs a number from 0 to 1";
                    return false;
                }
                // This value was read without the `number` helper, so it has to be stepped over
                // here.
                ++i;
                o.skills.push_back(v);
            } else if (!value(text) || !ParseSkillList(text, o.skills, error)) {
                return false;
            }
        } else if (a == "--runs") {
            if (!number(1, 10000, n)) return false;
            o.runs = static_cast<int>(n);
        } else if (a == "--seed") {
            // Half the range leaves room to add the run index to the seed and still write the
            // result as a signed number.
            if (!number(0, INT64_MAX / 2, n)) return false;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--jobs") {
            // The lower limit of 1 keeps 0 free to mean that no job count was given.
            if (!number(1, 1024, n)) return false;
            o.jobs = static_cast<unsigned>(n);
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--plot") {
            if (!value(text)) return false;
            // The ending and the folder are checked before any run, so that a mistyped path does
            // not surface only after a long simulation.
            if (!ChartPathKnown(text)) {
                error = "--plot needs a file ending in .svg or .png, not '" + text + "'";
                return false;
            }
            std::filesystem::path folder = std::filesystem::path(text).parent_path();
            std::error_code ec;
            // An empty parent means the current folder. The error_code form does not throw; a
            // folder that cannot be examined counts as missing.
            if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
                error = "--plot " + text + ": there is no folder " + folder.string();
                return false;
            }
            o.plots.push_back(text);
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    if (o.levels.empty()) {
        error = "--level N or --levels LIST is needed";
        return false;
    }
    // Filled in only now, because a default present from the start would look like a list already
    // given.
    if (o.skills.empty()) o.skills.push_back(0.7);
    return true;
}

// "1-40", "2,5,10-12": the level list written back short.
std::string LevelListText(const std::vector<int>& levels) {
    std::string out;
    for (size_t i = 0; i < levels.size();) {
        // Extends j while each level is one above the last: 1, 2, 3, 5 gives "1-3,5". The given
        // order is kept, so 3, 2, 1 stays "3,2,1".
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        if (!out.empty()) out += ",";
        out += std::to_string(levels[i]);
        if (j > i) out += "-" + std::to_string(levels[j]);
        i = j + 1;
    }
    return out;
}

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 1, 2, 3, 10 gives 2.5. No values give NAN, which the table later shows as a dash.
double Median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// With no finished runs only `median` tells that there was no data; the other figures stay 0.
struct Spread {
    int target = 0;
    double mean = 0, sd = 0, min = 0, max = 0, median = NAN;
    int met = 0;  // runs at or above the target
};

// `get` picks one figure from each outcome. Values 4, 6 and 8 against a target of 6 give mean 6,
// sd 2, median 6 and met 2.
template <typename Get>
Spread SpreadOf(const std::vector<const RunOutcome*>& runs, int target, Get get) {
    Spread s;
    s.target = target;
    std::vector<double> values;
    for (const RunOutcome* r : runs) values.push_back(get(*r));
    // Leaves before min_element and max_element, whose results could not be dereferenced for an
    // empty list.
    if (values.empty()) return s;
    s.min = *std::min_element(values.begin(), values.end());
    s.max = *std::max_element(values.begin(), values.end());
    for (double v : values) {
        s.mean += v;
        s.met += v >= target ? 1 : 0;
    }
    s.mean /= static_cast<double>(values.size());
    for (double v : values) s.sd += (v - s.mean) * (v - s.mean);
    // Until here `sd` holds the sum of squared differences. Dividing by n - 1 gives the sample
    // deviation; a single run is given 0, as it would otherwise divide by zero.
    s.sd = values.size() > 1 ? std::sqrt(s.sd / static_cast<double>(values.size() - 1)) : 0;
    s.median = Median(values);
    return s;
}

// One level at one skill, over its runs.
struct Cell {
    // Points into the loaded level table, so the SceneFiles that holds it must outlive the cell.
    const ws::LevelRow* row = nullptr;
    double skill = 0;
    // `runs` is always `finished` plus `failed`.
    int runs = 0, finished = 0, failed = 0;
    int gameOver = 0;
    // Indexed by star count. stars[0] holds runs that ended without a star yet were not lost; lost
    // runs are counted in gameOver alone, so gameOver and the four entries add up to `finished`.
    int stars[4] = {0, 0, 0, 0};
    Spread hunted, points, fetched;
    double shotsMean = 0, redHitsMean = 0;
    double medianCoins = NAN, medianFetch = NAN;
    int fetches = 0;
    std::vector<std::string> each;  // every finished run's figures, as JSON lists
    double meanStars = 0;   // over the finished runs, game over counting 0
    double starsSoFar = 0;  // the mean stars of this and every earlier listed level
};

// `first` must point at `runs` consecutive outcomes of this level and skill. starsSoFar is left at
// 0 for RunSim to fill, since it depends on the levels before.
Cell Summarise(const ws::LevelRow& row, double skill, const RunOutcome* first, int runs) {
    Cell c;
    c.row = &row;
    c.skill = skill;
    c.runs = runs;
    std::vector<const RunOutcome*> ok;
    std::vector<double> coins, fetchSeconds;
    for (int i = 0; i < runs; ++i) {
        const RunOutcome& r = first[i];
        // A failed run has no figures to trust, so it is counted and kept out of every mean,
        // median and share.
        if (!r.ok) {
            ++c.failed;
            continue;
        }
        ok.push_back(&r);
        // A game over is a finished run: it adds to the means below as any other does. The clamp
        // keeps the star count within the array.
        if (r.result == "game_over")
            ++c.gameOver;
        else
            ++c.stars[std::clamp(r.stars, 0, 3)];
        coins.push_back(r.coins);
        // The first entry is the stars, with -1 for a lost run to tell it from one that ended with
        // 0 stars.
        c.each.push_back("[" + std::to_string(r.result == "game_over" ? -1 : r.stars) + "," +
                         JsonNumber(r.hunted) + "," + JsonNumber(r.points) + "," +
                         JsonNumber(r.fetched) + "," + JsonNumber(r.coins) + "]");
        // Deliveries of all runs go into one pool, so the median is over single fetches and a run
        // with many of them weighs more.
        fetchSeconds.insert(fetchSeconds.end(), r.fetchSeconds.begin(), r.fetchSeconds.end());
        c.shotsMean += r.shots;
        c.redHitsMean += r.redHits;
    }
    c.finished = static_cast<int>(ok.size());
    if (c.finished > 0) {
        c.shotsMean /= c.finished;
        c.redHitsMean /= c.finished;
        // Ten finished runs with 2 lost, 3 at one star, 4 at two and 1 at three give (3 + 8 + 3) /
        // 10 = 1.4.
        c.meanStars =
            static_cast<double>(c.stars[1] + 2 * c.stars[2] + 3 * c.stars[3]) / c.finished;
    }
    c.hunted = SpreadOf(ok, row.hunt, [](const RunOutcome& r) { return r.hunted; });
    c.points = SpreadOf(ok, row.points, [](const RunOutcome& r) { return r.points; });
    c.fetched = SpreadOf(ok, row.fetched, [](const RunOutcome& r) { return r.fetched; });
    c.medianCoins = Median(coins);
    c.medianFetch = Median(fetchSeconds);
    c.fetches = static_cast<int>(fetchSeconds.size());
    return c;
}

std::string SpreadJson(const Spread& s) {
    return JsonObject()
        .Int("target", s.target)
        .Num("mean", s.mean)
        .Num("sd", s.sd)
        .Num("min", s.min)
        .Num("max", s.max)
        .Num("median", s.median)
        .Int("met", s.met)
        .str();
}

// Runs finished with no star have no field of their own; they are what remains of `runs` after
// failed, game_over and the three star counts.
std::string CellJson(const Cell& c) {
    return JsonObject()
        .Int("level", c.row->number)
        .Num("skill", c.skill)
        .Bool("bonus", c.row->bonus)
        .Num("timer", c.row->timer)
        .Int("runs", c.runs)
        .Int("failed", c.failed)
        .Int("game_over", c.gameOver)
        .Int("one_star", c.stars[1])
        .Int("two_stars", c.stars[2])
        .Int("three_stars", c.stars[3])
        .Num("mean_stars", c.meanStars)
        .Num("stars_so_far", c.starsSoFar)
        .Raw("hunted", SpreadJson(c.hunted))
        .Raw("points", SpreadJson(c.points))
        .Raw("fetched", SpreadJson(c.fetched))
        .Num("median_coins", c.medianCoins)
        .Num("median_fetch_seconds", c.medianFetch)
        .Int("fetches", c.fetches)
        .Num("shots_mean", c.shotsMean)
        .Num("red_hits_mean", c.redHitsMean)
        .Raw("each_run", JsonList(c.each))
        .str();
}

// 100.0 makes the division a floating one: 3 of 20 gives "15%". With nothing to divide by it gives
// a dash.
std::string Share(int n, int of) {
    return of > 0 ? Fixed(100.0 * n / of, 0) + "%" : "-";
}

std::string OrDash(double v, int decimals) { return std::isfinite(v) ? Fixed(v, decimals) : "-"; }

// Expects the cells level by level with `skills` cells for each, as RunSim builds them.
void PrintTable(const std::vector<Cell>& cells, size_t skills) {
    std::printf("%5s %5s %5s %6s %5s  %5s %5s %5s %5s %5s %5s %6s %6s %6s %7s %7s\n", "level",
                "timer", "hunt", "points", "fetch", "skill", "lost", "1 st", "2 st", "3 st",
                "stars", "so far", "hunted", "fetchd", "coins", "fetch s");
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const ws::LevelRow& row = *c.row;
        // Only the first cell of each level prints the level's own columns: with 3 skills these
        // are cells 0, 3 and 6. The others print blanks of the same width to stay aligned.
        if (i % skills == 0)
            std::printf("%4d%s %5.0f %5d %6d %5d ", row.number, row.bonus ? "B" : " ",
                        static_cast<double>(row.timer), row.hunt, row.points, row.fetched);
        else
            std::printf("%5s %5s %5s %6s %5s ", "", "", "", "", "");
        std::printf(" %5.2f %5s %5s %5s %5s %5.2f %6.1f %6s %6s %6s %7s\n", c.skill,
                    Share(c.gameOver, c.finished).c_str(), Share(c.stars[1], c.finished).c_str(),
                    Share(c.stars[2], c.finished).c_str(), Share(c.stars[3], c.finished).c_str(),
                    c.meanStars, c.starsSoFar, OrDash(c.hunted.median, 1).c_str(),
                    OrDash(c.fetched.median, 1).c_str(), OrDash(c.medianCoins, 0).c_str(),
                    OrDash(c.medianFetch, 1).c_str());
    }
    std::printf("(B: bonus level; lost, 1-3 st: share of the runs; stars: mean a run, so far: "
                "summed over the levels listed; hunted, fetchd, coins: medians; fetch s: median "
                "seconds from sending the dog to the delivery)\n");
}

// The spread of the figures of one level at one skill, for a close look at it.
void PrintDetail(const Cell& c) {
    std::printf("  %-8s %7s %8s %7s %6s %6s %6s\n", "figure", "target", "mean", "sd", "min",
                "max", "met");
    // The last column is the share of finished runs that reached the target, not of all runs asked
    // for.
    auto line = [&](const char* name, const Spread& s) {
        std::printf("  %-8s %7d %8.1f %7.1f %6.0f %6.0f %6s\n", name, s.target, s.mean, s.sd,
                    s.min, s.max, Share(s.met, c.finished).c_str());
    };
    line("hunted", c.hunted);
    line("points", c.points);
    line("fetched", c.fetched);
    std::printf("  shots %.1f a run, red birds hit %.2f a run\n", c.shotsMean, c.redHitsMean);
}

ChartData ChartOf(const SimOptions& o, const std::vector<Cell>& cells, const std::string& title) {
    ChartData chart;
    chart.title = title;
    chart.skills = o.skills;
    for (size_t l = 0; l < o.levels.size(); ++l) {
        chart.levels.push_back(o.levels[l]);
        // The bonus flag belongs to the level, so it is read from the level's first cell: with 3
        // skills the third level starts at cell 6.
        chart.bonus.push_back(cells[l * o.skills.size()].row->bonus);
    }
    for (const Cell& c : cells) {
        ChartCell cc;
        // The chart gets the finished count, so failed runs do not dilute its shares.
        cc.runs = c.finished;
        cc.gameOver = c.gameOver;
        for (int s = 0; s < 4; ++s) cc.stars[s] = c.stars[s];
        // The chart data marks a missing median with -1, where the cells use NAN.
        cc.medianCoins = std::isfinite(c.medianCoins) ? c.medianCoins : -1;
        cc.medianFetchSeconds = std::isfinite(c.medianFetch) ? c.medianFetch : -1;
        chart.cells.push_back(cc);
    }
    return chart;
}

}  // namespace

// Returns 2 for bad arguments, including a level the table lacks, and 1 when the table does not
// load, nothing could be played, a run failed or a chart was not written. Failed runs do not hold
// back the report on the others.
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
    // Must come before the requests are built: level N is looked up at index N - 1 from here on
    // without another check.
    for (int level : o.levels)
        if (level > static_cast<int>(levels.size()))
            return BadArguments("there is no level " + std::to_string(level) +
                                " (the levels are 1.." + std::to_string(levels.size()) + ")");

    // Every level at every skill plays the same seeds, so the cells differ by level and
    // skill alone.
    std::vector<RunRequest> requests;
    // The nesting fixes where each request lies: (level index * skills + skill index) * runs +
    // run. The summary below finds its blocks by that formula, so the two must change together.
    for (int level : o.levels)
        for (double skill : o.skills)
            for (int run = 0; run < o.runs; ++run)
                requests.push_back({.level = level,
                                    .skill = skill,
                                    .seed = o.seed + static_cast<uint64_t>(run),
                                    .timer = levels[static_cast<size_t>(level - 1)].timer});
    unsigned jobs =
        o.jobs ? o.jobs : DefaultJobs(requests.size(), std::thread::hardware_concurrency());
    auto wallStart = std::chrono::steady_clock::now();
    std::vector<RunOutcome> outcomes = PlayRuns(requests, jobs, isatty(STDERR_FILENO), error);
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // At least one level, skill and run is certain by now, so an empty result can only mean that
    // PlayRuns gave up.
    if (outcomes.empty()) {
        std::fprintf(stderr, "wingshot sim: %s\n", error.c_str());
        return 1;
    }

    std::vector<Cell> cells;
    // One running total per skill: mean stars of 2.0 and 1.5 on the first two listed levels show
    // as 2.0 and 3.5.
    std::vector<double> starsSoFar(o.skills.size(), 0);
    int failed = 0;
    for (size_t l = 0; l < o.levels.size(); ++l)
        for (size_t s = 0; s < o.skills.size(); ++s) {
            // With 2 skills and 20 runs, the second level's second skill starts at (1 * 2 + 1) *
            // 20 = 60.
            size_t first = (l * o.skills.size() + s) * static_cast<size_t>(o.runs);
            Cell c = Summarise(levels[static_cast<size_t>(o.levels[l] - 1)], o.skills[s],
                               &outcomes[first], o.runs);
            starsSoFar[s] += c.meanStars;
            c.starsSoFar = starsSoFar[s];
            failed += c.failed;
            cells.push_back(c);
        }

    // Both ends are included: seed 1 with 20 runs reads "1..20".
    std::string seeds = std::to_string(o.seed) + ".." +
                        std::to_string(o.seed + static_cast<uint64_t>(o.runs) - 1);
    std::string skillText;
    for (double s : o.skills) skillText += (skillText.empty() ? "" : ", ") + Fixed(s, 2);
    std::string levelText = LevelListText(o.levels);
    if (o.json) {
        std::vector<std::string> levelItems, skillItems, cellItems;
        for (int level : o.levels) levelItems.push_back(std::to_string(level));
        for (double s : o.skills) skillItems.push_back(JsonNumber(s));
        for (const Cell& c : cells) cellItems.push_back(CellJson(c));
        std::printf("%s\n", JsonObject()
                                .Raw("levels", JsonList(levelItems))
                                .Raw("skills", JsonList(skillItems))
                                .Int("runs", o.runs)
                                .Int("seed", static_cast<int64_t>(o.seed))
                                .Int("failed", failed)
                                .Num("wall_seconds", wall)
                                .Raw("cells", JsonList(cellItems))
                                .str()
                                .c_str());
    } else {
        std::printf("wingshot sim: level%s %s at bot skill %s, %d runs each (seeds %s), %zu runs "
                    "in %.0f s\n",
                    o.levels.size() > 1 ? "s" : "", levelText.c_str(), skillText.c_str(), o.runs,
                    seeds.c_str(), requests.size(), wall);
        PrintTable(cells, o.skills.size());
        // The close look is printed only when a single level was played at a single skill.
        if (cells.size() == 1) PrintDetail(cells.front());
    }

    int status = failed ? 1 : 0;
    std::string title = "Wingshot balance: level" + std::string(o.levels.size() > 1 ? "s " : " ") +
                        levelText + ", " + std::to_string(o.runs) +
                        " bot runs per level and skill (seeds " + seeds + ")";
    // A chart that cannot be written sets the status but does not stop the ones after it.
    for (const std::string& plot : o.plots) {
        std::string why;
        if (!WriteChart(ChartOf(o, cells, title), plot, why)) {
            std::fprintf(stderr, "wingshot sim: %s\n", why.c_str());
            status = 1;
        }
    }
    // Listed after the report with level, skill and seed, which are enough to play a failed run
    // alone with --level, --bot-skill, --seed and --runs 1.
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (!outcomes[i].ok)
            std::fprintf(stderr, "wingshot sim: level %d at skill %.2f, seed %llu: %s\n",
                         requests[i].level, requests[i].skill,
                         static_cast<unsigned long long>(requests[i].seed),
                         outcomes[i].failure.c_str());
    return status;
}

}  // namespace wsapp
