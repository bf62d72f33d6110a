#include "app/setup.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/register.h"
#include "engine/scene/scene_files.h"
#include "platform/log.h"

namespace wsapp {

void RegisterAllTypes() { ws::RegisterCoreTypes(); }

namespace {
std::string ResolveDataDir(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* d = std::getenv("WINGSHOT_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/wingshot";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/wingshot";
    return ".wingshot";
}
}  // namespace

std::unique_ptr<Game> MakeGame(const Options& o, std::string& error) {
    auto game = std::make_unique<Game>();
    ws::EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seedGiven ? o.seed : 0;
    config.dataDir = ResolveDataDir(o.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    if (ec || !std::filesystem::is_directory(config.dataDir)) {
        error = "cannot create the data folder " + config.dataDir + ": " + ec.message();
        return nullptr;
    }
    game->engine = std::make_unique<ws::Engine>(config);
    ws::Engine& e = *game->engine;
    if (o.log == "-") {
        e.log().SetEcho(true);
    } else {
        std::string path = o.log.empty() ? config.dataDir + "/wingshot.log" : o.log;
        if (!e.log().OpenFile(path)) {
            error = "cannot open the log file " + path;
            return nullptr;
        }
    }
    RegisterAllTypes();
    game->scenes = ws::InstallSceneFiles(e, ws::ContentRoot(), &error);
    if (!game->scenes) return nullptr;
    return game;
}

}  // namespace wsapp
