#include "app/setup.h"

#include "content/art/art.h"
#include "content/audio/game_clips.h"
#include "engine/audio/audio_system.h"
#include "engine/core/register.h"
#include "engine/effects/effects_system.h"
#include "game/hunt/register.h"
#include "game/level/register.h"
#include "game/menus/register.h"
#include "game/player/register.h"
#include "engine/audio/openal_output.h"
#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/input/touch_input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/input_files.h"
#include "engine/scene/scene_files.h"
#include "platform/layers.h"
#include "platform/log.h"

namespace wsapp {

void RegisterAllTypes() {
    ws::RegisterCoreTypes();
    ws::RegisterPhysicsTypes();
    ws::RegisterUiTypes();
    ws::RegisterAnimationTypes();
    ws::RegisterAudioTypes();
    ws::RegisterEffectsTypes();
    ws::RegisterTouchControlTypes();
    ws::art::RegisterArtTypes();
    RegisterMenusTypes();
    RegisterLevelTypes();
    RegisterHuntTypes();
    RegisterPlayerTypes();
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
    if (e.config().headless) ws::InstallAudio(e);
    else ws::InstallSoundDevice(e);
    ws::InstallEffects(e);
    game.scenes = ws::InstallSceneFiles(e, contentRoot, &error);
    return game.scenes != nullptr;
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
    auto store = ws::SqlitePrefs::Open(config.dataDir, &error);
    if (!store) return nullptr;
    e.SetPrefs(std::move(store));
    RegisterAllTypes();
    // Only a run that is heard needs the samples; a silent headless run knows the clips'
    // lengths without them.
    if (!o.headless || !o.recordAudio.empty()) ws::clips::PrefetchGameClips();
    if (!AddModules(*game, ws::ContentRoot(), error)) return nullptr;
    if (o.touch) ws::TouchInput::Of(e).forceShow = true;
    if (!o.recordAudio.empty() && !ws::StartRecording(e, o.recordAudio, &error)) return nullptr;
    return game;
}

}  // namespace wsapp
