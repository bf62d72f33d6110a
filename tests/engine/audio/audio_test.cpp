// Sources keep their own time on the real clock: playing, looping, pausing, one-shots, and
// what the output is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/register.h"
#include "platform/gameobject.h"
#include "platform/time.h"

namespace wstest {
namespace {

// Keeps every frame it was handed.
class RecordingOutput final : public ws::AudioOutput {
public:
    explicit RecordingOutput(std::vector<ws::AudioFrame>* frames) : frames_(frames) {}
    void Submit(const ws::AudioFrame& f) override { frames_->push_back(f); }

private:
    std::vector<ws::AudioFrame>* frames_;
};

class AudioTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        ws::RegisterCoreTypes();
        ws::RegisterAudioTypes();
        // Real time is ours to move: frames and real time are kept apart on purpose.
        engine.SetRealClock([this] { return now; });
        audio = &ws::InstallAudio(engine, std::make_unique<RecordingOutput>(&frames));
    }
    // A frame after `real` seconds of real time.
    void Frame(double real = kDt) {
        now += real;
        engine.Step(kDt);
    }
    static std::shared_ptr<ws::AudioClip> Tone(float seconds, int channels = 1, int rate = 8000) {
        size_t n =
            static_cast<size_t>(seconds * static_cast<float>(rate)) * static_cast<size_t>(channels);
        return ws::AudioClip::Create("tone", std::vector<float>(n, 0.25f), channels, rate);
    }
    ws::AudioSource* Source(std::shared_ptr<ws::AudioClip> clip = nullptr) {
        auto* s = engine.CreateObject("Speaker")->AddComponent<ws::AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Real seconds until the source falls silent, checked every `step`.
    double SecondsUntilSilent(ws::AudioSource* s, double step = 0.01, double limit = 60) {
        double start = now;
        while (s->isPlaying() && now - start < limit) Frame(step);
        return now - start;
    }

    ws::Engine engine;
    double now = 100;
    std::vector<ws::AudioFrame> frames;
    ws::AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, ClipLengthFollowsSamplesChannelsAndRate) {
    EXPECT_FLOAT_EQ(Tone(1.5f)->length(), 1.5f);
    EXPECT_FLOAT_EQ(Tone(0.5f, 2, 22050)->length(), 0.5f);
    EXPECT_EQ(Tone(0.5f, 2, 22050)->samplesPerChannel(), 11025);
}

// A clip made on demand plays for its length without its samples; they are made once, by
// whichever thread asks first, and fitted to the length the clip was given.
TEST_F(AudioTest, OnDemandClipKnowsItsLengthAndMakesItsSamplesOnceFittedToIt) {
    struct Case {
        size_t made;  // samples the maker returns for a 2-channel clip of 100 frames
    };
    for (Case c : {Case{150}, Case{200}, Case{260}}) {
        SCOPED_TRACE(c.made);
        std::atomic<int> calls{0};
        auto clip = ws::AudioClip::CreateOnDemand("lazy", 100, 2, 1000, [&] {
            ++calls;
            return std::vector<float>(c.made, 0.5f);
        });
        EXPECT_FLOAT_EQ(clip->length(), 0.1f);
        ws::AudioSource* s = Source(clip);
        s->Play();
        EXPECT_NEAR(SecondsUntilSilent(s), 0.1, 0.011);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(clip->samplesReady());

        std::vector<std::thread> askers;
        for (int i = 0; i < 4; ++i) askers.emplace_back([&] { clip->samples(); });
        for (auto& t : askers) t.join();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(clip->samplesReady());
        const auto& got = clip->samples();
        ASSERT_EQ(got.size(), 200u);
        const size_t sounding = std::min<size_t>(c.made, 200);
        EXPECT_EQ(std::count(got.begin(), got.end(), 0.5f), static_cast<long>(sounding));
    }
}

// A maker may give up half-way (a worker stopped at exit): its caller gets the exception,
// and the clip is left unmade for the next caller, who makes it whole.
TEST_F(AudioTest, OnDemandClipWhoseMakerGivesUpIsMadeByTheNextCaller) {
    struct GaveUp {};
    int calls = 0;
    auto clip = ws::AudioClip::CreateOnDemand("stopped", 100, 1, 1000, [&] {
        if (++calls == 1) throw GaveUp{};
        return std::vector<float>(100, 0.25f);
    });
    EXPECT_THROW(clip->samples(), GaveUp);
    EXPECT_FALSE(clip->samplesReady());
    EXPECT_FALSE(clip->samplesInTheMaking());
    EXPECT_EQ(clip->samples(), std::vector<float>(100, 0.25f));
    EXPECT_TRUE(clip->samplesReady());
    clip->samples();
    EXPECT_EQ(calls, 2);
}

TEST_F(AudioTest, PlayingEndsAfterLengthOverPitchWhateverTheTimeScale) {
    struct Case {
        float length, pitch, timeScale;
    };
    const Case cases[] = {{1.0f, 1.0f, 1.0f},
                          {1.0f, 0.9f, 1.0f},
                          {2.0f, 2.0f, 1.0f},
                          {0.5f, 1.0f, 0.00001f},
                          {1.0f, -1.0f, 1.0f}};
    for (const Case& c : cases) {
        ws::Time::SetTimeScale(c.timeScale);
        auto* s = Source(Tone(c.length));
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        double took = SecondsUntilSilent(s);
        EXPECT_NEAR(took, c.length / std::fabs(c.pitch), 0.011)
            << c.length << " s at pitch " << c.pitch;
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
    }
}

TEST_F(AudioTest, LoopingSourceKeepsPlayingAndItsTimeWraps) {
    auto* s = Source(Tone(1.0f));
    s->loop = true;
    s->Play();
    Frame(2.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    for (int i = 0; i < 600; ++i) Frame(0.1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PausedTimeDoesNotCountAndPlayRestarts) {
    auto* s = Source(Tone(1.0f));
    s->Play();
    Frame(0.4);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frame(5.0);
    EXPECT_NEAR(s->time(), 0.4f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(SecondsUntilSilent(s), 0.6, 0.011);

    s->Play();
    Frame(0.7);
    s->Play();  // from the start again
    EXPECT_NEAR(s->time(), 0.0f, 1e-4f);
    EXPECT_NEAR(SecondsUntilSilent(s), 1.0, 0.011);
}

TEST_F(AudioTest, OneShotsSoundOverTheClipAndStopSilencesAll) {
    auto* s = Source(nullptr);
    s->PlayOneShot(Tone(0.5f), 0.5f);
    EXPECT_TRUE(s->isPlaying());  // "silent" tests see one-shots too
    EXPECT_NEAR(SecondsUntilSilent(s), 0.5, 0.011);

    s->clip = Tone(2.0f);
    s->Play();
    s->PlayOneShot(Tone(0.3f));
    s->PlayOneShot(Tone(0.3f));
    Frame(0.1);
    EXPECT_EQ(s->voices().size(), 3u);
    Frame(0.3);
    EXPECT_EQ(s->voices().size(), 1u);  // the ended one-shots are let go
    s->PlayOneShot(Tone(0.3f));
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->voices().empty());
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OutputHearsVoicesWithTheirGainUntilTheyStopOrTheSourceDies) {
    ws::AudioListener::set_volume(0.5f);
    auto* s = Source(Tone(3.0f));
    s->volume = 0.8f;
    s->loop = true;
    s->transform()->SetPosition({1, 2, 3});
    s->Play();
    s->PlayOneShot(Tone(1.0f), 0.5f);
    Frame(0.25);
    ASSERT_FALSE(frames.empty());
    const ws::AudioFrame& f = frames.back();
    ASSERT_EQ(f.voices.size(), 2u);
    EXPECT_FLOAT_EQ(f.listenerVolume, 0.5f);
    EXPECT_FLOAT_EQ(f.voices[0].gain, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(f.voices[1].gain, 0.8f * 0.5f * 0.5f);
    EXPECT_TRUE(f.voices[0].loop);
    EXPECT_FALSE(f.voices[1].loop);
    EXPECT_NEAR(f.voices[0].position, 0.25, 1e-6);
    EXPECT_EQ(f.voices[0].worldPosition, (ws::Vector3{1, 2, 3}));
    uint64_t id = f.voices[0].id;

    s->mute = true;
    Frame();
    EXPECT_FLOAT_EQ(frames.back().voices[0].gain, 0.0f);
    EXPECT_EQ(frames.back().voices[0].id, id);  // the same voice goes on
    s->Play();
    Frame();
    EXPECT_NE(frames.back().voices.back().id, id);  // a restart is a new voice

    ws::Destroy(s->gameObject());
    Frame();
    EXPECT_TRUE(frames.back().voices.empty());
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndBelongsToItsEngine) {
    ws::AudioListener::set_volume(3.0f);
    EXPECT_FLOAT_EQ(ws::AudioListener::volume(), 1.0f);
    ws::AudioListener::set_volume(-1.0f);
    EXPECT_FLOAT_EQ(ws::AudioListener::volume(), 0.0f);
    {
        ws::Engine other;
        EXPECT_FLOAT_EQ(ws::AudioListener::volume(), 1.0f);
    }
    EXPECT_FLOAT_EQ(ws::AudioListener::volume(), 0.0f);
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDeactivationSilences) {
    auto* go = engine.CreateObject("Music");
    go->SetActive(false);
    auto* s = go->AddComponent<ws::AudioSource>();
    s->clip = Tone(10.0f);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());

    // A copy of a playing source starts silent.
    go->SetActive(true);
    s->playOnAwake = false;
    auto* copy = ws::Instantiate(go)->GetComponent<ws::AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->clip, s->clip);
}

}  // namespace
}  // namespace wstest
