// Audio: clips of PCM samples, sources on objects that play them (a main clip and any
// number of one-shots), and the listener with the global volume. The engine keeps each
// source's playback position itself, on the real clock times the pitch, so isPlaying and
// time read the same with a sound device, without one and headless; a sound device only
// follows that state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/reflect.h"

namespace ws {

class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "AudioClip";

    int channels = 1;
    int frequency = 44100;  // sample frames per second

    // Known without the samples, so a clip made on demand has its length from the start.
    int samplesPerChannel() const { return frames_; }
    float length() const;  // seconds

    // The samples, interleaved by channel, -1..1. A clip made on demand makes them here the
    // first time they are asked for (on any thread; others asking meanwhile wait for them).
    // When the maker throws, the exception passes to this caller and the clip stays unmade,
    // so the next caller makes it afresh.
    const std::vector<float>& samples() const;
    // Whether samples() would return at once.
    bool samplesReady() const;
    // Whether another caller is making the samples right now (samples() would wait for it).
    bool samplesInTheMaking() const;

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency);
    // A clip of `frames` sample frames whose samples `make` produces only when they are first
    // needed: a run that plays nothing aloud never pays for them. What `make` returns is cut
    // or padded with silence to that length, so the length never changes under a player.
    static std::shared_ptr<AudioClip> CreateOnDemand(std::string name, int frames, int channels,
                                                     int frequency,
                                                     std::function<std::vector<float>()> make);

    AudioClip();
    ~AudioClip() override;

private:
    struct Pending;
    int frames_ = 0;
    mutable std::vector<float> samples_;
    std::unique_ptr<Pending> pending_;  // the maker, until the samples are made
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy (a clone of a template) sounds nothing until it plays.
    AudioSource(const AudioSource& o);
    static void Reflect(TypeBuilder<AudioSource>& t);

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float pitch = 1;         // playback rate; negative plays backwards from the end
    float volume = 1;        // 0..1
    float spatialBlend = 0;  // 0: heard the same everywhere, 1: placed at the object
    float minDistance = 1, maxDistance = 500;
    bool mute = false;
    bool playOnAwake = true;  // play `clip` when enabled

    // Plays `clip` from its start (again, when it is playing).
    void Play();
    // Plays a clip once over whatever else this source plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots.
    void Stop();
    // Whether anything of this source is sounding: not paused, not run out.
    bool isPlaying() const;
    // Seconds into `clip`; 0 when it is not playing.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // What the source is sounding. Engine-side: positions are in clip seconds at
    // `baseRealtime` and move on with the real clock times the pitch.
    struct Voice {
        uint64_t id = 0;  // stable while it plays; a restart makes a new voice
        std::shared_ptr<AudioClip> clip;
        double basePosition = 0;
        double baseRealtime = 0;
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;
    };
    const std::vector<Voice>& voices() const { return voices_; }
    // Where a voice is at real time `now`, and whether it has run out by then.
    double PositionAt(const Voice& v, double now) const;
    bool EndedAt(const Voice& v, double now) const;
    // Engine: moves the voices' bases to `now` (so pitch changes count from here) and drops
    // the voices that have run out.
    void Settle(double now);

private:
    void StartVoice(const std::shared_ptr<AudioClip>& c, float volumeScale, bool oneShot);

    std::vector<Voice> voices_;
};

// Where the sound is heard from; its object's pose places the spatial sources. The global
// volume scales every sound of the game.
class AudioListener : public Component {
public:
    static void Reflect(TypeBuilder<AudioListener>& t);

    static float volume();
    static void set_volume(float v);  // clamped to 0..1

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ws
