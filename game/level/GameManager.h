// The level state controller. Other components raise its process-wide flags (paused,
// cleared, lost); once per frame it turns them into what the player sees: the pause,
// level-clear or game-over panel over the play screen, frozen time, a released pointer,
// saved progress and an interstitial request. It also fills the two result panels.
#pragma once

#include <array>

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
    // The level is lost but its panel is still to come (the dog was shot and the game over
    // follows a moment later): the countdown must not rate it in between.
    inline static bool LossPending = false;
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
    ws::Ref<ws::GameObject> gameOverTargets;   // children 0..2: the same three targets
    bool GameOverOnce = true;

    // Whether play input waits: the level is lost, paused or cleared, or its result or
    // pause panel is still up. A click that closes a panel must not also fire the gun.
    static bool PlayHeldBack();
    // Whether a panel of the live level has the pointer: play is held back or the play
    // screen is not open. The look then leaves the cursor free and shown. False without a
    // level controller.
    static bool PanelTakesPointer();

    // The pause button.
    void gamepause();
    void LevelClearBGInfo(int huntedBirds, int fetchedbirds, int pointsScored, int totalStars);
    void GameOverBGInfo(int huntedBirds, int fetchedbirds, int pointsScored);
    // The game-over panel shows each target beside its figure ("/10"), so a player sees
    // what was missed.
    void ShowTargets(int huntTarget, int fetchTarget, int pointsTarget);

    void Awake() override;
    void Update() override;

private:
    void Open(Menu1* panel);
    void Close(Menu1* panel);
    void ReleasePointer();
    void HandleGameOver();
    void HandleLevelCleared();
    void HandlePaused();
    // Children 0..2 of `holder` show the three values, each after `prefix`.
    static void ShowColumn(ws::GameObject* holder, std::array<int, 3> values, const char* prefix);
};
