/*
 * Gives one trigger two meanings, chosen by `placed`. While it is null, fire() takes the ordinary
 * firing path, and Shoot() sets it once a bomb sticks; the next fire() signals that bomb and
 * clears it.
 */
#include "game/weapons/remoter.h"

#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/transform.h"

void remoter::Reflect(ws::TypeBuilder<remoter>& t) {
    ProjectileLauncher::EnsureReflected();
    t.base<ProjectileLauncher>()
        .field("mask", &remoter::mask)
        .field("placed", &remoter::placed)
        .field("detonateSound", &remoter::detonateSound);
}

// With a bomb out, the trigger is the signal: it costs nothing from the magazine.
void remoter::fire() {
    ws::GameObject* bomb = placed.get();
    if (!bomb) {
        FirearmScript::fire();
        return;
    }
    // A signal refused here leaves `placed` set, so a later pull can still send it.
    if (AnimationPlaying()) return;
    bomb->SendMessage("detonate", {}, ws::SendMessageOptions::DontRequireReceiver);
    placed = nullptr;
    if (ws::AudioSource* src = myAudioSource.get(); src && Have(detonateSound != nullptr, "detonateSound"))
        src->PlayOneShot(detonateSound);
    if (ws::Animation* anim = myanimation.get(); anim && fireAnim) anim->Play(fireAnim);
}

void remoter::Shoot() {
    ws::Camera* view = ws::Camera::main();
    ws::RaycastHit hit;
    // The ray comes before Launch(), so a miss creates no bomb.
    if (!view || !ws::Physics::Raycast(view->transform()->position(), view->transform()->forward(), hit,
                                       kReach, mask))
        return;
    ws::GameObject* bomb = Launch();
    if (!bomb) return;
    ws::Transform* b = bomb->transform();
    b->SetPosition(hit.point);
    // Turns the bomb's up axis along the surface normal: on level ground it stays upright, on a
    // wall it points straight out.
    b->SetRotation(ws::Quaternion::FromToRotation(ws::Vector3::up(), hit.normal));
    b->SetParent(hit.transform, true);
    placed = bomb;
}
