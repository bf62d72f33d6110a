#include "app/options.h"

#include <charconv>
#include <cmath>

namespace wsapp {
namespace {

bool ParseInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

const char* Usage() {
    return "usage: wingshot [--scene NAME] [--data-dir DIR] [--log FILE|-]\n"
           "       wingshot --headless [--scene NAME] (--seconds S | --frames N) [--dt S]\n"
           "                [--seed N] [--summary] [--set TYPE.FIELD=VALUE]...\n"
           "                [--screenshot FILE --at S] [--data-dir DIR] [--log FILE|-]\n"
           "       wingshot prefs [--data-dir DIR] dump | get KEY | set KEY VALUE |\n"
           "                set-string KEY VALUE | reset [--yes]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.log)) return std::nullopt;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, s) || s < 0) {
                error = "--seconds needs a number of seconds, not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.dt) || o.dt <= 0 || o.dt > 1) {
                error = "--dt needs a step between 0 and 1 second, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            int64_t n;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            size_t dot = v.find('.'), eq = v.find('=');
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
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.headless && !o.frames && !o.seconds && o.screenshot.empty()) {
        error = "--headless needs --frames N or --seconds S";
        return std::nullopt;
    }
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    return o;
}

}  // namespace wsapp
