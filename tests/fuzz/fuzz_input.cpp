// The input bindings (input.json).
#include "engine/scene/input_files.h"
#include "tests/fuzz/fuzz_files.h"

// The loader reads from a folder, so the bytes go through the scratch file; a failed load must set
// an error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::WriteScratch("input.json", wsfuzz::AsText(data, size));
    ws::InputBindings bindings;
    std::string error;
    if (!ws::LoadInputBindings(wsfuzz::ScratchDir(), &bindings, &error) && error.empty()) abort();
    return 0;
}
