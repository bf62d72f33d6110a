/*
 * Adds two hand styles to the melee weapon. Each new press of "Aim" flips `isA`, which selects the
 * swings and the angles that the grip then turns towards over the next frames.
 */
#include "game/weapons/knife.h"

#include "platform/input.h"
#include "platform/time.h"

namespace {
constexpr float kGripTurn = 720;  // degrees a second while the hand changes style
}

void knife::Reflect(ws::TypeBuilder<knife>& t) {
    MeleeScript::EnsureReflected();
    t.base<MeleeScript>()
        .field("isA", &knife::isA)
        .field("attackAnimsB", &knife::attackAnimsB)
        .field("grip", &knife::grip)
        .field("gripA", &knife::gripA)
        .field("gripB", &knife::gripB)
        .field("styleSound", &knife::styleSound);
}

void knife::Start() {
    MeleeScript::Start();
    // Set at once, so the first frames do not show the hand turning into its starting style.
    if (ws::Transform* g = grip.get()) g->SetLocalEulerAngles(isA ? gripA : gripB);
}

void knife::Update() {
    MeleeScript::Update();
    // Each new press of "Aim" (button, or trigger past 0.1) changes the style.
    const bool held = ws::Input::GetButton("Aim") || ws::Input::GetAxis("Aim") > 0.1f;
    if (held && !aimHeld_) {
        isA = !isA;
        if (ws::AudioSource* src = myAudioSource.get()) src->PlayOneShot(styleSound);
    }
    aimHeld_ = held;
    if (ws::Transform* g = grip.get()) {
        // The turn is limited by frame time and ends exactly on the target: 180 degrees at 720 a
        // second take a quarter of a second.
        const ws::Quaternion want = ws::Quaternion::Euler(isA ? gripA : gripB);
        g->SetLocalRotation(ws::Quaternion::RotateTowards(g->localRotation(), want,
                                                          kGripTurn * ws::Time::deltaTime()));
    }
}
