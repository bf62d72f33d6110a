// Clips, sources and the listener. A voice's position is a function of the real clock, so
// reading it needs no per-frame work; the AudioSystem only settles and reports.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/audio/audio_system.h"
#include "platform/math.h"

namespace ws {

namespace {
// The last id handed out. It is shared by every source and raised before use, so ids start at 1
// and no two voices share one, even across sources.
uint64_t g_lastVoice = 0;

double Now() { return Engine::Require().realtimeNow(); }

void Announce(AudioSource* s) {
    if (Engine* e = Engine::current())
        if (auto* sys = e->Get<AudioSystem>()) sys->Track(s);
}
}  // namespace

// Exists only for clips made on demand. While ready is false, samples_ may be touched only under
// the lock; once it is true, samples_ is not written again.
struct AudioClip::Pending {
    std::mutex lock;  // held by the one caller making the samples
    std::function<std::vector<float>()> make;
    std::atomic<bool> making{false};
    std::atomic<bool> ready{false};
};

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

float AudioClip::length() const {
    return frequency > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency) : 0.0f;
}

// Makes the samples on first need, on the calling thread. Callers that arrive meanwhile wait on
// the lock, then find ready set at the second check and don't run the maker again.
const std::vector<float>& AudioClip::samples() const {
    Pending* p = pending_.get();
    if (!p || p->ready.load(std::memory_order_acquire)) return samples_;
    std::lock_guard<std::mutex> hold(p->lock);
    if (p->ready.load(std::memory_order_acquire)) return samples_;
    p->making.store(true, std::memory_order_release);
    std::vector<float> made;
    try {
        if (p->make) made = p->make();
    } catch (...) {
        // A maker that gives up leaves the clip as it was: the next caller makes it.
        p->making.store(false, std::memory_order_release);
        throw;
    }
    // Cut or padded with silence to the promised size, so that readers can index by frames and
    // channels whatever the maker returned.
    made.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels), 0.0f);
    samples_ = std::move(made);
    p->make = nullptr;
    // Must come after samples_ is filled: the release pairs with the acquire loads above, so a
    // thread that sees ready also sees the finished samples.
    p->ready.store(true, std::memory_order_release);
    return samples_;
}

bool AudioClip::samplesReady() const {
    return !pending_ || pending_->ready.load(std::memory_order_acquire);
}

bool AudioClip::samplesInTheMaking() const {
    return pending_ && pending_->making.load(std::memory_order_acquire) &&
           !pending_->ready.load(std::memory_order_acquire);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels = std::max(1, channels);
    c->frequency = std::max(1, frequency);
    // A trailing partial frame is dropped: 7 samples in stereo give 3 frames, and 6 samples are
    // kept.
    c->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(c->channels));
    samples.resize(static_cast<size_t>(c->frames_) * static_cast<size_t>(c->channels));
    c->samples_ = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::CreateOnDemand(std::string name, int frames, int channels,
                                                     int frequency,
                                                     std::function<std::vector<float>()> make) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels = std::max(1, channels);
    c->frequency = std::max(1, frequency);
    c->frames_ = std::max(0, frames);
    c->pending_ = std::make_unique<Pending>();
    c->pending_->make = std::move(make);
    return c;
}

// Copies the settings but not the voices: a copied source starts silent, and no voice id ends up
// in two sources.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      loop(o.loop),
      pitch(o.pitch),
      volume(o.volume),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      mute(o.mute),
      playOnAwake(o.playOnAwake) {}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("pitch", &AudioSource::pitch)
        .field("volume", &AudioSource::volume)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop)
        .operation("Pause", &AudioSource::Pause)
        .operation("UnPause", &AudioSource::UnPause);
}

// Not wrapped or clamped: a base of 2 s at pitch 1.5 gives 8 s after 4 s, even in a 5 s clip.
// Callers bring it into range.
double AudioSource::PositionAt(const Voice& v, double now) const {
    if (v.paused) return v.basePosition;
    return v.basePosition + (now - v.baseRealtime) * static_cast<double>(pitch);
}

// A missing or empty clip counts as ended even when looping; otherwise it would stay in the list
// while the loop is on. Played backwards, a voice ends at 0 instead of at the length.
bool AudioSource::EndedAt(const Voice& v, double now) const {
    double length = v.clip ? v.clip->length() : 0.0;
    if (length <= 0) return true;
    if (loop && !v.oneShot) return false;
    double p = PositionAt(v, now);
    return pitch >= 0 ? p >= length : p <= 0;
}

void AudioSource::StartVoice(const std::shared_ptr<AudioClip>& c, float volumeScale, bool oneShot) {
    Voice v;
    v.id = ++g_lastVoice;
    v.clip = c;
    v.basePosition = pitch < 0 ? c->length() : 0.0;
    v.baseRealtime = Now();
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    voices_.push_back(std::move(v));
    Announce(this);
}

// Moves each running voice's base to `now`, then drops those that have ended. In a looping 3 s
// clip, 7.5 s becomes 1.5 s, and -0.5 s, reached by playing backwards, becomes 2.5 s. Paused
// voices are neither moved nor dropped.
void AudioSource::Settle(double now) {
    for (Voice& v : voices_) {
        if (v.paused) continue;
        double p = PositionAt(v, now);
        double length = v.clip ? v.clip->length() : 0.0;
        // A loop's position stays inside the clip, so it never loses precision.
        if (loop && !v.oneShot && length > 0) p -= std::floor(p / length) * length;
        v.basePosition = p;
        v.baseRealtime = now;
    }
    std::erase_if(voices_, [&](const Voice& v) { return !v.paused && EndedAt(v, now); });
}

// Restarts the source's own voice under a new id and leaves one-shots sounding. With no clip set,
// it just ends the old voice.
void AudioSource::Play() {
    Settle(Now());
    std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
    if (clip) StartVoice(clip, 1.0f, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    Settle(Now());
    StartVoice(oneShot, volumeScale, true);
}

void AudioSource::Pause() {
    double now = Now();
    Settle(now);
    for (Voice& v : voices_) {
        // The position has to be stored before paused is set, because from then on PositionAt
        // returns basePosition as it stands.
        v.basePosition = PositionAt(v, now);
        v.paused = true;
    }
}

void AudioSource::UnPause() {
    double now = Now();
    for (Voice& v : voices_)
        if (v.paused) {
            v.paused = false;
            // Restarting the span here leaves out the pause: a voice paused at 2 s for 10 s goes
            // on from 2 s, not 12.
            v.baseRealtime = now;
        }
}

void AudioSource::Stop() { voices_.clear(); }

bool AudioSource::isPlaying() const {
    double now = Now();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return !v.paused && !EndedAt(v, now); });
}

float AudioSource::time() const {
    double now = Now();
    for (const Voice& v : voices_) {
        if (v.oneShot) continue;
        if (!v.paused && EndedAt(v, now)) return 0;
        double length = v.clip->length();
        double p = PositionAt(v, now);
        if (loop) p -= std::floor(p / length) * length;
        return static_cast<float>(std::clamp(p, 0.0, length));
    }
    return 0;
}

void AudioSource::SetTime(float seconds) {
    for (Voice& v : voices_) {
        if (v.oneShot) continue;
        // Seeks in place: the voice keeps its id, and a paused one stays paused at the new
        // position.
        v.basePosition =
            std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v.clip->length()));
        v.baseRealtime = Now();
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// An inactive source is silent; enabled again, it starts over if it plays on awake.
void AudioSource::OnDisable() { Stop(); }

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

float AudioListener::volume() { return AudioSystem::Of(Engine::Require()).listenerVolume; }

void AudioListener::set_volume(float v) {
    AudioSystem::Of(Engine::Require()).listenerVolume = Mathf::Clamp01(v);
}

void AudioListener::OnEnable() { AudioSystem::Of(Engine::Require()).AddListener(this); }

// Looks the system up with Get, not Of, so that a listener going away doesn't create one.
void AudioListener::OnDisable() {
    if (Engine* e = Engine::current())
        if (auto* sys = e->Get<AudioSystem>()) sys->RemoveListener(this);
}

}  // namespace ws
