// The in-level menu: the operations behind the buttons of the play screen and of the pause,
// level-clear and game-over panels (resume, replay, next level, main menu, the store link),
// and the panel open and close operations the level state controller uses.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/scenes.h"

class Menu1;

class gamplaymanager : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<gamplaymanager>& t);

    ws::Ref<Menu1> CurrentMenu;  // the panel shown now
    ws::Ref<Menu1> gamplaymenu;  // the play screen, reopened on resume
    ws::Ref<Menu1> loadingmenu;  // the level's loading panel
    // The level-clear panel's next button: hidden on the last level, which has no next.
    ws::Ref<ws::GameObject> nextButton;
    inline static std::shared_ptr<ws::AsyncLoad> async1;

    void ShowMenu(Menu1* menu);
    void Showothermenu(Menu1* menu);
    void OtherMenuopen(Menu1* menu);
    void OtherMenu(Menu1* menu);
    // `menu` is the panel the button sits on, closed on the way out.
    void Resume(Menu1* menu);
    void Replay(Menu1* menu);
    void Next(Menu1* menu);
    void loadnextlevel();
    void Mainmenu(Menu1* menu);
    void MainMenuNext();
    void MoreApps();

    void Start() override;

    // Whether the scene list holds a level after the current one.
    static bool HasNextLevel();
};
