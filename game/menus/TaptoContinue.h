// A tap-to-continue button: loads the scene at position 1 of the scene list (the first
// level) in the background behind its loading panel.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/scenes.h"

class Menu1;

class TaptoContinue : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<TaptoContinue>& t);

    ws::Ref<Menu1> LoadingScreen;
    inline static std::shared_ptr<ws::AsyncLoad> async1;

    void LoadMenu();
};
