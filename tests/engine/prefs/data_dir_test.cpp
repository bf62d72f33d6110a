// Where the saved data lives, and the orderly-exit signals.
#include "engine/prefs/data_dir.h"

#include <csignal>
#include <optional>

#include "engine/prefs/exit_signals.h"
#include "prefs_fixture.h"

namespace {

using namespace prefstest;

// Sets (or, with nullopt, removes) an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before the environment changes, because the
        // pointer getenv returns need not stay valid after setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        // A variable that did not exist before is removed again, not left behind as an empty
        // string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, TheFirstOfOptionEnvironmentXdgAndHomeWins) {
    using Opt = std::optional<std::string>;
    struct Case {
        std::string given;
        Opt wingshot, xdg, home;
        std::string expected;
    };
    // The option and WINGSHOT_DATA_DIR are used as they stand, while "/x" becomes "/x/wingshot"
    // and "/h" becomes "/h/.local/share/wingshot".
    const Case cases[] = {
        {"/opt/save", "/w", "/x", "/h", "/opt/save"},
        {"", "/w", "/x", "/h", "/w"},
        {"", std::nullopt, "/x", "/h", "/x/wingshot"},
        {"", "", "/x", "/h", "/x/wingshot"},  // set but empty counts as unset
        {"", std::nullopt, std::nullopt, "/h", "/h/.local/share/wingshot"},
        {"", std::nullopt, "", "/h", "/h/.local/share/wingshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // All three variables are set or removed for each row, so the machine's own environment
        // cannot decide a result.
        EnvVar w("WINGSHOT_DATA_DIR", c.wingshot), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        std::string error;
        EXPECT_EQ(ws::ResolveDataDir(c.given, &error), c.expected) << error;
    }
}

TEST(DataDir, IsCreatedWithItsParentsOrNamedInTheError) {
    TempDir dir;
    std::string error;
    std::string nested = dir.path() + "/a/b/wingshot";
    EXPECT_TRUE(ws::CreateDataDir(nested, &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(ws::CreateDataDir(nested, &error)) << error;  // already there

    WriteFile(dir.path() + "/file", "x");
    // One path is a regular file, the other needs a folder beneath that file, so neither can
    // become a directory.
    for (const std::string& bad : {dir.path() + "/file", dir.path() + "/file/wingshot"}) {
        EXPECT_FALSE(ws::CreateDataDir(bad, &error));
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

// The first SIGTERM only raises the flag the main loop reads; a second one ends the process.
TEST(ExitSignals, TheFirstSignalAsksTheSecondEnds) {
    for (int sig : {SIGINT, SIGTERM}) {
        // Handlers and the deadly second signal stay in a forked child; the return codes 1 to 3
        // tell which step went wrong.
        ChildResult r = RunChild([sig] {
            ws::InstallExitSignals();
            if (ws::ExitSignalled()) return 1;
            std::raise(sig);
            if (!ws::ExitSignalled()) return 2;
            std::raise(sig);
            return 3;
        });
        // The exit code stays -1 only if the child did not exit normally, so getting as far as the
        // last return would show here as 3.
        EXPECT_EQ(r.exitCode, -1) << "signal " << sig;
        EXPECT_EQ(r.signal, sig);
    }
}

}  // namespace
