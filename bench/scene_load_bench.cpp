// How long the scene files take to build a scene: N objects, a third of them prefab copies,
// each with a component holding a reference and a list. Reports objects per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/scene/scene_files.h"
#include "platform/gameobject.h"

namespace {

// The component under test: a plain number, a reference to another object and a list, so loading
// covers each of these field kinds. Reflect ties the field names used in the JSON below to the
// members, so renaming one side means renaming the other.
class Perch : public ws::Component {
public:
    int count = 0;
    ws::Ref<ws::GameObject> next;
    std::vector<ws::Vector3> path;
    static void Reflect(ws::TypeBuilder<Perch>& t) {
        t.field("count", &Perch::count).field("next", &Perch::next).field("path", &Perch::path);
    }
};

// Writes a fresh content folder and returns its path, which the caller removes. mkdtemp fills in
// the X's inside `dir` itself, so the path is right only after that call.
std::filesystem::path WriteContent(int objects) {
    std::string dir = (std::filesystem::temp_directory_path() / "ws_bench_XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    std::filesystem::create_directories(std::filesystem::path(dir) / "scenes");
    std::filesystem::create_directories(std::filesystem::path(dir) / "prefabs");
    std::ofstream(std::filesystem::path(dir) / "prefabs/Post.json")
        << R"({"name": "Post", "components": [{"type": "Perch", "next": "Post/Top"}],
              "children": [{"name": "Top", "components": [{"type": "Light", "intensity": 2}]}]})";
    std::string list;
    for (int i = 0; i < objects; ++i) {
        std::string name = "O" + std::to_string(i);
        // Most references point at an object listed later, and the last wraps round to the first:
        // of 5000, O4999 names O0. With no objects the loop never runs, so there is no division by
        // zero.
        std::string next = "O" + std::to_string((i + 1) % objects);
        list += i ? "," : "";
        if (i % 3 == 0)
            list += R"({"prefab": "Post", "name": ")" + name + R"(", "position": [1, 2, 3]})";
        else
            list += R"({"name": ")" + name + R"(", "position": [1, 2, 3], "components": [
                {"type": "Perch", "count": 3, "next": ")" + next + R"(",
                 "path": [[0, 0, 0], [1, 1, 1], [2, 2, 2]]}]})";
    }
    std::ofstream(std::filesystem::path(dir) / "scenes/Many.json") << R"({"objects": [)" << list
                                                                  << "]}";
    return dir;
}

void BM_LoadScene(benchmark::State& state) {
    // Scene files name component types by string, so the types are registered before the load.
    ws::RegisterCoreTypes();
    ws::RegisterType<Perch>("Perch");
    const int n = static_cast<int>(state.range(0));
    auto dir = WriteContent(n);
    ws::Engine engine;
    auto* files = engine.Add(std::make_unique<ws::SceneFiles>(engine, dir.string()));
    engine.SetSceneSource(files);
    for (auto _ : state) {
        std::string error;
        if (!engine.LoadSceneNow("Many", &error)) state.SkipWithError(error.c_str());
    }
    // A prefab copy is two objects.
    state.counters["objects/s"] = benchmark::Counter(
        static_cast<double>(n + n / 3 + (n % 3 != 0)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    // Runs after the timed loop, so the clean-up is not part of the measured time.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
