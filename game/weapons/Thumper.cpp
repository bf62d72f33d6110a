/*
 * Picks the barrel, the reload clip and the shells to hide from the rounds left: two means the
 * right barrel is next, one the left, none a full reload.
 */
#include "game/weapons/Thumper.h"

void Thumper::Reflect(ws::TypeBuilder<Thumper>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("leftmuzzle", &Thumper::leftmuzzle)
        .field("rightmuzzle", &Thumper::rightmuzzle)
        .field("leftclip", &Thumper::leftclip)
        .field("rightclip", &Thumper::rightclip)
        .field("reloadOneAnim", &Thumper::reloadOneAnim)
        .field("ammoToReload", &Thumper::ammoToReload);
}

void Thumper::fire() {
    // Chosen before the shared shot runs, while currentammo still counts the round about to go.
    muzzle = currentammo >= kBarrels ? rightmuzzle : leftmuzzle;
    FirearmScript::fire();
}

std::shared_ptr<ws::AnimationClip> Thumper::ReloadClip() const {
    return currentammo <= 0 ? reloadAnim : reloadOneAnim;
}

void Thumper::ReloadStarted(float length) {
    // Whether both shells go is settled now, while currentammo still shows what was fired; with a
    // 2 second clip they are back after 1.
    StartRoutine(ShellsOut(length * 0.5f, currentammo <= 0));
}

ws::Routine Thumper::ShellsOut(float seconds, bool both) {
    // The right barrel fires first, so a single reload is always the right one's.
    ws::Ref<ws::GameObject>* out[] = {&rightclip, both ? &leftclip : nullptr};
    for (ws::Ref<ws::GameObject>* s : out)
        if (s && s->get()) (*s)->SetActive(false);
    co_await ws::WaitForSeconds{seconds};
    for (ws::Ref<ws::GameObject>* s : out)
        if (s && s->get()) (*s)->SetActive(true);
}
