// Scene and prefab files: an input is a scene file, optionally followed by a line "===" and
// the prefab file "Thing", loaded with components whose fields cover every kind a scene
// file can set.
#include "engine/scene/scene_files.h"
#include "tests/engine/scene/scene_types.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

struct Loader {
    ws::Engine engine;
    ws::SceneFiles* files = nullptr;
    Loader() {
        wstest::RegisterTestTypes();
        files = engine.Add(std::make_unique<ws::SceneFiles>(engine, wsfuzz::ScratchDir()));
        engine.SetSceneSource(files);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: the object registry it uses may be gone by the time statics end.
    static Loader& loader = *new Loader;
    std::string_view text = wsfuzz::AsText(data, size);
    constexpr std::string_view kSplit = "\n===\n";
    size_t split = text.find(kSplit);
    wsfuzz::WriteScratch("scenes/Fuzz.json", text.substr(0, split));
    wsfuzz::WriteScratch("prefabs/Thing.json", split == std::string_view::npos
                                                   ? std::string_view("{\"objects\": []}")
                                                   : text.substr(split + kSplit.size()));
    std::string error;
    ws::Engine* previous = ws::Engine::SwapCurrent(&loader.engine);
    if (!loader.engine.LoadSceneNow("Fuzz", &error) && error.empty()) abort();
    // A scene that loads runs a frame, as it would in the game.
    if (error.empty()) loader.engine.Step(1.0f / 60.0f);
    ws::Engine::SwapCurrent(previous);
    return 0;
}
