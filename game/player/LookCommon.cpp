#include "game/player/LookCommon.h"

#include "game/level/GameManager.h"
#include "platform/input.h"

namespace LookCommon {

void UpdateCursor(bool& stop) {
    // In a level its panels decide: Escape opens the pause panel, and a toggle of its own
    // would leave the cursor unlocked after a resume by Escape.
    const bool inLevel = static_cast<bool>(GameManager::instance);
    if (inLevel)
        stop = GameManager::PanelTakesPointer();
    else if (ws::Input::GetKey(ws::KeyCode::Escape))
        stop = !stop;
    if (stop) {
        ws::Cursor::SetLockState(inLevel ? ws::CursorLockMode::None : ws::CursorLockMode::Confined);
        ws::Cursor::SetVisible(true);
    } else {
        ws::Cursor::SetLockState(ws::CursorLockMode::Locked);
        ws::Cursor::SetVisible(false);
    }
}

// A held "Aim" button reads as 1 on its axis.
bool Aiming() { return ws::Input::GetAxis("Aim") > 0.1f; }

}  // namespace LookCommon
