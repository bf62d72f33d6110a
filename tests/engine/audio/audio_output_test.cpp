// The OpenAL output, heard through the loopback device: what plays is in the mix, the
// listener volume and the source's place shape it, and a missing device costs nothing but a
// log line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <future>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/openal_output.h"
#include "engine/core/register.h"
#include "platform/gameobject.h"
#include "platform/transform.h"

namespace wstest {
namespace {

// Plays generated sine tones through the engine and measures what comes out. Mixer joins an
// engine, a listener and a loopback output whose samples are appended to mix; Run moves the real
// clock and steps the engine, and Rms then reads the loudness of a stretch of the mix. Times given
// to Rms count from the Mixer's first frame, so each test lays its windows along the sum of its
// Run calls, a little inside the expected edges. The last tests use a bare engine instead, for the
// missing device and for recording to a WAV file.
constexpr int kRate = 44100;
// One step covers 735 stereo frames of the mix at 44100 Hz.
constexpr float kDt = 1.0f / 60.0f;

std::shared_ptr<ws::AudioClip> Sine(float seconds, float freq = 440.0f) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f *
               std::sin(2.0f * std::numbers::pi_v<float> * freq * static_cast<float>(i) / kRate);
    return ws::AudioClip::Create("sine", std::move(s), 1, kRate);
}

struct Levels {
    double left = 0, right = 0;
    // The root of the mean power of the two channels: 0.3 and 0.4 give about 0.354.
    double both() const { return std::sqrt((left * left + right * right) / 2); }
};

// An engine whose sound goes into `mix` through the loopback device.
class Mixer {
public:
    Mixer() {
        ws::RegisterCoreTypes();
        ws::RegisterAudioTypes();
        // The engine reads now through this lambda, so real time stands still until Run moves it.
        engine.SetRealClock([this] { return now; });
        std::string error;
        // n counts stereo frames, so n * 2 shorts are copied, left and right in turn. The lambda
        // holds this, so a Mixer must stay where it was built.
        auto out = ws::OpenLoopback(
            kRate, [this](const short* s, size_t n) { mix.insert(mix.end(), s, s + n * 2); },
            &error);
        EXPECT_TRUE(out) << error;
        ws::InstallAudio(engine, std::move(out));
        // The camera keeps its starting place and rotation, which the placed-source cases count
        // on: +x is to the right and +z ahead.
        listener = engine.CreateObject("Camera")->AddComponent<ws::AudioListener>();
    }
    // Runs whole frames until the time is covered, 6 of them for 0.1 s. The clock moves before the
    // step, so the step sees the time that has passed.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            now += kDt;
            engine.Step(kDt);
        }
    }
    ws::AudioSource* Source(std::shared_ptr<ws::AudioClip> clip, ws::Vector3 at = {}) {
        auto* go = engine.CreateObject("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<ws::AudioSource>();
        // Keeps the source silent until the test calls Play, after it has set the blend or the
        // distances.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    // RMS per channel over [from, to) seconds of the mix.
    Levels Rms(double from, double to) const {
        // Turns seconds into frame numbers: 0.5 s is frame 22050, held in shorts 44100 and 44101.
        // The end is cut to the mix, and an empty window returns zeros instead of dividing by
        // zero. A window past the end thus reads as silence.
        auto a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
        b = std::min(b, mix.size() / 2);
        Levels l;
        if (b <= a) return l;
        for (size_t i = a; i < b; ++i) {
            l.left += std::pow(mix[i * 2] / 32768.0, 2);
            l.right += std::pow(mix[i * 2 + 1] / 32768.0, 2);
        }
        l.left = std::sqrt(l.left / static_cast<double>(b - a));
        l.right = std::sqrt(l.right / static_cast<double>(b - a));
        return l;
    }

    double now = 10;
    ws::Engine engine;
    ws::AudioListener* listener = nullptr;
    std::vector<short> mix;
};

TEST(OpenALOutput, LoopbackMixHoldsAPlayedClipForItsLengthOnly) {
    Mixer m;
    m.Run(0.1);
    m.Source(Sine(0.5f))->Play();
    m.Run(1.2);
    // The mix runs on the engine's clock: one stereo frame per sample of real time.
    EXPECT_NEAR(static_cast<double>(m.mix.size()) / 2, 1.3 * kRate, kRate * 0.04);
    // The clip sounds from 0.1 to 0.6 s. The three windows lie before, within and after that,
    // clear of both edges.
    EXPECT_LT(m.Rms(0.0, 0.09).both(), 1e-4);
    EXPECT_GT(m.Rms(0.15, 0.55).both(), 0.1);
    EXPECT_LT(m.Rms(0.7, 1.25).both(), 1e-4);
}

TEST(OpenALOutput, ListenerVolumeScalesTheMix) {
    auto level = [](float volume) {
        Mixer m;
        // The volume belongs to the engine, so it is set once the Mixer has made its own; a new
        // engine starts again at full volume.
        ws::AudioListener::set_volume(volume);
        m.Source(Sine(1.0f))->Play();
        m.Run(0.8);
        return m.Rms(0.2, 0.7).both();
    };
    const double full = level(1.0f);
    // Stops here if the full level is not plainly audible, since the ratios below divide by it.
    ASSERT_GT(full, 0.1);
    for (float v : {0.5f, 0.25f, 0.0f})
        EXPECT_NEAR(level(v) / full, v, 0.03) << "listener volume " << v;
}

TEST(OpenALOutput, PlacedSourcesPanAndFadeWithDistanceFlatOnesDoNot) {
    // The limits apply to the right channel's level divided by the left's: 1 is centred, above 1
    // leans right.
    struct Case {
        ws::Vector3 at;
        float blend;
        double rightOverLeftMin, rightOverLeftMax;
    };
    const Case cases[] = {
        {{5, 0, 0}, 1.0f, 2.0, 1e9},    // to the listener's right
        {{-5, 0, 0}, 1.0f, 0.0, 0.5},   // to the left
        {{0, 0, 5}, 1.0f, 0.9, 1.1},    // straight ahead
        {{5, 0, 0}, 0.0f, 0.95, 1.05},  // a flat sound ignores its place
    };
    for (const Case& c : cases) {
        Mixer m;
        auto* s = m.Source(Sine(1.0f), c.at);
        s->spatialBlend = c.blend;
        s->Play();
        m.Run(0.6);
        Levels l = m.Rms(0.2, 0.5);
        // Needed before the ratio: silence would give 0 / 1e-9 = 0 and pass as a sound on the
        // left.
        ASSERT_GT(l.both(), 1e-3);
        // The floor avoids dividing by zero when the left channel is silent. No level exceeds 1,
        // so the ratio stays within the 1e9 limit of the first case.
        double ratio = l.right / std::max(l.left, 1e-9);
        EXPECT_GE(ratio, c.rightOverLeftMin) << c.at.x << "," << c.at.z << " blend " << c.blend;
        EXPECT_LE(ratio, c.rightOverLeftMax) << c.at.x << "," << c.at.z << " blend " << c.blend;
    }

    // The listener turned to face the source hears it ahead.
    Mixer turned;
    // A quarter turn about y swings the listener's forward from +z to +x, where the source is.
    turned.listener->transform()->SetRotation(ws::Quaternion::Euler(0, 90, 0));
    auto* s = turned.Source(Sine(1.0f), {5, 0, 0});
    s->spatialBlend = 1;
    s->Play();
    turned.Run(0.6);
    Levels l = turned.Rms(0.2, 0.5);
    EXPECT_NEAR(l.right / l.left, 1.0, 0.1);

    // Twice as far beyond the near distance: half as loud.
    auto at = [](float distance) {
        Mixer m;
        auto* src = m.Source(Sine(1.0f), {0, 0, distance});
        src->spatialBlend = 1;
        src->minDistance = 1;
        src->Play();
        m.Run(0.6);
        return m.Rms(0.2, 0.5).both();
    };
    // With a near distance of 1 the gain is 1/8 against 1/4.
    EXPECT_NEAR(at(8) / at(4), 0.5, 0.03);
    // Inside the near distance the sound grows no louder, so 0.5 and 1 match.
    EXPECT_NEAR(at(0.5f) / at(1), 1.0, 0.03);
}

TEST(OpenALOutput, PausedVoicesFallSilentAndResumeWhereTheyWere) {
    Mixer m;
    auto* s = m.Source(Sine(0.6f));
    s->Play();
    m.Run(0.3);
    s->Pause();
    m.Run(0.5);
    s->UnPause();
    m.Run(0.5);
    // The clip sounds from 0 to 0.3 s, is held until 0.8 and ends at 1.1. Had its time run on
    // during the pause, the third window would be silent; had it started over, the last would not.
    EXPECT_GT(m.Rms(0.05, 0.28).both(), 0.1);
    EXPECT_LT(m.Rms(0.35, 0.78).both(), 1e-4);
    EXPECT_GT(m.Rms(0.85, 1.08).both(), 0.1);  // the remaining 0.3 s
    EXPECT_LT(m.Rms(1.16, 1.28).both(), 1e-4);
}

TEST(OpenALOutput, AClipStillBeingMadeElsewhereJoinsInPlaceWithoutHoldingUpTheFrame) {
    Mixer m;
    // A long clip whose samples a worker is making (as the music is at the start) and
    // finishes only when the test lets it.
    std::promise<void> finish;
    // Shared, because the maker lambda keeps a copy and a plain future cannot be copied.
    std::shared_future<void> finished = finish.get_future().share();
    auto clip = ws::AudioClip::CreateOnDemand("slow", kRate, 1, kRate, [finished] {
        finished.wait();
        return Sine(1.0f)->samples();
    });
    // Asking for the samples makes this thread their maker, and it then blocks inside the lambda.
    std::thread worker([clip] { clip->samples(); });
    while (!clip->samplesInTheMaking()) std::this_thread::yield();
    m.Source(clip)->Play();
    m.Run(0.3);  // would wait for the worker, for ever, if the device asked for the samples
    EXPECT_FALSE(clip->samplesReady());
    // Has to come before the join, as the worker cannot end until it is released.
    finish.set_value();
    worker.join();
    // The clip's time has run since Play, so it is heard from about 0.3 s and ends at 1.0.
    // Starting at its beginning on arrival, it would last until 1.3 and fail the last check.
    m.Run(1.0);
    EXPECT_LT(m.Rms(0.0, 0.28).both(), 1e-4) << "not heard before it is made";
    EXPECT_GT(m.Rms(0.4, 0.75).both(), 0.1) << "then heard where the clip has got to";
    EXPECT_LT(m.Rms(1.06, 1.25).both(), 1e-4) << "and over at its end, not a moment later";
}

TEST(OpenALOutput, NoDeviceMeansOneLogLineAndTheNullOutput) {
    ws::RegisterCoreTypes();
    ws::RegisterAudioTypes();
    ws::Engine engine;
    size_t before = engine.log().tail().size();
    ws::AudioSystem& audio = ws::InstallSoundDevice(engine, "no such sound device");
    EXPECT_NE(dynamic_cast<ws::NullAudioOutput*>(&audio.output()), nullptr);
    ASSERT_EQ(engine.log().tail().size(), before + 1);
    EXPECT_NE(engine.log().tail().back().find("no such sound device"), std::string::npos);

    // The model keeps the time as it would with sound.
    auto* s = engine.CreateObject("Speaker")->AddComponent<ws::AudioSource>();
    s->clip = Sine(0.25f);
    s->Play();
    // The clip lasts 15 steps of 1/60 s, so it is still playing after 10 and over after 20.
    for (int i = 0; i < 10; ++i) engine.Step(kDt);
    EXPECT_TRUE(s->isPlaying());
    for (int i = 0; i < 10; ++i) engine.Step(kDt);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(engine.log().tail().size(), before + 1);
}

// Reads four bytes, lowest first, from the highest down: 44 AC 00 00 in hex gives 44100. The cast
// to unsigned char keeps bytes of 0x80 and above from turning negative. The caller makes sure that
// all four bytes exist.
uint32_t Le32(const std::vector<char>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

TEST(OpenALOutput, RecordingLeavesAWavOfTheRunsSound) {
    ws::RegisterCoreTypes();
    ws::RegisterAudioTypes();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ws_record_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "run.wav").string();
    {
        // The inner block ends the engine before the file is read back.
        ws::Engine engine;  // headless: the simulated clock drives the mix
        std::string error;
        ASSERT_TRUE(ws::StartRecording(engine, wav, &error)) << error;
        auto* s = engine.CreateObject("Speaker")->AddComponent<ws::AudioSource>();
        s->clip = Sine(0.5f);
        s->Play();
        for (int i = 0; i < 60; ++i) engine.Step(kDt);

        // A file that cannot be made leaves the recording running.
        EXPECT_FALSE(ws::StartRecording(engine, (dir / "no/such/dir.wav").string(), &error));
        EXPECT_NE(error.find("no/such/dir.wav"), std::string::npos);
        // A second further second of frames. If the failed call had stopped the recording, the
        // file would hold about 1 s and miss the 2 s checked below.
        for (int i = 0; i < 60; ++i) engine.Step(kDt);
    }
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header comes first, and the fixed offsets read below lie inside it.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::string(b.data(), 4), "RIFF");
    EXPECT_EQ(std::string(b.data() + 8, 4), "WAVE");
    EXPECT_EQ(Le32(b, 24), 44100u);
    // The sound data's size is all that follows the header, while the size at offset 4 leaves out
    // only the first 8 bytes.
    EXPECT_EQ(Le32(b, 40), b.size() - 44);
    EXPECT_EQ(Le32(b, 4), b.size() - 8);
    // A frame is two 16-bit samples, 4 bytes.
    const size_t frames = (b.size() - 44) / 4;
    EXPECT_NEAR(static_cast<double>(frames), 2.0 * kRate, kRate * 0.04);
    double sum = 0;
    for (size_t i = 0; i < kRate / 2 && i < frames; ++i) {
        // Joins the left sample's two bytes, low one first; the last cast restores the sign, so FF
        // FF becomes -1.
        auto v = static_cast<int16_t>(
            static_cast<uint16_t>(static_cast<unsigned char>(b[44 + i * 4]) |
                                  (static_cast<unsigned char>(b[45 + i * 4]) << 8)));
        sum += std::pow(v / 32768.0, 2);
    }
    EXPECT_GT(std::sqrt(sum / (kRate / 2)), 0.1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wstest
