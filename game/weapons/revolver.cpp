/*
 * Keeps the visible cartridges in step with the rounds in the gun. Start() and AfterShot() copy
 * currentammo into bulletactivator, Loaded() sets it to the place just filled, and each then calls
 * ShowCartridges(). The reload itself is run by the shared SingleLoadRoutine, which is given this
 * gun's clips.
 */
#include "game/weapons/revolver.h"

void revolver::Reflect(ws::TypeBuilder<revolver>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("bullet1", &revolver::bullet1)
        .field("bullet2", &revolver::bullet2)
        .field("bullet3", &revolver::bullet3)
        .field("bullet4", &revolver::bullet4)
        .field("bullet5", &revolver::bullet5)
        .field("bullet6", &revolver::bullet6)
        .field("reloadB1Anim", &revolver::reloadB1Anim)
        .field("reloadB2Anim", &revolver::reloadB2Anim)
        .field("reloadB3Anim", &revolver::reloadB3Anim)
        .field("reloadB4Anim", &revolver::reloadB4Anim)
        .field("reloadB5Anim", &revolver::reloadB5Anim)
        .field("reloadB6Anim", &revolver::reloadB6Anim)
        .field("closeAnim", &revolver::closeAnim)
        .field("bulletactivator", &revolver::bulletactivator);
}

void revolver::Start() {
    FirearmScript::Start();
    // Replaces whatever value the field held before, after the base Start() has run.
    bulletactivator = currentammo;
    ShowCartridges();
}

void revolver::ShowCartridges() {
    const ws::Ref<ws::GameObject>* cartridges[] = {&bullet1, &bullet2, &bullet3,
                                                   &bullet4, &bullet5, &bullet6};
    // Places count from 1 and the array from 0. With bulletactivator at 4, bullet1 to bullet4 are
    // shown and the last two hidden; unset references are skipped.
    for (int k = 1; k <= kChambers; ++k)
        if (ws::GameObject* c = cartridges[k - 1]->get()) c->SetActive(k <= bulletactivator);
}

void revolver::AfterShot() {
    bulletactivator = currentammo;
    ShowCartridges();
}

void revolver::Loaded(int place) {
    bulletactivator = place;
    ShowCartridges();
}

float revolver::FullReload() const {
    float chambers = 0;
    for (const auto* c : {&reloadB1Anim, &reloadB2Anim, &reloadB3Anim, &reloadB4Anim, &reloadB5Anim, &reloadB6Anim})
        chambers += ClipTime(*c);
    return ClipTime(reloadAnim) + chambers + ClipTime(closeAnim);
}

void revolver::reload() {
    if (!MayReload() || currentammo >= clipSize || ammo < 1) return;
    const std::shared_ptr<ws::AnimationClip> chambers[] = {reloadB1Anim, reloadB2Anim, reloadB3Anim,
                                                           reloadB4Anim, reloadB5Anim, reloadB6Anim};
    // Captures the clips by copy, since the local array is gone once reload() returns. Places 1 to
    // 6 give indexes 0 to 5, and 7 would wrap to 0.
    auto clipFor = [chambers](int place) { return chambers[(place - 1) % kChambers]; };
    StartRoutine(SingleLoadRoutine(reloadAnim, clipFor, closeAnim, reloadSound));
}
