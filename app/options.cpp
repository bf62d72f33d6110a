/*
 * Turns the argument list into an Options in one pass from left to right, then checks the rules
 * that span several options. The first bad argument ends the parse with nullopt and a reason in
 * `error`, so a caller never sees a half-filled result. Options that take a value pull the next
 * argument in through two small lambdas, and numbers go through ParseInt and ParseDouble, which
 * the tools can call as well.
 */
#include "app/options.h"

#include "platform/compat/charconv.h"
#include <cmath>
#include <cstdio>
#include <utility>

namespace wsapp {

// from_chars accepts no leading space or plus sign and reports overflow in `ec`; the pointer check
// refuses a tail, as in "12a". `out` may be written even when the result is false (12 in that
// case), so use it only on success.
bool ParseInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// The finite check is needed because from_chars reads "inf" and "nan" as numbers, and a NaN would
// slip through range checks such as `s <= 0`.
bool ParseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

namespace {

// The longest run a headless start may ask for, in frames: far beyond any test or balancing
// run, and well inside what a frame counter holds.
constexpr double kMostFrames = 1e12;

// Splits at the first lowercase x: "1280x720" gives 1280 and 720, while "1280x" fails because its
// second half is empty. Each side must lie in 1 to 16384, which also makes the casts to int
// lossless. `out` is left alone on failure.
bool ParseSize(const std::string& s, PixelSize& out) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    int64_t w, h;
    if (!ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

}  // namespace

// Covers the sim and prefs forms too, although ParseOptions knows neither: main hands those to
// their own tools before it parses options.
const char* Usage() {
    return "usage: wingshot [--scene NAME] [--data-dir DIR] [--log FILE|-] [--window WxH]\n"
           "                [--fullscreen] [--touch] [--no-network]\n"
           "       wingshot --headless [--scene NAME] (--seconds S | --frames N) [--dt S]\n"
           "                [--seed N] [--script FILE] [--bot] [--bot-skill 0..1]\n"
           "                [--bot-reckless] [--summary] [--dump-ui] [--until-end]\n"
           "                [--set TYPE.FIELD=VALUE]... [--screenshot FILE --at S]\n"
           "                [--size WxH] [--record-audio FILE] [--data-dir DIR]\n"
           "                [--log FILE|-] [--no-network]\n"
           "       wingshot sim --level N | --levels LIST [--skills LIST | --bot-skill X]\n"
           "                [--runs K] [--seed S] [--jobs J] [--json] [--plot FILE.svg|.png]\n"
           "       wingshot prefs [--data-dir DIR] dump | get KEY | set KEY VALUE |\n"
           "                set-string KEY VALUE | reset [--yes]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current one and moves `i` onto it, so the loop does not
        // read it as an option. It is taken whatever it looks like, which is what lets `--log -`
        // work.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto size = [&](std::optional<PixelSize>& out) {
            std::string v;
            if (!value(v)) return false;
            PixelSize s;
            if (!ParseSize(v, s)) {
                error = a + " needs WIDTHxHEIGHT in pixels, not '" + v + "'";
                return false;
            }
            out = s;
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--dump-ui") {
            o.dumpUi = true;
        } else if (a == "--until-end") {
            o.untilEnd = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--bot-reckless") {
            o.botReckless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--no-network") {
            o.noNetwork = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.log)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--record-audio") {
            if (!value(o.recordAudio)) return std::nullopt;
        } else if (a == "--size") {
            if (!size(o.size)) return std::nullopt;
        } else if (a == "--window") {
            if (!size(o.window)) return std::nullopt;
        } else if (a == "--bot-skill") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.botSkill) || o.botSkill < 0 || o.botSkill > 1) {
                error = "--bot-skill needs a number from 0 to 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            // Zero frames is accepted, while --seconds must be above 0.
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, s) || s <= 0) {
                error = "--seconds needs a number of seconds above 0, not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            // The step has to be above 0 because times are divided by it to get frame counts; 1
            // itself is allowed.
            if (!ParseDouble(v, o.dt) || o.dt <= 0 || o.dt > 1) {
                error = "--dt needs a step between 0 and 1 second, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            // Read as a signed number, so the largest seed accepted is 9223372036854775807.
            // seedGiven keeps an explicit seed of 0 apart from no seed.
            if (!ParseInt(v, n) || n < 0) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            size_t dot = v.find('.'), eq = v.find('=');
            // Only the shape is checked here; HeadlessRun::Build tries the names and the value on
            // the engine. The first dot must come before the first equals sign, with text before
            // the dot and between the two. So "A.b=1.5" passes with its second dot in the value,
            // while "A=1.5" fails because its only dot follows the equals sign.
            if (dot == std::string::npos || eq == std::string::npos || dot > eq || dot == 0 ||
                eq == dot + 1) {
                error = "--set needs TYPE.FIELD=VALUE, not '" + v + "'";
                return std::nullopt;
            }
            o.sets.push_back(v);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--at") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.screenshotAt) || o.screenshotAt < 0) {
                error = "--at needs a time in seconds, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h") {
            // Returns at once, so later arguments and the checks after the loop are skipped; a bad
            // argument before --help still fails.
            o.help = true;
            return o;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    // A screenshot alone is enough, since HeadlessRun::Play then works out the frames from --at:
    // with --dt 0.5 and --at 1 it allows 1 / 0.5 + 2 = 4.
    if (o.headless && !o.frames && !o.seconds && o.screenshot.empty()) {
        error = "--headless needs --frames N or --seconds S";
        return std::nullopt;
    }
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    // Checked after the loop because --dt may follow the times on the command line. Play divides
    // these times by the step and rounds to an int64_t, and the limit keeps that in range. An
    // absent --seconds counts as 0 and passes.
    for (auto [name, s] :
         {std::pair{"--seconds", o.seconds.value_or(0)}, std::pair{"--at", o.screenshotAt}})
        if (s / o.dt > kMostFrames) {
            char most[32];
            // The frame limit turned back into seconds: with --dt 0.5 the message says 5e+11.
            std::snprintf(most, sizeof most, "%g", kMostFrames * o.dt);
            error = std::string(name) + " is too long a time: at most " + most + " s at this --dt";
            return std::nullopt;
        }
    return o;
}

}  // namespace wsapp
