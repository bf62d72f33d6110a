#include "game/level/GameManager.h"

#include <array>
#include <limits>
#include <string>

#include "game/common/HookSlots.h"
#include "game/common/SavedKeys.h"
#include "game/level/gamplaymanager.h"
#include "game/common/Menu1.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace {
void ShowNumber(ws::Text* text, int value) {
    if (text) text->text = std::to_string(value);
}
}  // namespace

void GameManager::Reflect(ws::TypeBuilder<GameManager>& t) {
    t.field("Levelclear_menu", &GameManager::Levelclear_menu)
        .field("Pause_Menu", &GameManager::Pause_Menu)
        .field("GameOver_Menu", &GameManager::GameOver_Menu)
        .field("gameplaymenu", &GameManager::gameplaymenu)
        .field("Manager", &GameManager::Manager)
        .field("dogsFetched", &GameManager::dogsFetched)
        .field("BirdsHunted", &GameManager::BirdsHunted)
        .field("Scorepoints", &GameManager::Scorepoints)
        .field("totalStarsObject", &GameManager::totalStarsObject)
        .field("gameOverBG", &GameManager::gameOverBG)
        .field("gameOverTargets", &GameManager::gameOverTargets)
        .field("GameOverOnce", &GameManager::GameOverOnce)
        .operation("gamepause", &GameManager::gamepause);
}

void GameManager::Awake() {
    using namespace SavedKeys::Key;
    ws::Time::SetTimeScale(1.0f);
    GameOver = false;
    GamePaused = false;
    LossPending = false;
    for (const char* key : {Pause, LevelClear, SavedKeys::Key::GameOver, RewardVideo, Load})
        ws::Prefs::SetInt(key, 0);
    GameOverOnce = true;
    PauseOnce = true;
    LevelCleared = false;
    instance = this;
}

void GameManager::gamepause() { GamePaused = true; }

bool GameManager::PlayHeldBack() {
    if (GameOver || GamePaused || LevelCleared) return true;
    const GameManager* self = instance.get();
    if (!self) return false;
    for (const Menu1* panel :
         {self->Levelclear_menu.get(), self->Pause_Menu.get(), self->GameOver_Menu.get()})
        if (panel && panel->isOpen()) return true;
    return false;
}

bool GameManager::PanelTakesPointer() {
    const GameManager* self = instance.get();
    if (!self) return false;
    if (PlayHeldBack()) return true;
    const Menu1* play = self->gameplaymenu.get();
    return !play || !play->isOpen();
}

void GameManager::Update() {
    // Escape pauses whatever the level is doing; game over still wins below.
    if (ws::Input::GetKeyDown(ws::KeyCode::Escape)) {
        ws::Time::SetTimeScale(kFrozenTimeScale);
        GamePaused = true;
    }
    if (GameOver) {
        HandleGameOver();
    } else if (LevelCleared) {
        HandleLevelCleared();
    } else if (GamePaused) {
        HandlePaused();
    }
}

// Opens once per scene; time goes on behind the panel.
void GameManager::HandleGameOver() {
    if (!GameOverOnce) return;
    Open(GameOver_Menu.get());
    Close(gameplaymenu.get());
    ws::Log::Info("gameisover");
    GameOverOnce = false;
    ws::Prefs::SetInt(SavedKeys::Key::GameOver, 1);
    hooks.ShowInterstitial();
}

void GameManager::HandleLevelCleared() {
    using namespace SavedKeys::Key;
    int level = ws::Scenes::activeIndex();
    if (ws::Prefs::GetInt(levelscleared) < level) {
        ws::Prefs::SetInt(levelscleared, level);
        ws::Prefs::SetInt(LevelClear, 1);
    }
    ReleasePointer();
    Open(Levelclear_menu.get());
    Close(gameplaymenu.get());
    // Counts on past the last level, but stops at the top of its range.
    int mission = ws::Prefs::GetInt(MissionSelected);
    if (mission < std::numeric_limits<int>::max()) ws::Prefs::SetInt(MissionSelected, mission + 1);
    ws::Time::SetTimeScale(kFrozenTimeScale);
    LevelCleared = false;
    hooks.ShowInterstitial();
}

// Runs on every paused frame; only the first pause after a resume shows an ad.
void GameManager::HandlePaused() {
    ReleasePointer();
    Open(Pause_Menu.get());
    Close(gameplaymenu.get());
    ws::Time::SetTimeScale(kFrozenTimeScale);
    if (!PauseOnce) return;
    ws::Log::Info("Pause");
    PauseOnce = false;
    hooks.ShowInterstitial();
    ws::Prefs::SetInt(SavedKeys::Key::Pause, 1);
}

void GameManager::LevelClearBGInfo(int huntedBirds, int fetchedbirds, int pointsScored,
                                   int totalStars) {
    ShowNumber(dogsFetched.get(), fetchedbirds);
    ShowNumber(BirdsHunted.get(), huntedBirds);
    ws::Log::Info(std::to_string(totalStars));
    ShowNumber(Scorepoints.get(), pointsScored);
    ws::GameObject* holder = totalStarsObject.get();
    if (!holder) return;
    ws::Transform* stars = holder->transform();
    // Only as many stars as the holder has; the rest stay as they are.
    for (int i = 0; i < totalStars && i < stars->childCount(); ++i)
        stars->GetChild(i)->gameObject()->SetActive(true);
}

void GameManager::GameOverBGInfo(int huntedBirds, int fetchedbirds, int pointsScored) {
    ShowColumn(gameOverBG.get(), {huntedBirds, fetchedbirds, pointsScored}, "");
}

void GameManager::ShowTargets(int huntTarget, int fetchTarget, int pointsTarget) {
    ShowColumn(gameOverTargets.get(), {huntTarget, fetchTarget, pointsTarget}, "/");
}

void GameManager::ShowColumn(ws::GameObject* holder, std::array<int, 3> values,
                             const char* prefix) {
    if (!holder) return;
    ws::Transform* rows = holder->transform();
    for (int i = 0; i < 3 && i < rows->childCount(); ++i)
        if (auto* text = rows->GetChild(i)->GetComponent<ws::Text>())
            text->text = prefix + std::to_string(values[static_cast<size_t>(i)]);
}

void GameManager::Open(Menu1* panel) {
    if (Manager) Manager->OtherMenuopen(panel);
}

void GameManager::Close(Menu1* panel) {
    if (Manager) Manager->OtherMenu(panel);
}

void GameManager::ReleasePointer() {
    ws::Cursor::SetVisible(true);
    ws::Cursor::SetLockState(ws::CursorLockMode::None);
}
