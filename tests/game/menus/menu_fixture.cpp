/*
 * Runs the real game engine under a script, so that tests can press, drag and read the menu by
 * object path. The constructor prepares types, modules, input and the state shared between runs; a
 * scene then has to be loaded before anything can be found. Input helpers queue an action and step
 * the engine, because input has no effect until frames run. The reading helpers search the current
 * scene at each call, so a path stays usable across loads while a pointer does not.
 */
#include "tests/game/menus/menu_fixture.h"

#include "game/menus/MenuManger.h"
#include "game/common/MusicDontDestroy.h"
#include "engine/scene/scene_files.h"
#include "platform/config.h"
#include "platform/transform.h"

namespace wstest {

MainMenuTest::MainMenuTest() {
    wsapp::RegisterAllTypes();
    std::string error;
    EXPECT_TRUE(wsapp::AddModules(game_, ws::ContentRoot(), error)) << error;
    input_ = game_.script;
    // What lives across scenes is per run, as at a program start.
    MenuManger::sound_bool = MenuManger::txt_bool = true;
    // Every test has an engine of its own, but statics belong to the whole process and would carry
    // over from the test before.
    MusicDontDestroy::instance = nullptr;
    // Counts by the opening words of the warning, so a change to its wording has to be made here
    // too.
    engine_.log().AddListener([this](std::string_view, std::string_view line) {
        if (line.starts_with("Skipping the star record")) ++skippedStarRecords_;
    });
    engine_.openUrl = [this](const std::string& url) {
        opened_ = url;
        return true;
    };
}

void MainMenuTest::Load(const std::string& scene) {
    std::string error;
    // A fatal check returns from this function only; the calling test goes on after a failed load.
    ASSERT_TRUE(engine_.LoadSceneNow(scene, &error)) << error;
}

void MainMenuTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f);
}

ws::GameObject* MainMenuTest::At(const std::string& path) const {
    return ws::GameObject::Find("Canvas/" + path);
}

// Walks down from the canvas, which reaches inactive children too. The canvas itself has to be
// active.
ws::GameObject* MainMenuTest::Any(const std::string& path) const {
    ws::GameObject* canvas = ws::GameObject::Find("Canvas");
    ws::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

Menu1* MainMenuTest::Panel(const std::string& name) const {
    ws::GameObject* go = At(name);
    return go ? go->GetComponent<Menu1>() : nullptr;
}

bool MainMenuTest::Shown(const std::string& panel) const {
    ws::GameObject* go = At(panel);
    auto* group = go ? go->GetComponent<ws::CanvasGroup>() : nullptr;
    return group && Panel(panel)->isOpen() && group->interactable && group->alpha > 0.99f;
}

std::string MainMenuTest::TextAt(const std::string& path) const {
    ws::GameObject* go = At(path);
    auto* t = go ? go->GetComponent<ws::Text>() : nullptr;
    // The path in the text makes a failed comparison say which object was missing.
    return t ? t->text : "<no text at " + path + ">";
}

ws::Vector2 MainMenuTest::CentreOf(const std::string& path) const {
    ws::GameObject* go = At(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return {};
    auto* rt = go->GetComponent<ws::RectTransform>();
    return rt->LocalToScreen(rt->rect().center());
}

void MainMenuTest::Tap(const std::string& path) {
    input_->TouchDown(3, CentreOf(path));
    // The press needs a frame of its own, or the engine could see finger down and up at once.
    Frames(1);
    input_->TouchUp(3);
    Frames(3);
}

void MainMenuTest::PressButton(const std::string& virtualButton) {
    input_->PressButton(virtualButton);
    Frames(2);
}

void MainMenuTest::Lean(const char* axis, float value) {
    // The lean lasts half a frame, so one step sees it and the next finds the axis at rest: one
    // move per call.
    input_->SetAxis(axis, value, ws::ScriptedInput::kNext, 1.0 / 120);
    Frames(2);
}

int MainMenuTest::StarsShown(int level) const {
    ws::GameObject* holder = ws::GameObject::Find(
        "Canvas/LevelSelection/Pages/Content/Page1/Level" + std::to_string(level) + "/Stars");
    if (!holder) {
        // Not on the first page: search the pages.
        for (int p = 2; p <= 6 && !holder; ++p)
            holder = ws::GameObject::Find("Canvas/LevelSelection/Pages/Content/Page" +
                                          std::to_string(p) + "/Level" + std::to_string(level) +
                                          "/Stars");
    }
    // Tells a missing button, -1, from a level without stars, 0.
    if (!holder) return -1;
    int shown = 0;
    for (int k = 0; k < 3; ++k) shown += holder->transform()->GetChild(k)->gameObject()->activeSelf();
    return shown;
}

std::string MainMenuTest::ActiveScene() const { return engine_.activeScene()->name; }

}  // namespace wstest
