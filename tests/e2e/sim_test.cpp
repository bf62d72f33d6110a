// The balancing tool through the binary, the way a designer runs it: a small table of levels
// and skills, its JSON, and its chart as SVG and PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "run_binary.h"

using wstest::RunWingshot;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Checks that `xml` is one well-formed element tree (declaration, nested and closed tags,
// quoted attributes, escaped text) and returns the name of its root; empty with `why` set
// otherwise. Enough for the SVG the tool writes, which uses no comments, CDATA or DTD.
std::string XmlRoot(const std::string& xml, std::string& why) {
    size_t i = 0;
    auto fail = [&](const std::string& what) {
        why = what + " at offset " + std::to_string(i);
        return std::string();
    };
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_'; };
    if (xml.compare(0, 5, "<?xml") == 0) {
        i = xml.find("?>");
        if (i == std::string::npos) return fail("unclosed declaration");
        i += 2;
    }
    std::vector<std::string> open;
    std::string root;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            if (open.empty() && !std::isspace(static_cast<unsigned char>(xml[i])))
                return fail("text outside the root");
            if (xml[i] == '&') {
                size_t semi = xml.find(';', i);
                std::string entity = xml.substr(i, semi == std::string::npos ? 0 : semi - i + 1);
                if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" &&
                    entity != "&quot;" && entity != "&apos;")
                    return fail("bad entity");
            }
            if (xml[i] == '>') return fail("stray '>'");
            ++i;
            continue;
        }
        bool closing = xml[i + 1] == '/';
        i += closing ? 2 : 1;
        size_t nameStart = i;
        while (i < xml.size() && isName(xml[i])) ++i;
        std::string name = xml.substr(nameStart, i - nameStart);
        if (name.empty()) return fail("a tag without a name");
        if (closing) {
            if (open.empty() || open.back() != name) return fail("'</" + name + ">' closes nothing open");
            open.pop_back();
            if (i >= xml.size() || xml[i] != '>') return fail("bad closing tag");
            ++i;
            continue;
        }
        if (open.empty()) {
            if (!root.empty()) return fail("a second root");
            root = name;
        }
        // Attributes: name="value", until '>' or '/>'.
        while (true) {
            while (i < xml.size() && std::isspace(static_cast<unsigned char>(xml[i]))) ++i;
            if (i >= xml.size()) return fail("unclosed tag");
            if (xml[i] == '>') {
                open.push_back(name);
                ++i;
                break;
            }
            if (xml.compare(i, 2, "/>") == 0) {
                i += 2;
                break;
            }
            size_t attr = i;
            while (i < xml.size() && isName(xml[i])) ++i;
            if (i == attr || xml[i] != '=' || xml[i + 1] != '"') return fail("bad attribute");
            size_t end = xml.find('"', i + 2);
            if (end == std::string::npos) return fail("unclosed attribute");
            if (xml.substr(i + 2, end - i - 2).find('<') != std::string::npos)
                return fail("'<' in an attribute");
            i = end + 1;
        }
    }
    if (!open.empty()) return fail("'<" + open.back() + ">' is never closed");
    if (root.empty()) return fail("no root element");
    return root;
}

int LevelTarget(int level, const char* column) {
    auto table = nlohmann::json::parse(Slurp(std::string(WS_CONTENT_DIR) + "/levels.json"));
    return table["levels"][level - 1][column].get<int>();
}

}  // namespace

TEST(Sim, TwoLevelsAtTwoSkillsGiveATableAndWellFormedCharts) {
    std::string dir = wstest::MakeTempDir();
    std::string svg = dir + "/chart.svg", png = dir + "/chart.png";
    auto r = RunWingshot({"sim", "--levels", "2-3", "--skills", "0.4,0.9", "--runs", "2",
                          "--seed", "4", "--json", "--plot", svg, "--plot", png});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    nlohmann::json out = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << r.out;
    EXPECT_EQ(out["levels"], nlohmann::json::parse("[2,3]"));
    EXPECT_EQ(out["skills"], nlohmann::json::parse("[0.4,0.9]"));
    EXPECT_EQ(out["failed"], 0);
    const auto& cells = out["cells"];
    ASSERT_EQ(cells.size(), 4u) << r.out;
    double starsSoFar[2] = {0, 0};
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto& c = cells[i];
        int level = 2 + static_cast<int>(i / 2);
        SCOPED_TRACE("level " + std::to_string(level) + ", skill " + c["skill"].dump());
        EXPECT_EQ(c["level"], level);
        EXPECT_EQ(c["skill"], i % 2 ? 0.9 : 0.4);
        EXPECT_EQ(c["runs"], 2);
        int game_over = c["game_over"], one = c["one_star"], two = c["two_stars"],
            three = c["three_stars"];
        EXPECT_EQ(game_over + one + two + three, 2);
        EXPECT_DOUBLE_EQ(c["mean_stars"].get<double>(), (one + 2.0 * two + 3.0 * three) / 2);
        starsSoFar[i % 2] += c["mean_stars"].get<double>();
        EXPECT_NEAR(c["stars_so_far"].get<double>(), starsSoFar[i % 2], 1e-4);
        EXPECT_EQ(c["hunted"]["target"], LevelTarget(level, "hunt"));
        EXPECT_EQ(c["points"]["target"], LevelTarget(level, "points"));
        // A fresh store each run: the coins earned are the level's points.
        EXPECT_EQ(c["median_coins"], c["points"]["median"]);
        if (c["fetches"].get<int>() > 0) {
            double fetch = c["median_fetch_seconds"];
            EXPECT_GT(fetch, 0);
            EXPECT_LT(fetch, c["timer"].get<double>());
        } else {
            EXPECT_TRUE(c["median_fetch_seconds"].is_null());
        }
    }

    std::string why, doc = Slurp(svg);
    EXPECT_EQ(XmlRoot(doc, why), "svg") << why;
    for (const char* label : {"skill 0.40", "skill 0.90", "median coins"})
        EXPECT_NE(doc.find(label), std::string::npos) << label;

    int w = 0, h = 0, channels = 0;
    std::string bytes = Slurp(png);
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    // The same drawing as the SVG, at one pixel per unit.
    EXPECT_NE(doc.find("width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\""),
              std::string::npos)
        << w << "x" << h;
    // Not a blank page: the bars' gold, the lines' colours and the text all show.
    std::vector<uint32_t> seen;
    for (int p = 0; p < w * h && seen.size() < 8; ++p) {
        uint32_t rgb = (pixels[p * 4] << 16) | (pixels[p * 4 + 1] << 8) | pixels[p * 4 + 2];
        if (std::find(seen.begin(), seen.end(), rgb) == seen.end()) seen.push_back(rgb);
    }
    EXPECT_GE(seen.size(), 8u);
    stbi_image_free(pixels);
    std::filesystem::remove_all(dir);
}

// Bad command lines stop before any run with exit 2, the reason and the usage.
struct BadSimArgs {
    const char* name;
    std::vector<std::string> args;
    const char* message;
    friend void PrintTo(const BadSimArgs& c, std::ostream* os) { *os << c.name; }
};

class SimBadArgs : public ::testing::TestWithParam<BadSimArgs> {};

TEST_P(SimBadArgs, ExitTwoWithAReason) {
    std::vector<std::string> args = {"sim"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    auto r = RunWingshot(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: wingshot sim"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimBadArgs,
    ::testing::Values(
        BadSimArgs{"NoLevel", {"--runs", "2"}, "--level N or --levels LIST is needed"},
        BadSimArgs{"UnknownLevel", {"--level", "999"}, "there is no level 999"},
        BadSimArgs{"RangePastTheTable", {"--levels", "39-41"}, "there is no level 41"},
        BadSimArgs{"BackwardRange", {"--levels", "5-2"}, "--levels needs level numbers"},
        BadSimArgs{"LevelZero", {"--levels", "0,3"}, "--levels needs level numbers"},
        BadSimArgs{"EmptyListPiece", {"--levels", "2,,3"}, "--levels needs level numbers"},
        BadSimArgs{"LevelsTwice", {"--level", "2", "--levels", "3"}, "give the levels once"},
        BadSimArgs{"SkillAboveOne", {"--levels", "2", "--skills", "0.4,1.2"},
                   "--skills needs numbers from 0 to 1"},
        BadSimArgs{"SkillNotANumber", {"--level", "2", "--bot-skill", "high"},
                   "--bot-skill needs a number from 0 to 1"},
        BadSimArgs{"NoRuns", {"--level", "2", "--runs", "0"},
                   "--runs needs a whole number from 1"},
        BadSimArgs{"PlotNeitherSvgNorPng", {"--level", "2", "--plot", "chart.pdf"},
                   "--plot needs a file ending in .svg or .png"},
        BadSimArgs{"PlotIntoNoFolder", {"--level", "2", "--plot", "/nonexistent/wingshot/c.svg"},
                   "there is no folder /nonexistent/wingshot"},
        BadSimArgs{"PlotWithoutFile", {"--level", "2", "--plot"}, "--plot needs a value"},
        BadSimArgs{"Unknown", {"--level", "2", "--fast"}, "unknown argument '--fast'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each run of the sim plays from its own copy of a level built once, seeded before its first
// frame: it must give the figures a headless run of the same level, skill and seed gives in
// a process of its own. Two levels at two skills, so runs share a build across skills and
// seeds, and levels are built apart.
TEST(Sim, EachRunPlaysAsTheHeadlessRunOfItsSeed) {
    auto sim = RunWingshot({"sim", "--levels", "2-3", "--skills", "0.4,0.95", "--runs", "2",
                            "--seed", "5", "--json"});
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    nlohmann::json out = nlohmann::json::parse(sim.out, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << sim.out;
    ASSERT_EQ(out["cells"].size(), 4u) << sim.out;
    for (const auto& cell : out["cells"]) {
        ASSERT_EQ(cell["each_run"].size(), 2u) << cell.dump();
        for (int run = 0; run < 2; ++run) {
            std::string level = "Level" + cell["level"].dump(), skill = cell["skill"].dump(),
                        seed = std::to_string(5 + run);
            SCOPED_TRACE(level + ", skill " + skill + ", seed " + seed);
            auto plain = RunWingshot({"--headless", "--scene", level, "--seconds", "200",
                                      "--until-end", "--bot", "--bot-skill", skill, "--seed",
                                      seed, "--summary"});
            ASSERT_EQ(plain.exitCode, 0) << plain.err;
            nlohmann::json s = nlohmann::json::parse(plain.out, nullptr, false);
            ASSERT_FALSE(s.is_discarded()) << plain.out;
            // The sim's figures of a run: stars (-1 for a game over), hunted, points,
            // fetched, coins.
            nlohmann::json figures = {s["result"] == "game_over" ? -1 : s["stars"].get<int>(),
                                      s["hunted"], s["points"], s["fetched"], s["coins"]};
            EXPECT_EQ(cell["each_run"][run], figures);
        }
    }
}

// A level that cannot be built fails every one of its runs with the build's own reason, and
// the levels that can still play theirs.
TEST(Sim, ALevelThatCannotBeBuiltFailsItsRunsWithTheReason) {
    const std::string dir = wstest::MakeTempDir();
    const std::string content = dir + "/content";
    // Level 2 plays the meadow; level 11 a ground of its own.
    const std::string prepare = "cp -r '" WS_CONTENT_DIR "' '" + content + "' && echo '{ x' > '" +
                                content + "/scenes/Meadow.json' && export WINGSHOT_CONTENT='" +
                                content + "';";
    auto r = RunWingshot({"sim", "--levels", "2,11", "--runs", "2", "--json"}, prepare);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    nlohmann::json out = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << r.out;
    EXPECT_EQ(out["failed"], 2);
    ASSERT_EQ(out["cells"].size(), 2u) << r.out;
    EXPECT_EQ(out["cells"][0]["failed"], 2);
    EXPECT_EQ(out["cells"][1]["failed"], 0);
    EXPECT_EQ(out["cells"][1]["each_run"].size(), 2u);
    for (const char* seed : {"seed 1", "seed 2"}) {
        std::string line = std::string("level 2 at skill 0.70, ") + seed +
                           ": the level could not be built (exit 1): wingshot: scenes/Meadow.json";
        EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    }
    std::filesystem::remove_all(dir);
}
