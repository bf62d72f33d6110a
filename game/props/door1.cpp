/*
 * Slides a door between its start position and that position plus moveposition. Toggle only flips
 * opendoor; Update moves the door towards whichever end the flag names, so a toggle halfway turns
 * it round where it stands. The rumble follows the movement measured between frames, not the flag.
 */
#include "game/props/door1.h"

#include "platform/input.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {
bool IsPlayer(ws::Collider* c) {
    if (!c) return false;
    if (c->gameObject()->CompareTag("Player")) return true;
    ws::Rigidbody* body = c->attachedRigidbody();
    return body && body->gameObject()->CompareTag("Player");
}
}  // namespace

void door1::Reflect(ws::TypeBuilder<door1>& t) {
    t.field("door", &door1::door)
        .field("myAudioSource", &door1::myAudioSource)
        .field("myAudioSource2", &door1::myAudioSource2)
        .field("moveSound", &door1::moveSound)
        .field("actionsound", &door1::actionsound)
        .field("canOpen", &door1::canOpen)
        .field("speed", &door1::speed)
        .field("moveposition", &door1::moveposition)
        .field("opendoor", &door1::opendoor)
        .operation("Toggle", &door1::Toggle);
}

void door1::Start() {
    // All three start equal, so the first Update does not take the start position itself for a
    // movement.
    if (ws::Transform* d = door.get()) startposition = oldposition = currentposition = d->localPosition();
}

void door1::OnTriggerEnter(ws::Collider* other) {
    if (IsPlayer(other)) playerInside_ = true;
}

void door1::OnTriggerExit(ws::Collider* other) {
    if (IsPlayer(other)) playerInside_ = false;
}

void door1::Toggle() {
    if (ws::AudioSource* click = myAudioSource2.get()) click->PlayOneShot(actionsound);
    opendoor = !opendoor;
}

void door1::Update() {
    // canOpen gates only the button; a direct "Toggle" works regardless.
    if (playerInside_ && canOpen && ws::Input::GetButtonDown("Action")) Toggle();
    ws::Transform* d = door.get();
    if (!d) return;
    currentposition = d->localPosition();
    // Distance covered since the last Update, not a rate per second. It is measured before this
    // frame's step, so the sound lags the move by one frame.
    doorvelocity = (currentposition - oldposition).magnitude();
    oldposition = currentposition;
    const ws::Vector3 target = opendoor ? startposition + moveposition : startposition;
    d->SetLocalPosition(ws::Vector3::MoveTowards(currentposition, target, speed * ws::Time::deltaTime()));
    ws::AudioSource* rumble = myAudioSource.get();
    if (!rumble) return;
    // Comparing with exactly 0 works because MoveTowards lands on the target and does not
    // overshoot.
    if (doorvelocity == 0) {
        rumble->Stop();
    } else if (!rumble->isPlaying()) {
        rumble->clip = moveSound;
        rumble->loop = true;
        rumble->Play();
    }
}
