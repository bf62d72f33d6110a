// The audio module's engine side. The model (platform/audio.h) decides what sounds and
// where each voice is; once per frame, after the destroys, the AudioSystem hands an
// AudioOutput the list of voices that should be sounding. A backend (none yet: the null
// output; OpenAL later) starts, moves, re-seeks and silences its own voices to match that
// list, so adding one never touches the model.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "platform/audio.h"

namespace ws {

// One voice as the output should play it now.
struct VoiceFrame {
    uint64_t id = 0;  // a backend keys its own voice on this; a new id is a new start
    ObjectId source;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // seconds into the clip, by the engine's clock
    float pitch = 1;
    float gain = 1;  // source volume × one-shot scale × listener volume; 0 when muted
    bool loop = false;
    bool paused = false;
    float spatialBlend = 0;
    Vector3 worldPosition;
    float minDistance = 1, maxDistance = 500;
};

struct AudioFrame {
    double realtime = 0;
    float listenerVolume = 1;
    Vector3 listenerPosition;
    Quaternion listenerRotation;
    // Every voice that should be heard (paused ones included, marked). A voice of an earlier
    // frame that is missing here has ended or was stopped.
    std::vector<VoiceFrame> voices;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Submit(const AudioFrame& frame) = 0;
};

// No sound device: the model alone keeps the time.
class NullAudioOutput final : public AudioOutput {
public:
    void Submit(const AudioFrame&) override {}
};

class AudioSystem final : public Subsystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioOutput> output = nullptr);

    // The engine's audio system, added with the null output on first use.
    static AudioSystem& Of(Engine& engine);

    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    float listenerVolume = 1;

    // Sources with voices, and enabled listeners, announce themselves.
    void Track(AudioSource* s);
    void AddListener(AudioListener* l);
    void RemoveListener(AudioListener* l);

    void EndFrame() override;
    // What was last handed to the output.
    const AudioFrame& lastFrame() const { return frame_; }

private:
    std::unique_ptr<AudioOutput> output_;
    std::vector<ObjectId> sources_;
    std::vector<ObjectId> listeners_;
    AudioFrame frame_;
};

void RegisterAudioTypes();

// Sets the engine's audio output (null: no sound device) and returns its audio system.
AudioSystem& InstallAudio(Engine& engine, std::unique_ptr<AudioOutput> output = nullptr);

}  // namespace ws
