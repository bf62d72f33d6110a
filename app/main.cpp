// wingshot: the game in a window, its headless mode and its tools.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/display.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/prefs_tool.h"
#include "app/setup.h"
#include "app/sim.h"
#ifdef __EMSCRIPTEN__
#include "app/web.h"
#endif

int main(int argc, char** argv) {
    wsapp::ProgramStarted();  // start-up is measured from here
    if (argc >= 2 && std::string_view(argv[1]) == "prefs")
        return wsapp::RunPrefsTool(argc - 2, argv + 2);
    if (argc >= 2 && std::string_view(argv[1]) == "sim") return wsapp::RunSim(argc - 2, argv + 2);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = wsapp::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "wingshot: %s\n%s", error.c_str(), wsapp::Usage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", wsapp::Usage());
        return 0;
    }
#ifdef __EMSCRIPTEN__
    wsapp::UseWebFolders();  // the content is the page's packaged copy
#endif
    // Content that cannot make a level is a bad start, found before any window opens.
    if (!wsapp::CheckLevelTable(error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 2;
    }
    if (options->headless) return wsapp::RunHeadless(*options);
#ifdef __EMSCRIPTEN__
    return wsapp::RunWeb(*options);
#else
    const wsapp::DisplayCalls* display = wsapp::Display(&error);
    if (!display) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    return display->runWindowed(*options);
#endif
}
