// Settles the playing sources once per frame and reports them to the output.
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "platform/transform.h"

namespace ws {

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output) { SetOutput(std::move(output)); }

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* s = engine.Get<AudioSystem>()) return *s;
    return *engine.Add(std::make_unique<AudioSystem>());
}

// output_ is never left null, so EndFrame can submit without a check.
void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
}

// Called for each new voice, so a source already listed is skipped. Ids are kept rather than
// pointers, since a source may be destroyed while listed.
void AudioSystem::Track(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s->id()) == sources_.end())
        sources_.push_back(s->id());
}

void AudioSystem::AddListener(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l->id()) == listeners_.end())
        listeners_.push_back(l->id());
}

void AudioSystem::RemoveListener(AudioListener* l) { std::erase(listeners_, l->id()); }

void AudioSystem::EndFrame() {
    Engine& engine = Engine::Require();
    const double now = engine.realtimeNow();
    frame_.realtime = now;
    // Already multiplied into each gain below; an output that applied it again would count it
    // twice.
    frame_.listenerVolume = listenerVolume;
    frame_.voices.clear();

    // Dead ids go first, so that the front one can be looked up without a null check. Of the
    // enabled listeners, the one added earliest wins; with none left, the frame keeps the last
    // position and rotation.
    std::erase_if(listeners_, [](ObjectId id) { return !detail::LookupObject(id); });
    if (!listeners_.empty()) {
        auto* l = static_cast<AudioListener*>(detail::LookupObject(listeners_.front()));
        frame_.listenerPosition = l->transform()->position();
        frame_.listenerRotation = l->transform()->rotation();
    }

    // A destroyed source drops out here, and so out of the frame: its voices fall silent.
    std::erase_if(sources_, [&](ObjectId id) {
        auto* s = static_cast<AudioSource*>(detail::LookupObject(id));
        if (!s) return true;
        s->Settle(now);
        // Dropped once it has no voices; the next voice it starts puts it back through Track.
        if (s->voices().empty()) return true;
        Vector3 where = s->transform() ? s->transform()->position() : Vector3{};
        for (const AudioSource::Voice& v : s->voices()) {
            VoiceFrame f;
            f.id = v.id;
            f.source = id;
            f.clip = v.clip;
            f.position = s->PositionAt(v, now);
            f.pitch = s->pitch;
            // With volume 0.5, one-shot scale 0.8 and listener volume 0.5 the gain is 0.2.
            f.gain = s->mute ? 0.0f : s->volume * v.volumeScale * listenerVolume;
            f.loop = s->loop && !v.oneShot;
            f.paused = v.paused;
            f.spatialBlend = s->spatialBlend;
            f.worldPosition = where;
            f.minDistance = s->minDistance;
            f.maxDistance = s->maxDistance;
            frame_.voices.push_back(std::move(f));
        }
        return false;
    });
    // Sent even when empty, because an output silences a voice by no longer finding it in the
    // list.
    output_->Submit(frame_);
}

AudioSystem& InstallAudio(Engine& engine, std::unique_ptr<AudioOutput> output) {
    AudioSystem& sys = AudioSystem::Of(engine);
    sys.SetOutput(std::move(output));
    return sys;
}

}  // namespace ws
