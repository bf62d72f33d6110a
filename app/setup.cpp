#include "app/setup.h"

#include <random>
#include <thread>
#if !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "app/display.h"

#include "engine/ads/ad_system.h"
#include "game/art/art.h"
#include "game/sounds/game_clips.h"
#include "engine/audio/audio_system.h"
#include "engine/core/register.h"
#include "engine/effects/effects_system.h"
#include "game/ads/register.h"
#include "game/common/register.h"
#include "game/hunt/register.h"
#include "game/level/register.h"
#include "game/menus/register.h"
#include "game/player/register.h"
#include "game/props/register.h"
#include "game/weapons/register.h"
#include "engine/core/memory_prefs.h"
#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/input/touch_input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/engine_settings.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/input_files.h"
#include "engine/scene/scene_files.h"
#include "platform/layers.h"
#include "platform/config.h"
#include "platform/log.h"

namespace wsapp {
namespace {
// How the test ad network behaves, from content/config.json; a value out of its range is
// brought back into it, with a warning.
ws::TestAdSettings AdSettingsFromConfig(const ws::Engine& e) {
    auto number = [](const char* key, double fallback, double lo, double hi) {
        double v = ws::Config::GetNumber(key, fallback);
        if (v >= lo && v <= hi) return v;
        double kept = v < lo ? lo : hi;
        ws::Log::Warning(std::string("config.json: \"") + key + "\" is " + std::to_string(v) +
                         ", outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                         "; using " + std::to_string(kept));
        return kept;
    };
    ws::TestAdSettings s;
    s.network.latency = number("testAdLatencySeconds", 0.5, 0, 60);
    s.network.fillRate = number("testAdFillRate", 0.9, 0, 1);
    s.network.noNetwork = ws::Config::GetFlag("testAdNoNetwork", false);
    s.closeDelay = number("testAdCloseDelaySeconds", 2.5, 0, 60);
    s.videoSeconds = number("testAdVideoSeconds", 5, 0, 600);
    // A headless run replays exactly from its seed; a window without one draws afresh.
    s.network.seed = e.config().headless || e.config().seed ? e.config().seed
                                                            : std::random_device{}();
    return s;
}
// The clips are made on workers while the game starts. They are what the first frame needs
// least: their threads run at a lower priority (inherited from the thread that makes them),
// so that they take the processor only where the window, the shader compiler and the
// scene's build leave it free. A sound played before its clip is made starts once it is.
void PrefetchClipsBehindTheGame() {
#if defined(__EMSCRIPTEN__)
    ws::clips::PrefetchGameClips();
#else
    std::thread starter([] {
        // On Linux a thread's nice value is its own, and the threads it starts inherit it.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        ws::clips::PrefetchGameClips();
    });
    starter.join();
#endif
}

}  // namespace

void RegisterAllTypes() {
    ws::RegisterCoreTypes();
    ws::RegisterPhysicsTypes();
    ws::RegisterUiTypes();
    ws::RegisterAnimationTypes();
    ws::RegisterAudioTypes();
    ws::RegisterEffectsTypes();
    ws::RegisterTouchControlTypes();
    ws::art::RegisterArtTypes();
    RegisterCommonTypes();
    RegisterMenusTypes();
    RegisterLevelTypes();
    RegisterHuntTypes();
    RegisterPlayerTypes();
    RegisterWeaponsTypes();
    RegisterAdsTypes();
    RegisterPropsTypes();
}

bool AddModules(Game& game, const std::string& contentRoot, std::string& error) {
    ws::Engine& e = *game.engine;
    ws::Engine* previous = ws::Engine::SwapCurrent(&e);
    ws::art::RegisterArt();         // meshes, materials and sprites by name
    ws::clips::RegisterGameClips();  // the synthesised sounds, made when first asked for
    ws::Engine::SwapCurrent(previous);
    if (!ws::Layers::Load(contentRoot + "/layers.json", &error)) return false;
    // Input first, so that every other module sees this frame's input.
    game.input = e.Add(std::make_unique<ws::InputSystem>(e));
    game.script = game.input->AddSource(std::make_unique<ws::ScriptedInput>());
    if (!ws::LoadInputBindings(contentRoot, &game.bindings, &error)) return false;
    ws::TouchInput::Of(e).Configure(game.bindings);
    e.Add(std::make_unique<ws::EventSystem>(e));
    e.Add(std::make_unique<ws::PhysicsWorld>());
    ws::InstallAnimation(e, contentRoot);
    // A window plays through the sound device; a headless run stays silent unless it records.
    if (e.config().headless) {
        ws::InstallAudio(e);
    } else {
        const DisplayCalls* display = Display(&error);
        if (!display) return false;
        display->installSoundDevice(e);
    }
    ws::InstallEffects(e);
    game.scenes = ws::InstallSceneFiles(e, contentRoot, &error);
    if (!game.scenes) return false;
    previous = ws::Engine::SwapCurrent(&e);
    game.ads = ws::InstallAds(e, AdSettingsFromConfig(e));
    ws::Engine::SwapCurrent(previous);
    return true;
}

std::chrono::steady_clock::time_point ProgramStarted() {
    static const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    return started;
}

bool CheckLevelTable(std::string& error) {
    ws::Engine tableEngine;
    ws::SceneFiles files(tableEngine, ws::ContentRoot());
    return files.LoadLevelTable(&error);
}

std::unique_ptr<Game> MakeGame(const Options& o, std::string& error) {
    auto game = std::make_unique<Game>();
    ws::EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seedGiven ? o.seed : 0;
    config.dataDir = ws::ResolveDataDir(o.dataDir, &error);
    if (config.dataDir.empty() || !ws::CreateDataDir(config.dataDir, &error)) return nullptr;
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
    if (o.memoryStore) {
        e.SetPrefs(std::make_unique<ws::MemoryPrefs>());
    } else {
        auto store = ws::SqlitePrefs::Open(config.dataDir, &error);
        if (!store) return nullptr;
        e.SetPrefs(std::move(store));
    }
    // The quality chosen in the menu is the engine's to keep, beside the saved progress.
    e.qualityLevel = ws::LoadEngineSettings(config.dataDir).qualityLevel;
    e.onQualityChanged = [dir = config.dataDir](int level) {
        std::string why;
        if (!ws::SaveEngineSettings(dir, {.qualityLevel = level}, &why)) ws::Log::Error(why);
    };
    RegisterAllTypes();
    // Only a run that is heard needs the samples; a silent headless run knows the clips'
    // lengths without them.
    if (!o.headless || !o.recordAudio.empty()) PrefetchClipsBehindTheGame();
    if (!AddModules(*game, ws::ContentRoot(), error)) return nullptr;
    if (o.touch) ws::TouchInput::Of(e).forceShow = true;
    if (o.noNetwork) game->ads->SetNoNetwork(true);
    if (!o.recordAudio.empty()) {
        const DisplayCalls* display = Display(&error);
        if (!display || !display->startRecording(e, o.recordAudio, &error)) return nullptr;
    }
    return game;
}

}  // namespace wsapp
