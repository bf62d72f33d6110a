// The level state controller. Other components raise its process-wide flags (paused,
// cleared, lost); once per frame it turns them into what the player sees: the pause,
// level-clear or game-over panel over the play screen, frozen time, a released pointer,
// saved progress and an interstitial request. It also fills the two result panels.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

class Menu1;
class gamplaymanager;

class GameManager : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<GameManager>& t);

    // Process-wide; each new level's controller resets them at creation.
    inline static bool GameOver = false;
    inline static bool LevelCleared = false;
    inline static bool GamePaused = false;
    inline static bool PauseOnce = false;
    inline static ws::Ref<GameManager> instance;

    // Time scale of a frozen level: paused or cleared, not 0, so per-frame steps still run.
    static constexpr float kFrozenTimeScale = 0.00001f;

    ws::Ref<Menu1> Levelclear_menu;
    ws::Ref<Menu1> Pause_Menu;
    ws::Ref<Menu1> GameOver_Menu;
    ws::Ref<Menu1> gameplaymenu;
    ws::Ref<gamplaymanager> Manager;
    ws::Ref<ws::Text> dogsFetched;
    ws::Ref<ws::Text> BirdsHunted;
    ws::Ref<ws::Text> Scorepoints;
    ws::Ref<ws::GameObject> totalStarsObject;  // its first three children are the stars
    ws::Ref<ws::GameObject> gameOverBG;        // children 0..2: hunted, fetched, points
    bool GameOverOnce = true;

    // The pause button.
    void gamepause();
    void LevelClearBGInfo(int huntedBirds, int fetchedbirds, int pointsScored, int totalStars);
    void GameOverBGInfo(int huntedBirds, int fetchedbirds, int pointsScored);

    void Awake() override;
    void Update() override;

private:
    void Open(Menu1* panel);
    void Close(Menu1* panel);
    void ReleasePointer();
    void HandleGameOver();
    void HandleLevelCleared();
    void HandlePaused();
};
