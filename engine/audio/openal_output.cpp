// The OpenAL Soft backend: one OpenAL source per engine voice, one buffer per clip (and one
// reversed, for voices played backwards). The engine's model owns the time; this output only
// follows it, re-seeking a voice that has drifted from where the model says it is.
#include "engine/audio/openal_output.h"

#include "engine/audio/al_headers.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/math.h"

namespace ws {
namespace {

// How far a voice may wander from the model before it is put back (seconds of clip).
constexpr double kDriftLimit = 0.08;
// Pitch OpenAL accepts; the model's pitch is free.
constexpr float kMinPitch = 0.01f, kMaxPitch = 10.0f;

std::string AlcErrorText(ALCdevice* device) {
    ALCenum e = alcGetError(device);
    const ALCchar* s = alcGetString(device, e);
    return s ? s : "unknown error";
}

// Clamping first keeps out-of-range samples from wrapping around; 1.0 becomes 32767, -1.0 becomes
// -32767 and 0.5 becomes 16384.
short ToPcm16(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<short>(std::lround(v * 32767.0f));
}

// Owns the device and context it is given. Each Submit matches voices_ to the frame's list: new
// ids get a source and buffer, known ones are adjusted, and missing ones give their source back to
// pool_ for later voices.
class OpenALOutput final : public AudioOutput {
public:
    OpenALOutput(ALCdevice* device, ALCcontext* context, bool loopback, int rate, MixSink sink,
                 LPALCRENDERSAMPLESSOFT render)
        : device_(device),
          context_(context),
          loopback_(loopback),
          rate_(rate),
          sink_(std::move(sink)),
          render_(render) {
        MakeCurrent();
        // Fall-off and panning are worked out per voice; OpenAL must not attenuate again.
        alDistanceModel(AL_NONE);
        alDopplerFactor(0.0f);
        alListenerf(AL_GAIN, 1.0f);
        canCheckConnection_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
    }

    // The order matters: a buffer can't be deleted while a source holds it, so sources go before
    // buffers; the context is destroyed once it is no longer current, and the device is closed
    // last.
    ~OpenALOutput() override {
        MakeCurrent();
        for (auto& [id, v] : voices_) Release(v);
        if (!pool_.empty()) alDeleteSources(static_cast<ALsizei>(pool_.size()), pool_.data());
        for (auto& [clip, b] : buffers_) DeleteBuffers(b);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void Submit(const AudioFrame& frame) override {
        if (lost_) return;
        MakeCurrent();
        // Rendering comes before Apply, so the time since the last frame is mixed with the state
        // that held during it.
        if (loopback_) RenderUntil(frame.realtime);
        Apply(frame);
        if (!loopback_) CheckConnected();
    }

private:
    // The weak pointer doesn't keep the clip alive; it shows whether the address used as key still
    // belongs to the same clip.
    struct Buffers {
        std::weak_ptr<const AudioClip> clip;
        ALuint forward = 0, reversed = 0;
    };
    struct Voice {
        ALuint source = 0;
        const AudioClip* clip = nullptr;
        bool reversed = false;
        bool seen = false;
    };

    void MakeCurrent() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    // Renders the mix of the state applied last, up to the real time `now`.
    void RenderUntil(double now) {
        // The first call only sets the time origin; no voice has been applied yet.
        if (!started_) {
            started_ = true;
            startTime_ = now;
            return;
        }
        // The count due is taken from the start, so rounding doesn't add up. At 44100 Hz, calls at
        // 0.0101, 0.0202 and 0.0303 s are due 445, 890 and 1336 frames and render 445, 445 and
        // 446.
        auto due = static_cast<int64_t>(std::floor((now - startTime_) * rate_));
        int64_t count = due - rendered_;
        if (count <= 0) return;
        mix_.resize(static_cast<size_t>(count) * 2);
        render_(device_, mix_.data(), static_cast<ALCsizei>(count));
        rendered_ = due;
        if (sink_) sink_(mix_.data(), static_cast<size_t>(count));
    }

    // Returns the clip's buffer for one direction, filling it on first use, or 0 when OpenAL
    // refuses. The id then stays 0, so a later voice tries again.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip, bool reversed) {
        Buffers& b = buffers_[clip.get()];
        if (b.clip.expired()) {
            // A clip that died left its address to a new one: start over.
            DeleteBuffers(b);
            b = Buffers{};
            b.clip = clip;
        }
        ALuint& id = reversed ? b.reversed : b.forward;
        if (id != 0) return id;
        const int channels = std::clamp(clip->channels, 1, 2);
        const size_t frames = static_cast<size_t>(clip->samplesPerChannel());
        // If nobody has made the samples yet, this call makes them here, on the calling thread.
        const std::vector<float>& samples = clip->samples();
        std::vector<short> pcm(frames * static_cast<size_t>(channels));
        for (size_t f = 0; f < frames; ++f) {
            // Reversing swaps whole frames and keeps the channels in order: with 3 stereo frames,
            // the first one out starts at sample 4. The stride is the clip's own channel count, so
            // of more than two channels the first two are used.
            size_t from = (reversed ? frames - 1 - f : f) * static_cast<size_t>(clip->channels);
            for (int c = 0; c < channels; ++c)
                pcm[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                    ToPcm16(samples[from + static_cast<size_t>(c)]);
        }
        // Clears any older error, so the check below sees only these calls.
        alGetError();
        alGenBuffers(1, &id);
        alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(short)), clip->frequency);
        if (alGetError() != AL_NO_ERROR) {
            if (alIsBuffer(id)) alDeleteBuffers(1, &id);
            id = 0;
        }
        return id;
    }

    void DeleteBuffers(Buffers& b) {
        if (b.forward) alDeleteBuffers(1, &b.forward);
        if (b.reversed) alDeleteBuffers(1, &b.reversed);
        b.forward = b.reversed = 0;
    }

    // Buffers of clips that died, once no voice plays them.
    void CollectBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            bool used = std::any_of(voices_.begin(), voices_.end(),
                                    [&](const auto& v) { return v.second.clip == it->first; });
            // A buffer still attached to a source can't be deleted, so a dead clip's buffers wait
            // until its voices are gone.
            if (!used && it->second.clip.expired()) {
                DeleteBuffers(it->second);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALuint AcquireSource() {
        if (!pool_.empty()) {
            ALuint s = pool_.back();
            pool_.pop_back();
            return s;
        }
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this voice stays mute
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        // The default cap of 1 would flatten louder voices.
        alSourcef(s, AL_MAX_GAIN, 4.0f);
        return s;
    }

    void Release(Voice& v) {
        if (!v.source) return;
        // A buffer can't be detached from a playing source, and detaching it lets the buffer be
        // deleted later.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        pool_.push_back(v.source);
        v.source = 0;
    }

    // Where OpenAL's copy of the clip should be: a reversed buffer runs from the clip's end.
    static double BufferPosition(const VoiceFrame& f, bool reversed) {
        // In a looping 4 s clip, 9 s wraps to 1 s. For a reversed buffer of 10 s, model position 3
        // s is buffer position 7 s, and it rises as the model's falls.
        double length = f.clip->length();
        double p = f.position;
        if (f.loop && length > 0) p -= std::floor(p / length) * length;
        p = std::clamp(p, 0.0, length);
        return reversed ? length - p : p;
    }

    // Gain after fall-off, and the direction to pan to, for the voice's spatial blend.
    void Place(ALuint s, const VoiceFrame& f, const AudioFrame& frame) {
        float blend = Mathf::Clamp01(f.spatialBlend);
        float gain = f.gain;
        Vector3 pan{0, 0, 0};
        if (blend > 0) {
            Vector3 rel =
                frame.listenerRotation.Inverse() * (f.worldPosition - frame.listenerPosition);
            float dist = rel.magnitude();
            float minD = std::max(1e-3f, f.minDistance);
            float maxD = std::max(minD, f.maxDistance);
            // Full gain inside minD, then minD over distance, down to minD / maxD and no further.
            // With distances 1 and 500, a source 4 away gives 0.25, and a blend of 0.5 turns that
            // into a gain factor of 0.625.
            float fall = minD / std::clamp(dist, minD, maxD);
            gain *= Mathf::Lerp(1.0f, fall, blend);
            // A source right at the listener has no direction; straight ahead puts it in the
            // middle.
            Vector3 dir = dist > 1e-4f ? rel * (1.0f / dist) : Vector3::forward();
            pan = Vector3::Lerp(Vector3::forward(), dir, blend);
        }
        // Our space is left-handed with z forward; OpenAL's is right-handed, looking down -z.
        alSource3f(s, AL_POSITION, pan.x, pan.y, -pan.z);
        // OpenAL rejects a negative gain and would keep the old one.
        alSourcef(s, AL_GAIN, std::max(0.0f, gain));
    }

    void Apply(const AudioFrame& frame) {
        for (auto& [id, v] : voices_) v.seen = false;
        for (const VoiceFrame& f : frame.voices) {
            if (!f.clip || f.clip->samplesPerChannel() == 0) continue;
            // Samples still being made on a worker (the music, at the start) are not waited
            // for: the voice starts once they are there, at the place the model has reached.
            if (!voices_.count(f.id) && f.clip->samplesInTheMaking()) continue;
            const bool reversed = f.pitch < 0;
            // A pitch this near zero is below what is passed to OpenAL, so the voice is held
            // paused instead.
            const bool still = std::fabs(f.pitch) < kMinPitch;
            auto [it, fresh] = voices_.try_emplace(f.id);
            Voice& v = it->second;
            // Set before the early exits below, so a voice that fails to get a buffer or source
            // stays in the map and is passed over instead of retried each frame.
            v.seen = true;
            // A change of direction needs the other buffer, so the voice gives up its source and
            // is set up afresh.
            if (!fresh && v.source && v.reversed != reversed) {
                Release(v);
                fresh = true;
            }
            if (fresh) {
                ALuint buffer = BufferFor(f.clip, reversed);
                if (!buffer) continue;
                v.source = AcquireSource();
                if (!v.source) continue;
                v.clip = f.clip.get();
                v.reversed = reversed;
                alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
            }
            if (!v.source) continue;
            ALuint s = v.source;
            alSourcei(s, AL_LOOPING, f.loop ? AL_TRUE : AL_FALSE);
            // Only the size of the pitch goes to OpenAL; the buffer carries the direction.
            alSourcef(s, AL_PITCH, std::clamp(std::fabs(f.pitch), kMinPitch, kMaxPitch));
            Place(s, f, frame);

            ALint state = AL_INITIAL;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            const double want = BufferPosition(f, reversed);
            const double length = f.clip->length();
            // A voice first seen paused stays unstarted; on resuming, the branch below seeks it to
            // the model's position before playing.
            if (f.paused || still) {
                if (state == AL_PLAYING) alSourcePause(s);
                continue;
            }
            // A voice that has stopped while the model is in the clip's last 0.08 s is left
            // finished: in a 2 s clip, one wanted at 1.95 s would otherwise play its tail twice.
            if (state != AL_PLAYING) {
                // Started, resumed, or ran out early on a clock running behind the model's.
                if (state == AL_STOPPED && (f.loop || want >= length - kDriftLimit)) continue;
                alSourcef(s, AL_SEC_OFFSET, static_cast<float>(want));
                alSourcePlay(s);
                continue;
            }
            float at = 0;
            alGetSourcef(s, AL_SEC_OFFSET, &at);
            double drift = std::fabs(at - want);
            // Around the loop's seam the short way counts: in a 10 s clip, 9.98 s against 0.02 s
            // is 0.04 s of drift, not 9.96.
            if (f.loop && length > 0) drift = std::min(drift, length - drift);
            if (drift > kDriftLimit && want < length - kDriftLimit)
                alSourcef(s, AL_SEC_OFFSET, static_cast<float>(want));
        }
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            Release(it->second);
            it = voices_.erase(it);
        }
        // Collecting compares the buffers with the voices, so it runs once in 120 applied frames,
        // not in each.
        if (++framesSinceCollect_ >= 120) {
            framesSinceCollect_ = 0;
            CollectBuffers();
        }
    }

    void CheckConnected() {
        if (!canCheckConnection_) return;
        // Preset to true, so a query that writes nothing doesn't count as a lost device.
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        if (connected) return;
        Log::Warning("Sound device lost; the game goes on without sound");
        // Final for this output: from now on Submit returns at once.
        lost_ = true;
        for (auto& [id, v] : voices_) Release(v);
        voices_.clear();
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    int rate_;
    MixSink sink_;
    LPALCRENDERSAMPLESSOFT render_;
    bool canCheckConnection_ = false;
    bool lost_ = false;

    std::unordered_map<const AudioClip*, Buffers> buffers_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::vector<ALuint> pool_;
    int framesSinceCollect_ = 0;

    bool started_ = false;
    double startTime_ = 0;
    int64_t rendered_ = 0;
    std::vector<short> mix_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSoundDevice(const std::string& name, std::string* error) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        if (error)
            *error = name.empty() ? "no sound device could be opened"
                                  : "sound device \"" + name + "\" could not be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        if (error) *error = "the sound device refused a context (" + AlcErrorText(device) + ")";
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALOutput>(device, context, false, 0, nullptr, nullptr);
}

std::unique_ptr<AudioOutput> OpenLoopback(int sampleRate, MixSink sink, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<AudioOutput> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // The functions are looked up at run time, and nothing is opened until all are found, so these
    // early exits have nothing to close.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return fail("this OpenAL has no loopback device (ALC_SOFT_loopback)");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return fail("the OpenAL loopback functions are missing");
    ALCdevice* device = open(nullptr);
    if (!device) return fail("the OpenAL loopback device could not be opened");
    // RenderUntil sizes its buffer for 16-bit stereo at this rate, so a device that can't mix it
    // is turned down.
    if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        return fail("the loopback device cannot mix 16-bit stereo at " +
                    std::to_string(sampleRate) + " Hz");
    }
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        std::string why = "the loopback device refused a context (" + AlcErrorText(device) + ")";
        alcCloseDevice(device);
        return fail(why);
    }
    return std::make_unique<OpenALOutput>(device, context, true, sampleRate, std::move(sink),
                                          render);
}

}  // namespace ws
