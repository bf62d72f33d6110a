/*
 * Each frame takes the bird along a one-way run of states: Undecided until its colour is read,
 * then Plain, which does nothing more, or Red, which flashes and calls until the bird dies and the
 * state becomes Done.
 */
#include "game/hunt/RedBirdCue.h"

#include <cmath>

#include "game/common/Kept.h"
#include "game/hunt/BirdsMoving.h"
#include "platform/math.h"
#include "platform/renderer.h"
#include "platform/time.h"

void RedBirdCue::Reflect(ws::TypeBuilder<RedBirdCue>& t) {
    t.field("call", &RedBirdCue::call)
        .field("warningCall", &RedBirdCue::warningCall)
        .field("pulsesPerSecond", &RedBirdCue::pulsesPerSecond)
        .field("flash", &RedBirdCue::flash);
}

// Runs after every Start of the bird's first frame, when its colour has been drawn.
void RedBirdCue::Update() {
    if (state_ == State::Plain || state_ == State::Done) return;
    auto* bird = KeptComponent(bird_, gameObject());
    if (!bird) return;
    if (state_ == State::Undecided) {
        if (!bird->isRed()) {
            state_ = State::Plain;
            return;
        }
        state_ = State::Red;
        // Without a warning clip the voice is left as it was and only the flash marks the bird.
        if (ws::AudioSource* voice = call.get(); voice && warningCall) {
            voice->Stop();
            voice->clip = warningCall;
            voice->loop = true;
            voice->Play();
        }
    }
    if (bird->die) {
        // Shot: the warning has done its work.
        state_ = State::Done;
        Tint(0);  // plain red as it falls
        if (ws::AudioSource* voice = call.get()) voice->Stop();
        return;
    }
    phase_ += ws::Time::deltaTime() * pulsesPerSecond;
    phase_ -= std::floor(phase_);
    // At phase 0 the cosine is 1 and the body is plain red; at 0.5 it is -1 and the amount peaks
    // at flash, 0.75 by default.
    Tint(flash * 0.5f * (1 - std::cos(2 * ws::Mathf::PI * phase_)));
}

void RedBirdCue::Tint(float amount) {
    auto* bird = KeptComponent(bird_, gameObject());
    ws::GameObject* body = bird ? bird->colorBird.get() : nullptr;
    if (auto* mesh = KeptComponent(body_, body))
        mesh->material()->color = ws::Color::Lerp(ws::Color::red(), ws::Color::white(), amount);
}
