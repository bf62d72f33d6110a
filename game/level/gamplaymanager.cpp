#include "game/level/gamplaymanager.h"

#include <string>

#include "game/level/GameManager.h"
#include "game/common/SavedKeys.h"
#include "game/common/Menu1.h"
#include "platform/app.h"
#include "platform/config.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace {
std::string LevelScene(int level) { return "Level" + std::to_string(level); }

// Leaving the level: nothing may stay paused or count as a pending clear.
void LeaveLevelFlags() {
    GameManager::GamePaused = false;
    GameManager::LevelCleared = false;
}
}  // namespace

void gamplaymanager::Reflect(ws::TypeBuilder<gamplaymanager>& t) {
    t.field("CurrentMenu", &gamplaymanager::CurrentMenu)
        .field("gamplaymenu", &gamplaymanager::gamplaymenu)
        .field("loadingmenu", &gamplaymanager::loadingmenu)
        .field("nextButton", &gamplaymanager::nextButton)
        .operation("ShowMenu", &gamplaymanager::ShowMenu)
        .operation("Showothermenu", &gamplaymanager::Showothermenu)
        .operation("OtherMenuopen", &gamplaymanager::OtherMenuopen)
        .operation("OtherMenu", &gamplaymanager::OtherMenu)
        .operation("Resume", &gamplaymanager::Resume)
        .operation("Replay", &gamplaymanager::Replay)
        .operation("Next", &gamplaymanager::Next)
        .operation("loadnextlevel", &gamplaymanager::loadnextlevel)
        .operation("Mainmenu", &gamplaymanager::Mainmenu)
        .operation("MainMenuNext", &gamplaymanager::MainMenuNext)
        .operation("MoreApps", &gamplaymanager::MoreApps);
}

void gamplaymanager::Start() {
    async1.reset();
    Menu1::SetOpen(loadingmenu.get(), false);
    ShowMenu(CurrentMenu.get());
    if (nextButton && !HasNextLevel()) nextButton->SetActive(false);
}

bool gamplaymanager::HasNextLevel() {
    return ws::Scenes::IndexOf(LevelScene(ws::Scenes::activeIndex() + 1)) >= 0;
}

void gamplaymanager::ShowMenu(Menu1* menu) { Menu1::Show(CurrentMenu, menu); }

// Opens `menu` over the current panel, which stays open.
void gamplaymanager::Showothermenu(Menu1* menu) { Menu1::ShowOver(CurrentMenu, menu); }

void gamplaymanager::OtherMenuopen(Menu1* menu) { Menu1::SetOpen(menu, true); }

void gamplaymanager::OtherMenu(Menu1* menu) { Menu1::SetOpen(menu, false); }

void gamplaymanager::Resume(Menu1* menu) {
    Menu1::SetOpen(gamplaymenu.get(), true);
    Menu1::SetOpen(menu, false);
    GameManager::GamePaused = false;
    // The next pause may show an ad again.
    GameManager::PauseOnce = true;
    ws::Time::SetTimeScale(1.0f);
}

// The new scene's controller sets the time scale; this one leaves it alone.
void gamplaymanager::Replay(Menu1* menu) {
    ws::Scenes::LoadAsync(LevelScene(ws::Scenes::activeIndex()));
    LeaveLevelFlags();
    Menu1::SetOpen(menu, false);
}

// Time runs again first, so the one-second wait is a real second even from a frozen level.
void gamplaymanager::Next(Menu1* menu) {
    LeaveLevelFlags();
    ws::Time::SetTimeScale(1.0f);
    Menu1::SetOpen(menu, false);
    Invoke(&gamplaymanager::loadnextlevel, 1.0f);
    ws::Time::SetTimeScale(1.0f);
}

void gamplaymanager::loadnextlevel() {
    ws::Scenes::LoadAsync(LevelScene(ws::Scenes::activeIndex() + 1));
}

void gamplaymanager::Mainmenu(Menu1* menu) {
    ws::Scenes::LoadAsync("MainMenu");
    LeaveLevelFlags();
    ws::Time::SetTimeScale(1.0f);
    ws::Prefs::SetInt(SavedKeys::Key::MainMenu, 0);
    Menu1::SetOpen(loadingmenu.get(), true);
    Menu1::SetOpen(menu, false);
}

// The main menu then opens on its level selection.
void gamplaymanager::MainMenuNext() {
    ws::Prefs::SetInt(SavedKeys::Key::MainMenu, 1);
    ws::Scenes::LoadAsync("MainMenu");
}

void gamplaymanager::MoreApps() { ws::App::OpenURL(ws::Config::GetString("storeUrl")); }
