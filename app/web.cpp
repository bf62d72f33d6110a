#include "app/web.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/json_out.h"
#include "app/prefs_tool.h"
#include "app/script_scene.h"
#include "app/summary.h"
#include "app/windowed.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/window/web_page.h"
#include "platform/camera.h"
#include "platform/gameobject.h"

namespace wsapp {

namespace {

// What the page's calls reach; it lives as long as the page.
struct WebGame {
    Options options;
    WindowedGame windowed;
    RunRecorder* recorder = nullptr;
    uint64_t savedTransactions = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    ws::Ref<ws::Camera> camera;  // the view the probe reads
    std::string reply;           // the text last handed to the page
};

WebGame* running = nullptr;

ws::SqlitePrefs* Store(ws::Engine& e) { return dynamic_cast<ws::SqlitePrefs*>(&e.prefs()); }

void Frame() {
    WebGame& g = *running;
    if (!g.windowed.Frame()) return;  // the page stays on its last picture
    // The engine saved this frame's changes to the file; the browser's storage gets them now.
    if (ws::SqlitePrefs* store = Store(*g.windowed.game().engine)) {
        if (store->stats().transactions != g.savedTransactions) {
            g.savedTransactions = store->stats().transactions;
            ws::web::PersistSaves();
        }
    }
}

}  // namespace

void UseWebFolders() {
    setenv("WINGSHOT_CONTENT", ws::web::kContentDir, 0);
    setenv("WINGSHOT_FONT_DIR", ws::web::kFontDir, 0);
}

int RunWeb(Options o) {
    // The packaged content and fonts, and the save folder the page mounted, unless the page
    // asked for others.
    UseWebFolders();
    if (o.dataDir.empty()) o.dataDir = ws::web::kSaveDir;
    if (o.log.empty()) o.log = "-";  // the browser's console
    if (!o.window) {
        auto [width, height] = ws::web::PageSize();
        o.window = PixelSize{width, height};
    }
    ws::web::PreparePage();

    running = new WebGame;  // never freed: the page ends the program
    running->options = o;
    std::string error;
    if (!running->windowed.Start(o, error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        ws::web::ReportFailure(error.c_str());
        return 1;
    }
    ws::Engine& e = *running->windowed.game().engine;
    running->recorder = e.Add(std::make_unique<RunRecorder>(e));
    if (ws::SqlitePrefs* store = Store(e)) running->savedTransactions = store->stats().transactions;
    ws::web::ReportStarted();
    ws::web::RunFrames(Frame);
}

}  // namespace wsapp

// The page's calls (exported by name from the build).
extern "C" {

// Every saved key, as `wingshot prefs dump` prints it.
const char* ws_export_save() {
    if (!wsapp::running) return "{}";
    ws::Engine& e = *wsapp::running->windowed.game().engine;
    ws::SqlitePrefs* store = wsapp::Store(e);
    wsapp::running->reply = store ? wsapp::PrefsDumpJson(store->table()) + "\n" : "{}\n";
    return wsapp::running->reply.c_str();
}

// The run so far, as a headless run's summary: the level's figures, shots, saved keys.
const char* ws_run_summary() {
    if (!wsapp::running || !wsapp::running->recorder) return "{}";
    wsapp::WebGame& g = *wsapp::running;
    wsapp::RunTimes times;
    times.wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - g.started).count();
    times.loop = times.wall;  // the page starts the clock once the game is set up
    g.reply = wsapp::SummaryJson(*g.windowed.game().engine, g.options, *g.recorder, times);
    return g.reply.c_str();
}

// What a player's eyes tell them, for the browser test to play by touch: where the view
// points, where the nearest normal bird in sight is (yaw and pitch, degrees), whether the aim
// marker shows a bird, whether the dog can be sent, and the screen centres (drawable pixels,
// y up) of the UI objects named in `paths` (comma-separated, as `click` script steps name
// them). Reading only; nothing here changes the game.
const char* ws_probe(const char* paths) {
    using namespace wsapp;
    if (!running) return "{}";
    WebGame& g = *running;
    JsonObject out;
    out.Int("width", g.windowed.window().drawableWidth())
        .Int("height", g.windowed.window().drawableHeight());
    if (std::optional<View> view = CurrentView(g.camera, 0.0f)) {
        out.Num("yaw", view->yaw).Num("pitch", view->pitch);
        ws::GameObject* best = nullptr;
        float bestOff = 0;
        for (ws::GameObject* go : ws::GameObject::FindGameObjectsWithTag("Bird")) {
            if (!IsLiveBird(go) || IsRedBird(go) || !InSight(*view, go)) continue;
            ws::Vector3 d = AimPoint(go) - view->origin;
            float off = std::fabs(ws::Mathf::DeltaAngle(view->yaw, YawOf(d))) +
                        std::fabs(PitchOf(d) - view->pitch);
            if (!best || off < bestOff) {
                best = go;
                bestOff = off;
            }
        }
        if (best) {
            ws::Vector3 d = AimPoint(best) - view->origin;
            out.Num("bird_yaw", YawOf(d)).Num("bird_pitch", PitchOf(d));
        }
    }
    out.Raw("marker_red", MarkerRed() ? "true" : "false")
        .Raw("dog_can_fetch", DogCanFetch() ? "true" : "false");
    JsonObject points;
    std::string list = paths ? paths : "";
    for (size_t start = 0; start < list.size();) {
        size_t comma = std::min(list.find(',', start), list.size());
        std::string path = list.substr(start, comma - start);
        start = comma + 1;
        ws::GameObject* go = FindByPath(path);
        std::optional<ws::Vector2> centre = go ? ScreenCentre(go) : std::nullopt;
        if (centre)
            points.Raw(path, "[" + std::to_string(centre->x) + "," + std::to_string(centre->y) + "]");
    }
    out.Raw("points", points.str());
    g.reply = out.str();
    return g.reply.c_str();
}
}
