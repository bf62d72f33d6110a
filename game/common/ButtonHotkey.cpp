/*
 * Polls the named virtual button every frame; an empty name or a missing Button makes it do
 * nothing.
 */
#include "game/common/ButtonHotkey.h"

#include "platform/input.h"
#include "platform/ui.h"

void ButtonHotkey::Reflect(ws::TypeBuilder<ButtonHotkey>& t) {
    t.field("button", &ButtonHotkey::button);
}

void ButtonHotkey::Update() {
    if (button.empty() || !ws::Input::GetButtonDown(button)) return;
    if (auto* b = GetComponent<ws::Button>()) b->Press();
}
