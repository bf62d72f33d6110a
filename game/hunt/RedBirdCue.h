// What tells the red bird from the others besides its colour, for players who cannot tell
// red from brown or green: while it flies, its body flashes towards white and back, and it calls
// with its own harsh warning cry, again and again, instead of the song of its kind. It
// changes nothing of the rules; the bird's own component decides whether it is red.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"

class BirdsMoving;
namespace ws {
class MeshRenderer;
}  // namespace ws

class RedBirdCue : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<RedBirdCue>& t);

    ws::Ref<ws::AudioSource> call;          // the bird's voice
    std::shared_ptr<ws::AudioClip> warningCall;
    float pulsesPerSecond = 2.5f;
    float flash = 0.75f;  // how near to white the body comes at the height of a flash

    void Update() override;

    // Whether this bird shows the cue (known from its first frame on).
    bool showing() const { return state_ == State::Red; }

private:
    enum class State { Undecided, Plain, Red, Done };
    void Tint(float amount);  // the body's colour: red, towards white by `amount`
    State state_ = State::Undecided;
    float phase_ = 0;
    // The bird on this object and its body's renderer, found on first use.
    ws::Ref<BirdsMoving> bird_;
    ws::Ref<ws::MeshRenderer> body_;
};
