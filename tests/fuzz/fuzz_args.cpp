// The command line: an input is the arguments, separated by NUL bytes.
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = wsfuzz::AsText(data, size);
    std::vector<std::string> args;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    auto options = wsapp::ParseOptions(args, error);
    if (!options && error.empty()) abort();
    if (options) {
        // What a headless run derives from the options must stay in range.
        if (options->seconds && !(*options->seconds > 0 && *options->seconds / options->dt <= 1e12))
            abort();
        if (!(options->screenshotAt >= 0 && options->screenshotAt / options->dt <= 1e12)) abort();
    }
    return 0;
}
