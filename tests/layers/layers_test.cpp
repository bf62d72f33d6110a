// The layer rule, read from the sources: game/ and platform/ include only platform/, game/
// and the standard library, and each game subsystem includes only the ones below it. A
// broken include fails with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

namespace {

// The engine's bookkeeping takes a key game code cannot make.
template <typename T>
concept StateWithoutKey = requires(T& t) { t.engineState(); };
// A call that does not compile makes the concept false instead of breaking the build, which is
// what lets the assertions below test for a refusal.
template <typename T>
concept PhysicsWithoutKey = requires(T& t) { t.physicsState(); };
// Holds only when both calls compile, as they are tested together.
template <typename T>
concept ObjectListsWithoutKey = requires(T& t) {
    t.componentsInternal();
    t.SetSceneInternal(nullptr);
};
template <typename T>
concept AttachWithoutKey = requires(T& t) { t.AttachTo(nullptr, nullptr); };
// These are checked at compile time, so opening one of these doors to keyless callers stops the
// build before a test can run.
static_assert(!std::is_default_constructible_v<ws::EngineKey>);
static_assert(!StateWithoutKey<ws::Component> && !StateWithoutKey<ws::GameObject>);
static_assert(!ObjectListsWithoutKey<ws::GameObject> && !AttachWithoutKey<ws::Component>);
static_assert(!PhysicsWithoutKey<ws::Collider> && !PhysicsWithoutKey<ws::Rigidbody>);

namespace fs = std::filesystem;

// The C++20 standard library headers, the C ones in their <cname> form among them.
const std::set<std::string> kStandardHeaders = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype",
    "cerrno", "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale",
    "cmath", "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine",
    "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring",
    "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "filesystem",
    "format", "forward_list", "fstream", "functional", "future", "initializer_list",
    "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits", "list",
    "locale", "map", "memory", "memory_resource", "mutex", "new", "numbers", "numeric",
    "optional", "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator",
    "semaphore", "set", "shared_mutex", "source_location", "span", "sstream", "stack",
    "stdexcept", "stop_token", "streambuf", "string", "string_view", "syncstream",
    "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo",
    "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version"};

// platform/compat/ gives an older standard library (the browser build's) the standard names:
// it alone may ask which headers the library has, and include where it keeps coroutines.
const char* const kCompatFolder = "platform/compat/";
// Compared with the exact text between the angle brackets.
const std::set<std::string> kCompatHeaders = {"experimental/coroutine"};

// What each game folder may include besides itself and platform/: the layers below it.
const std::map<std::string, std::set<std::string>> kGameLayers = {
    {"common", {}},
    {"level", {"common"}},
    {"menus", {"common"}},
    {"ads", {"common"}},
    {"props", {"common", "level", "hunt", "player"}},
    {"hunt", {"common", "level"}},
    {"player", {"common", "level", "hunt"}},
    {"weapons", {"common", "level", "hunt", "player"}},
    {"art", {}},
    {"sounds", {}},
};

// "" when `target` may be included from `folder` ("platform" or "game/<sub>"), else why not.
std::string Refusal(const std::string& folder, const std::string& target, bool angled) {
    // Drops the five characters of "game/", so "game/hunt" becomes "hunt"; platform is marked by
    // an empty name.
    std::string sub = folder == "platform" ? "" : folder.substr(5);
    auto layer = kGameLayers.find(sub);
    // A folder missing from the table is refused whatever it includes, even a platform/ header, so
    // a new subsystem must be given its layer first. For platform the lookup also ends at end(),
    // which is why the layer must not be read before platform has returned below.
    if (!sub.empty() && layer == kGameLayers.end())
        return "game/" + sub + " has no place in the layer table";
    // Angle brackets are judged by the standard list alone: <platform/object.h> is refused, and so
    // is <math.h>, because only the <cmath> form is listed.
    if (angled) {
        if (kStandardHeaders.count(target)) return "";
        return "<" + target + "> is neither platform/, game/ nor the standard library";
    }
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (target.rfind("platform/", 0) == 0) return "";
    if (target.rfind("game/", 0) != 0)
        return "\"" + target + "\" is neither platform/, game/ nor the standard library";
    if (folder == "platform") return "platform/ may not include the game (\"" + target + "\")";
    // For "game/common/Keys.h" the next slash is at 11, so 11 - 5 = 6 characters from position 5
    // give "common". Without a second slash the rest of the string is taken, and a file name is
    // not a layer in the table.
    std::string targetSub = target.substr(5, target.find('/', 5) - 5);
    // The table is not followed from layer to layer: hunt may use level and common because both
    // are listed for it, so a new entry must name each layer it needs. A folder may always include
    // itself.
    if (targetSub == sub || layer->second.count(targetSub)) return "";
    return "game/" + sub + " may not include game/" + targetSub + " (\"" + target + "\")";
}

// Every broken include under root's game/ and platform/, as "file:line: reason".
std::vector<std::string> Violations(const fs::path& root) {
    std::vector<std::string> found;
    for (const char* top : {"game", "platform"}) {
        // A missing top folder adds nothing; the directory iterator would throw on it.
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            std::string ext = entry.path().extension().string();
            // Only .h and .cpp files are read; a source with another extension would go unchecked.
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            fs::path rel = fs::relative(entry.path(), root);
            std::string folder = top;
            if (folder == "game") {
                // The second path component names the subsystem: "game/hunt/Bird.cpp" gives
                // "game/hunt". For a file lying directly in game/ it is the file name, which the
                // layer table then refuses at its first include.
                auto part = rel.begin();
                folder += "/" + (++part)->string();
            }
            std::ifstream in(entry.path());
            std::string line;
            // The count goes up in the loop header, so lines skipped with continue are still
            // counted and the reported number matches the file.
            for (int n = 1; std::getline(in, line); ++n) {
                auto where = [&] { return rel.generic_string() + ":" + std::to_string(n) + ": "; };
                // generic_string uses forward slashes on every platform, which the prefix test
                // here and the expected reports in the tests rely on.
                const bool compat = rel.generic_string().rfind(kCompatFolder, 0) == 0;
                // The exemption covers only the headers in kCompatHeaders, written with exactly
                // one space before the bracket. Other includes in the compat folder go on to the
                // ordinary check.
                if (compat && line.find("#include <") != std::string::npos &&
                    kCompatHeaders.count(line.substr(line.find('<') + 1,
                                                     line.find('>') - line.find('<') - 1)))
                    continue;
                // Searched for in the whole line, before the directive check, because it usually
                // stands in an #if that the include parsing below would skip. A mention in a
                // comment is reported as well.
                if (!compat && line.find("__has_include") != std::string::npos) {
                    found.push_back(where() + "the build may not depend on whether a file exists");
                    continue;
                }
                // Blanks are allowed before and after the hash. In "  #  include <x>" hash is 2
                // and word is 5, so the search for the opening mark starts at 12. A commented-out
                // include starts with a slash and is passed over.
                size_t hash = line.find_first_not_of(" \t");
                if (hash == std::string::npos || line[hash] != '#') continue;
                size_t word = line.find_first_not_of(" \t", hash + 1);
                if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
                size_t open = line.find_first_of("<\"", word + 7);
                // Neither mark was found, as with an include through a macro. It is reported
                // because its target cannot be judged from the text.
                if (open == std::string::npos) {
                    found.push_back(where() + "an include that is not a plain file name");
                    continue;
                }
                // The end must match the opening mark, so a quoted name is not closed by an angle
                // bracket.
                char close = line[open] == '<' ? '>' : '"';
                size_t end = line.find(close, open + 1);
                if (end == std::string::npos) {
                    found.push_back(where() + "an unclosed include");
                    continue;
                }
                // Takes the text strictly between the marks; an empty answer means the include is
                // allowed.
                std::string why = Refusal(folder, line.substr(open + 1, end - open - 1),
                                          line[open] == '<');
                if (!why.empty()) found.push_back(where() + why);
            }
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The failure message lists the broken includes together, so one run shows them all. Files come in
// directory order, which is not fixed, but lines within a file stay in order.
TEST(LayersTest, TheTreeKeepsTheLayerRule) {
    std::vector<std::string> found = Violations(WS_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

// A small tree with one planted include, found with its file and line.
class PlantedInclude : public ::testing::Test {
protected:
    fs::path root = fs::path(::testing::TempDir()) / "layers_tree";

    void SetUp() override {
        // Clears what an interrupted earlier run may have left, since a stray file could add
        // findings.
        fs::remove_all(root);
        Write("platform/object.h", "#pragma once\n#include <vector>\n");
        Write("game/common/Keys.h", "#pragma once\n#include \"platform/object.h\"\n");
        // Flow.h is never written: the checker reads only the text of an include and does not open
        // its target.
        Write("game/hunt/Bird.cpp", "#include \"game/common/Keys.h\"\n#include \"game/level/Flow.h\"\n");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& file, const std::string& text) {
        // ofstream does not create folders, so they are made first. The stream is a temporary that
        // closes at the end of its statement, so the text is on disk before Violations reads it.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
};

TEST_F(PlantedInclude, OnlyThePlantedLineIsReported) {
    // Shows that the base tree is clean, so a finding in the loop below must come from the planted
    // line.
    EXPECT_TRUE(Violations(root).empty()) << Joined(Violations(root));

    struct Case {
        std::string file, line, reportStart;
    };
    const Case cases[] = {
        {"game/hunt/Aim.cpp", "#include <SDL.h>", "game/hunt/Aim.cpp:2: <SDL.h>"},
        {"game/hunt/Aim.cpp", "  #  include <btBulletDynamicsCommon.h>", "game/hunt/Aim.cpp:2: "},
        {"game/hunt/Aim.cpp", "#include \"engine/core/engine.h\"", "game/hunt/Aim.cpp:2: "},
        {"platform/gameobject.h", "#include \"game/common/Keys.h\"", "platform/gameobject.h:2: "},
        {"game/common/Panel.cpp", "#include \"game/level/Flow.h\"", "game/common/Panel.cpp:2: "},
        {"game/level/Flow.cpp", "#include \"game/hunt/Bird.h\"", "game/level/Flow.cpp:2: "},
        {"game/cars/Car.cpp", "#include \"platform/object.h\"", "game/cars/Car.cpp:2: "},
        {"game/hunt/Aim.cpp", "#if __has_include(\"game/level/Tutorial.h\")",
         "game/hunt/Aim.cpp:2: "},
    };
    for (const Case& c : cases) {
        Write(c.file, "#pragma once\n" + c.line + "\n");
        std::vector<std::string> found = Violations(root);
        // An assertion rather than an expectation, because found[0] is read next and must exist.
        ASSERT_EQ(found.size(), 1u) << c.line << "\n" << Joined(found);
        // Only the start is compared, so most cases fix the file and line but leave the wording of
        // the reason free.
        EXPECT_EQ(found[0].rfind(c.reportStart, 0), 0u) << found[0];
        // Without this the next case would see two findings. The emptied game/cars folder may
        // stay, since directories are not checked.
        fs::remove(root / c.file);
    }
    // Confirms that the findings went away with the planted files.
    EXPECT_TRUE(Violations(root).empty()) << Joined(Violations(root));
}

}  // namespace
