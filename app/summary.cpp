#include "app/summary.h"

#include "app/json_out.h"
#include "app/script_scene.h"
#include "engine/prefs/sqlite_prefs.h"
#include "game/hunt/BirdsMoving.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/SavedKeys.h"
#include "game/menus/Menu1.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

namespace wsapp {
namespace {

uint64_t Key(ws::ObjectId id) { return (uint64_t{id.generation} << 32) | id.index; }

std::string List(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& item : items) {
        if (out.size() > 1) out += ",";
        out += item;
    }
    return out + "]";
}

std::string OpenPanels() {
    std::vector<std::string> open;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (Menu1* panel : go->GetComponents<Menu1>())
            if (panel->isOpen()) open.push_back(JsonString(PathOf(go)));
    });
    return List(open);
}

std::string SavedKeysJson(ws::Engine& e) {
    JsonObject keys;
    auto* store = dynamic_cast<ws::SqlitePrefs*>(&e.prefs());
    if (!store) return keys.str();
    for (const auto& [key, value] : store->table().Sorted()) {
        if (value.kind == ws::PrefValue::Kind::Int)
            keys.Int(key, value.number);
        else
            keys.Str(key, value.text);
    }
    return keys.str();
}

// Every active, enabled text in scene order; `visible` tells whether it shows at all
// (a closed panel's texts are there but faded out).
std::string ScreenTexts() {
    std::vector<std::string> texts;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (ws::Text* text : go->GetComponents<ws::Text>()) {
            if (!text->enabled()) continue;
            float alpha = text->color.a * ws::CanvasGroup::Combined(go).alpha;
            texts.push_back(JsonObject()
                                .Str("path", PathOf(go))
                                .Str("text", text->text)
                                .Bool("visible", alpha > 0.01f)
                                .str());
        }
    });
    return List(texts);
}

}  // namespace

RunRecorder::RunRecorder(ws::Engine& engine) : engine_(engine) {
    engine_.log().AddListener([this](std::string_view, std::string_view line) {
        if (line == "Firing Bullet") ++shots_;
        if (line == "I am here") killedThisFrame_ = true;
    });
}

void RunRecorder::EndFrame() {
    // A bird's death writes "I am here"; a look at the birds on other frames too keeps the
    // count right should that line ever change. The walk over every bird costs, so it is
    // not made every frame.
    bool killed = killedThisFrame_;
    killedThisFrame_ = false;
    if (!killed && ++framesSinceLook_ < kLookEvery) return;
    framesSinceLook_ = 0;
    // Birds are never reused: a dead one stays down until its scene goes.
    for (BirdsMoving* bird : ws::FindObjectsOfType<BirdsMoving>(true))
        if (bird->die && bird->isRed() && downedRed_.insert(Key(bird->id())).second) ++redHits_;
}

std::string LevelResult() {
    if (!GameManager::instance) return "running";
    if (GameManager::GameOver) return "game_over";
    GamePlayController* level = GamePlayController::instance.get();
    return level && level->totalStars > 0 ? "cleared" : "running";
}

bool LevelSettled() {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return false;
    if (GameManager::GameOver) return !manager->GameOverOnce;
    GamePlayController* level = GamePlayController::instance.get();
    return level && level->totalStars > 0 && !GameManager::LevelCleared;
}

std::string SummaryJson(ws::Engine& e, const Options& o, const RunRecorder& recorder,
                        double wallSeconds) {
    GamePlayController* level = GamePlayController::instance.get();
    JsonObject s;
    s.Str("scene", e.activeScene() ? e.activeScene()->name : "")
        .Int("frames", e.clock().frameCount)
        .Num("sim_seconds", e.clock().unscaledTime)
        .Num("wall_seconds", wallSeconds)
        .Int("seed", static_cast<int64_t>(o.seed))
        .Str("result", LevelResult())
        .Int("stars", level ? level->totalStars : 0)
        .Int("hunted", level ? level->birdHunted : 0)
        .Int("points", level ? level->pointsScored : 0)
        .Int("fetched", level ? level->birdsFetched : 0)
        .Int("shots", recorder.shots())
        .Int("red_hits", recorder.redHits())
        .Int("coins", e.prefs().GetInt(SavedKeys::Key::TotalCoins))
        .Num("time_scale", e.clock().timeScale)
        .Raw("open_panels", OpenPanels())
        .Raw("prefs", SavedKeysJson(e));
    if (o.dumpUi) s.Raw("ui", ScreenTexts());
    return s.str();
}

}  // namespace wsapp
