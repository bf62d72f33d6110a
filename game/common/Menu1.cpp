#include "game/common/Menu1.h"

#include <string>

namespace {
const std::string kIsOpen = "isOpen";
}  // namespace

void Menu1::Reflect(ws::TypeBuilder<Menu1>& t) {
    t.field("_animator", &Menu1::_animator).field("_canvasGroup", &Menu1::_canvasGroup);
}

void Menu1::Awake() {
    _animator = GetComponent<ws::Animator>();
    _canvasGroup = GetComponent<ws::CanvasGroup>();
    // Pointer events come before the first Update: a closed panel is inert from the start.
    ApplyInteractivity();
}

bool Menu1::isOpen() const {
    const ws::Animator* animator = _animator.get();
    return animator && animator->GetBool(kIsOpen);
}

void Menu1::set_isOpen(bool open) {
    ws::Animator* animator = _animator.get();
    if (!animator) return;
    animator->SetBool(kIsOpen, open);
    // The animator leaves "Open" only when it next runs; a panel being closed must not take
    // a touch in between.
    ApplyInteractivity();
}

void Menu1::Update() { ApplyInteractivity(); }

void Menu1::ApplyInteractivity() {
    const ws::Animator* animator = _animator.get();
    ws::CanvasGroup* group = _canvasGroup.get();
    if (!animator || !group) return;
    // Resting in "Open" with the flag still up: a closing panel is no longer open.
    bool open = animator->IsName(0, "Open") && animator->GetBool(kIsOpen);
    group->interactable = open;
    group->blocksRaycasts = open;
}

void Menu1::SetOpen(Menu1* menu, bool open) {
    if (menu) menu->set_isOpen(open);
}

void Menu1::Show(ws::Ref<Menu1>& current, Menu1* menu) {
    if (!current) return;
    current->set_isOpen(false);
    current = menu;
    SetOpen(menu, true);
}

void Menu1::ShowOver(ws::Ref<Menu1>& current, Menu1* menu) {
    if (!current) return;
    current = menu;
    SetOpen(menu, true);
}
