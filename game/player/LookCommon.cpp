#include "game/player/LookCommon.h"

#include "platform/input.h"

namespace LookCommon {

void UpdateCursor(bool& stop) {
    if (ws::Input::GetKey(ws::KeyCode::Escape)) stop = !stop;
    if (stop) {
        ws::Cursor::SetLockState(ws::CursorLockMode::Confined);
        ws::Cursor::SetVisible(true);
    } else {
        ws::Cursor::SetLockState(ws::CursorLockMode::Locked);
        ws::Cursor::SetVisible(false);
    }
}

// A held "Aim" button reads as 1 on its axis.
bool Aiming() { return ws::Input::GetAxis("Aim") > 0.1f; }

}  // namespace LookCommon
