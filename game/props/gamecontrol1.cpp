/*
 * Polls the quit button each frame and closes the application.
 */
#include "game/props/gamecontrol1.h"

#include "platform/app.h"
#include "platform/input.h"

void gamecontrol1::Update() {
    if (ws::Input::GetButtonDown("Quit")) ws::App::Quit();
}
