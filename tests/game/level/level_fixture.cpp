/*
 * Builds small level scenes in code and steps an engine through them, so that level tests need no
 * scene files. The fixture's constructor registers the component types, adds input and animation,
 * and hands the engine a scene source and a scene list. Loading a scene by name then comes back to
 * that source, which fills the staging scene, and the frame helpers move it on. The lookup helpers
 * find objects by the names given during the build, so a name changed there must change in the
 * paths as well.
 */
#include "engine/core/one_step_build.h"
#include "tests/game/level/level_fixture.h"

#include "engine/animation/animation_system.h"
#include "engine/core/register.h"
#include "engine/ui/register.h"
#include "game/common/HookSlots.h"
#include "game/level/register.h"
#include "game/level/TutorialLevel.h"
#include "game/common/register.h"
#include "platform/animation.h"
#include "platform/scenes.h"

namespace wstest {

int LevelTest::interstitials = 0;
int LevelTest::bannerRemovals = 0;

namespace {

// A panel that rests in "Open" one frame after it is opened, on real time.
std::shared_ptr<ws::AnimatorController> PanelController() {
    // Built on the first call and shared by every panel of every scene, so a change to it at run
    // time would reach them all.
    static auto ctl = [] {
        auto c = std::make_shared<ws::AnimatorController>();
        // Panels must still open and close while a paused or cleared level holds the time scale
        // near zero.
        c->updateMode = ws::AnimatorUpdateMode::UnscaledTime;
        c->parameters.push_back({"isOpen", ws::AnimatorParameter::Type::Bool, 0});
        ws::AnimatorLayer layer;
        layer.defaultState = "Closed";
        ws::AnimatorStateDef closed{"Closed", nullptr, 1, 0.1f, {}};
        closed.transitions.push_back(
            {"Open", {{"isOpen", ws::AnimatorCondition::Mode::IsTrue, 0}}});
        ws::AnimatorStateDef open{"Open", nullptr, 1, 0.1f, {}};
        open.transitions.push_back(
            {"Closed", {{"isOpen", ws::AnimatorCondition::Mode::IsFalse, 0}}});
        // The list takes copies, so a transition added to closed or open after this line would be
        // lost.
        layer.states = {closed, open};
        c->layers.push_back(layer);
        return c;
    }();
    return ctl;
}


}  // namespace

// Any name but "MainMenu" gives a level. The step keeps a reference to staging, which must outlive
// it, and reads the targets, timer and tutorial flag only when it runs, so a test sets them before
// loading.
std::unique_ptr<ws::SceneBuild> CodeScenes::Begin(const std::string& name, ws::SceneData& staging) {
    if (name == "MainMenu") {
        return std::make_unique<ws::OneStepBuild>(
            [this, &staging] { engine_.CreateObject("MainMenu", nullptr, &staging); });
    }
    return std::make_unique<ws::OneStepBuild>([this, &staging] { BuildLevel(staging); });
}

void CodeScenes::BuildLevel(ws::SceneData& scene) {
    // A null parent makes the object a root of the scene, where Object() starts its search.
    auto make = [&](const std::string& name, ws::GameObject* parent) {
        return engine_.CreateObject(name, parent ? parent->transform() : nullptr, &scene);
    };
    auto text = [&](const std::string& name, ws::GameObject* parent) {
        ws::GameObject* go = make(name, parent);
        go->AddComponent<ws::Text>();
        return go;
    };
    auto panel = [&](const std::string& name, ws::GameObject* parent) {
        ws::GameObject* go = make(name, parent);
        go->AddComponent<ws::Animator>()->controller = PanelController();
        go->AddComponent<ws::CanvasGroup>();
        go->AddComponent<Menu1>();
        return go;
    };

    ws::GameObject* flow = make("Flow", nullptr);
    auto* gm = flow->AddComponent<GameManager>();
    auto* menu = flow->AddComponent<gamplaymanager>();
    auto* rating = flow->AddComponent<GamePlayController>();
    rating->huntedBirds = hunt;
    rating->totalPoints = points;
    rating->fetchedBirds = fetched;

    ws::GameObject* canvas = make("Canvas", nullptr);
    ws::GameObject* play = panel("Play", canvas);
    text("Hits", play)->AddComponent<TotalBirdHits>();
    text("Points", play)->AddComponent<TotalCoins>();
    text("Fetched", play)->AddComponent<DogRetrieveBrid>();
    text("Timer", play)->AddComponent<SimpleTimer>()->targetTime = timer;

    ws::GameObject* pause = panel("Pause", canvas);
    ws::GameObject* clear = panel("LevelClear", canvas);
    gm->BirdsHunted = text("Hunted", clear)->GetComponent<ws::Text>();
    gm->Scorepoints = text("Score", clear)->GetComponent<ws::Text>();
    gm->dogsFetched = text("Fetched", clear)->GetComponent<ws::Text>();
    ws::GameObject* stars = make("Stars", clear);
    // Stars start hidden, so ActiveStars() counts only those the level has switched on.
    for (const char* s : {"Star1", "Star2", "Star3"}) make(s, stars)->SetActive(false);
    gm->totalStarsObject = stars;
    menu->nextButton = make("Next", clear);

    ws::GameObject* over = panel("GameOver", canvas);
    ws::GameObject* figures = make("Figures", over);
    for (const char* f : {"Hunted", "Fetched", "Points"}) text(f, figures);
    gm->gameOverBG = figures;
    ws::GameObject* loading = panel("Loading", canvas);
    // With seven panels the children are "Panel0" to "Panel6", followed by "Opening".
    if (tutorial) {
        ws::GameObject* guide = make("Tutorial", canvas);
        auto* t = guide->AddComponent<TutorialLevel>();
        for (int i = 0; i < TutorialLevel::kPanels; ++i)
            t->tutPanel.emplace_back(make("Panel" + std::to_string(i), guide));
        t->openingHint = make("Opening", guide);
    }

    gm->gameplaymenu = play->GetComponent<Menu1>();
    gm->Pause_Menu = pause->GetComponent<Menu1>();
    gm->Levelclear_menu = clear->GetComponent<Menu1>();
    gm->GameOver_Menu = over->GetComponent<Menu1>();
    gm->Manager = menu;
    // The menu needs a current panel from the start: ShowMenu and Showothermenu do nothing while
    // it is null.
    menu->CurrentMenu = play->GetComponent<Menu1>();
    menu->gamplaymenu = play->GetComponent<Menu1>();
    menu->loadingmenu = loading->GetComponent<Menu1>();
}

LevelTest::LevelTest() {
    ws::RegisterCoreTypes();
    ws::RegisterUiTypes();
    ws::RegisterAnimationTypes();
    RegisterCommonTypes();
    RegisterLevelTypes();
    // Static counters outlive the fixture object, which is new for each test, so they go back to
    // zero here. Being static, they can be raised from hooks that capture nothing.
    interstitials = 0;
    bannerRemovals = 0;
    hooks.showInterstitial = [] { ++interstitials; };
    hooks.destroyBanner = [] { ++bannerRemovals; };

    auto* inputSystem = engine_.Add(std::make_unique<ws::InputSystem>(engine_));
    // The input system owns the source; input_ only borrows it.
    input_ = inputSystem->AddSource(std::make_unique<ws::ScriptedInput>());
    engine_.Add(std::make_unique<ws::AnimationSystem>());
    scenes_ = std::make_unique<CodeScenes>(engine_);
    engine_.SetSceneSource(scenes_.get());
    // "MainMenu" takes index 0, so "Level" n sits at index n, and twelve levels make a list of 13.
    std::vector<std::string> list{"MainMenu"};
    for (int n = 1; n <= kLastTestLevel; ++n) list.push_back("Level" + std::to_string(n));
    engine_.SetSceneList(list);
    engine_.openUrl = [this](const std::string& url) {
        opened_.push_back(url);
        return true;
    };
}

// The hooks outlast the fixture, so they are cleared to keep later tests from calling these
// counters.
LevelTest::~LevelTest() {
    hooks.showInterstitial = nullptr;
    hooks.destroyBanner = nullptr;
}

// ASSERT_TRUE returns from this helper only: after a failed load the failure is recorded, but the
// calling test goes on.
void LevelTest::Load(const std::string& name) {
    std::string error;
    ASSERT_TRUE(engine_.LoadSceneNow(name, &error)) << error;
}

void LevelTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine_.Step(dt);
}

// Unscaled time lets the wait end even in a frozen level. The microsecond taken off absorbs
// rounding, so a sum of steps that falls just short of the goal does not cost an extra frame. Zero
// seconds runs none.
void LevelTest::RunFor(float seconds, float dt) {
    double end = engine_.clock().unscaledTime + seconds - 1e-6;
    while (engine_.clock().unscaledTime < end) engine_.Step(dt);
}

void LevelTest::PressEscape() {
    input_->PressKey(ws::KeyCode::Escape);
    Frames(1);
}

std::string LevelTest::ActiveScene() const {
    return engine_.activeScene() ? engine_.activeScene()->name : std::string();
}

// Walks the path one name at a time, inactive objects included, and gives null as soon as a part
// is missing. For "Canvas/Play/Timer" the slashes at 6 and 11 move start to 7 and then 12, and the
// last part runs to the end of the string.
ws::GameObject* LevelTest::Object(const std::string& path) const {
    ws::SceneData* scene = engine_.activeScene();
    if (!scene) return nullptr;
    size_t start = 0;
    ws::GameObject* at = nullptr;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        ws::GameObject* next = nullptr;
        if (!at) {
            // The search does not stop at a match, so among roots of the same name the last one
            // wins; the child search below does the same.
            for (ws::GameObject* r : scene->roots)
                if (r->name() == part) next = r;
        } else {
            for (int i = 0; i < at->transform()->childCount(); ++i)
                if (auto* c = at->transform()->GetChild(i)->gameObject(); c->name() == part)
                    next = c;
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

Menu1* LevelTest::Panel(const std::string& name) const {
    ws::GameObject* go = Object("Canvas/" + name);
    return go ? go->GetComponent<Menu1>() : nullptr;
}

std::string LevelTest::TextOf(const std::string& path) const {
    ws::GameObject* go = Object(path);
    auto* text = go ? go->GetComponent<ws::Text>() : nullptr;
    // The placeholder carries the path, so a failed comparison names the text that was not found.
    return text ? text->text : "<no text at " + path + ">";
}

gamplaymanager* LevelTest::Menu() const {
    ws::GameObject* go = Object("Flow");
    return go ? go->GetComponent<gamplaymanager>() : nullptr;
}

SimpleTimer* LevelTest::Timer() const {
    ws::GameObject* go = Object("Canvas/Play/Timer");
    return go ? go->GetComponent<SimpleTimer>() : nullptr;
}

// Looks at each star's own flag, whether or not its panel is active; a star that is not found
// counts as not shown.
int LevelTest::ActiveStars() const {
    int shown = 0;
    for (const char* s : {"Star1", "Star2", "Star3"})
        if (ws::GameObject* go = Object(std::string("Canvas/LevelClear/Stars/") + s))
            shown += go->activeSelf() ? 1 : 0;
    return shown;
}

}  // namespace wstest
