/*
 * Gathers the figures of a run while it plays and writes them out as one JSON object. RunRecorder
 * listens to the engine's log and, at the end of each frame, looks at the dog and the birds; what
 * it sees builds up in its counters until SummaryJson reads them. The level's own figures, the
 * saved keys and the screen are instead read from live objects at the moment SummaryJson is
 * called, so that call must come while the scene still stands. LevelResult and LevelSettled judge
 * the level from the game's singletons and need no recorder.
 */
#include "app/summary.h"

#include <string_view>
#include <cmath>

#include "app/json_out.h"
#include "app/script_scene.h"
#include "engine/prefs/sqlite_prefs.h"
#include "game/hunt/BirdsMoving.h"
#include "game/hunt/DogAI.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/common/SavedKeys.h"
#include "game/common/Menu1.h"
#include "platform/gameobject.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace wsapp {
namespace {

// Packs both halves of an id into one sortable number: generation 2, index 5 gives 0x200000005.
// The widening must come before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t Key(ws::ObjectId id) { return (uint64_t{id.generation} << 32) | id.index; }

std::string Numbers(const std::vector<double>& values) {
    std::vector<std::string> items;
    for (double v : values) items.push_back(JsonNumber(v));
    return JsonList(items);
}

std::string OpenPanels() {
    std::vector<std::string> open;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (Menu1* panel : go->GetComponents<Menu1>())
            if (panel->isOpen()) open.push_back(JsonString(PathOf(go)));
    });
    return JsonList(open);
}

std::string SavedKeysJson(ws::Engine& e) {
    JsonObject keys;
    // With another kind of store the cast gives null, and the result is an object without keys.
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
            // The text's own alpha is scaled by that of its canvas groups: 1.0 under a group at
            // 0.005 gives 0.005, below the 0.01 limit, so the text is listed but not visible.
            float alpha = text->color.a * ws::CanvasGroup::Combined(go).alpha;
            texts.push_back(JsonObject()
                                .Str("path", PathOf(go))
                                .Str("text", text->text)
                                .Bool("visible", alpha > 0.01f)
                                .str());
        }
    });
    return JsonList(texts);
}

// Every active, enabled image that shows a picture (stars, locks, icons), the same way.
std::string ScreenImages() {
    std::vector<std::string> images;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (ws::Image* image : go->GetComponents<ws::Image>()) {
            if (!image->enabled() || !image->sprite) continue;
            float alpha = image->color.a * ws::CanvasGroup::Combined(go).alpha;
            images.push_back(JsonObject()
                                 .Str("path", PathOf(go))
                                 .Str("sprite", image->sprite->name)
                                 .Bool("visible", alpha > 0.01f)
                                 .str());
        }
    });
    return JsonList(images);
}

}  // namespace

RunRecorder::RunRecorder(ws::Engine& engine) : engine_(engine) {
    // The listener keeps a bare `this`, so the recorder must be alive whenever the log writes a
    // line. Lines are matched whole; changing either text in the game stops its count here.
    engine_.log().AddListener([this](std::string_view, std::string_view line) {
        if (line == "Firing Bullet") ++shots_;
        if (line == "I am here") killedThisFrame_ = true;
    });
}

void RunRecorder::WatchDog() {
    DogAI* dog = DogAI::instance.get();
    if (!dog) return;
    double now = ws::Time::timeSinceLevelLoad();
    if (dog->startMoving && fetchStart_ < 0) fetchStart_ = now;
    // A rise ends the running fetch: begun at 12.0 and counted at 15.5, it adds 3.5. A rise with
    // no start seen adds no time.
    if (dog->counterDog > fetchedSoFar_) {
        if (fetchStart_ >= 0) fetchSeconds_.push_back(now - fetchStart_);
        fetchStart_ = -1;
    }
    // Copied even when the count drops, so after a restart from 0 the next rise is noticed again.
    fetchedSoFar_ = dog->counterDog;
}

void RunRecorder::WatchFalls() {
    for (auto& entry : falls_) {
        Fall& fall = entry.second;
        if (fall.landed) continue;
        ws::GameObject* bird = fall.bird.get();
        // The bird may be destroyed or switched off; either way the last position read stands as
        // its landing place, and the entry is never updated again.
        if (!bird || !bird->activeInHierarchy()) {
            fall.landed = true;
            continue;
        }
        ws::Vector3 at = bird->transform()->position();
        fall.lastX = at.x;
        fall.lastZ = at.z;
    }
}

std::vector<double> RunRecorder::fallDistances() const {
    std::vector<double> out;
    for (const auto& entry : falls_) {
        const Fall& f = entry.second;
        // Height is left out: hit at x 10, z 4 and last seen at x 13, z 8 gives 5.
        out.push_back(std::hypot(f.lastX - f.hitX, f.lastZ - f.hitZ));
    }
    return out;
}

void RunRecorder::EndFrame() {
    WatchDog();
    WatchFalls();
    // A bird's death writes "I am here"; a look at the birds on other frames too keeps the
    // count right should that line ever change. The walk over every bird costs, so it is
    // not made every frame.
    bool killed = killedThisFrame_;
    killedThisFrame_ = false;
    // A death skips the wait and restarts the count; otherwise the walk is made on every 60th
    // quiet frame.
    if (!killed && ++framesSinceLook_ < kLookEvery) return;
    framesSinceLook_ = 0;
    for (std::string_view tag : {"Unknown", "Bird"}) {
        if (tag == "Unknown" && !killed) continue;
        for (ws::GameObject* go : ws::GameObject::FindGameObjectsWithTag(tag))
            for (BirdsMoving* bird : go->GetComponents<BirdsMoving>()) {
                if (!bird->die) continue;
                uint64_t key = Key(go->id());
                // The first look that finds the bird dead fixes its hit point, so a later look
                // must not overwrite it. WatchFalls has already run this frame and first moves the
                // entry on the next one.
                if (!falls_.contains(key) && go->activeInHierarchy()) {
                    ws::Vector3 at = bird->transform()->position();
                    falls_[key] = {go, at.x, at.z, at.x, at.z, false};
                }
                // A dead bird turns up in look after look; the insert succeeds only once per id,
                // which keeps the count at one.
                if (bird->isRed() && downedRed_.insert(Key(bird->id())).second) ++redHits_;
            }
    }
}

std::string LevelResult() {
    if (!GameManager::instance) return "running";
    // Tested before the stars, so a lost level reads "game_over" even if stars were given.
    if (GameManager::GameOver) return "game_over";
    GamePlayController* level = GamePlayController::instance.get();
    return level && level->totalStars > 0 ? "cleared" : "running";
}

bool LevelSettled() {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return false;
    // The result alone is not enough: a lost level also waits for GameOverOnce to clear, a won one
    // for LevelCleared.
    if (GameManager::GameOver) return !manager->GameOverOnce;
    GamePlayController* level = GamePlayController::instance.get();
    return level && level->totalStars > 0 && !GameManager::LevelCleared;
}

std::string SummaryJson(ws::Engine& e, const Options& o, const RunRecorder& recorder,
                        const RunTimes& times) {
    // Null in a scene without a level; its figures then come out as 0.
    GamePlayController* level = GamePlayController::instance.get();
    JsonObject s;
    s.Str("scene", e.activeScene() ? e.activeScene()->name : "")
        .Int("frames", e.clock().frameCount)
        .Num("sim_seconds", e.clock().unscaledTime)
        .Num("wall_seconds", times.wall)
        .Num("setup_seconds", times.setup)
        .Num("loop_seconds", times.loop)
        .Int("seed", static_cast<int64_t>(o.seed))
        .Str("result", LevelResult())
        .Int("stars", level ? level->totalStars : 0)
        .Int("hunted", level ? level->birdHunted : 0)
        .Int("points", level ? level->pointsScored : 0)
        .Int("fetched", level ? level->birdsFetched : 0)
        .Int("shots", recorder.shots())
        .Int("red_hits", recorder.redHits())
        .Raw("fetch_seconds", Numbers(recorder.fetchSeconds()))
        .Raw("fall_distances", Numbers(recorder.fallDistances()))
        .Int("coins", e.prefs().GetInt(SavedKeys::Key::TotalCoins))
        .Num("time_scale", e.clock().timeScale)
        .Raw("open_panels", OpenPanels())
        .Raw("prefs", SavedKeysJson(e));
    if (o.dumpUi) s.Raw("ui", ScreenTexts()).Raw("images", ScreenImages());
    return s.str();
}

}  // namespace wsapp
