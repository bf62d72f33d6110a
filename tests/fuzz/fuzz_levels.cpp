// The level table (levels.json).
#include "engine/scene/level_table.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wsfuzz::WriteScratch(ws::scene::LevelTable::kFile, wsfuzz::AsText(data, size));
    ws::scene::LevelTable table;
    // SceneError is the one accepted way to reject a table, and it must carry a message; another
    // exception type would escape.
    try {
        table.Read(wsfuzz::ScratchDir());
    } catch (const ws::scene::SceneError& e) {
        if (e.message.empty()) abort();
    }
    return 0;
}
