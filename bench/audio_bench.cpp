// What the sound costs: making the game's clips at start-up, and mixing a frame of many
// voices on OpenAL Soft's loopback device (the work a sound card's mixer does, plus ours).
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/sounds/clip_names.h"
#include "game/sounds/game_clips.h"
#include "engine/audio/openal_output.h"
#include "engine/core/register.h"
#include "platform/gameobject.h"
#include "platform/transform.h"

namespace {

void BM_SynthesiseClip(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(ws::clips::Synthesise(name));
}
BENCHMARK_CAPTURE(BM_SynthesiseClip, shot_rifle, ws::clips::kShotRifle)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, explosion_1, ws::clips::kExplosion1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, music_meadow, ws::clips::kMusicMeadow)
    ->Unit(benchmark::kMillisecond);

void BM_SynthesiseAll(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& c : ws::clips::Catalogue())
            benchmark::DoNotOptimize(ws::clips::Synthesise(c.name));
}
BENCHMARK(BM_SynthesiseAll)->Unit(benchmark::kMillisecond);

// One 60 Hz frame with `voices` placed sources playing looped, mixed into memory.
void BM_MixFrame(benchmark::State& state) {
    ws::RegisterCoreTypes();
    ws::RegisterAudioTypes();
    ws::Engine engine;
    std::string error;
    ws::InstallAudio(engine, ws::OpenLoopback(
                                 44100, [](const short*, size_t) {}, &error));
    engine.CreateObject("Camera")->AddComponent<ws::AudioListener>();
    auto clip = ws::clips::Synthesise(ws::clips::kBirdFlap);
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = engine.CreateObject("Bird")->AddComponent<ws::AudioSource>();
        s->transform()->SetPosition({std::sin(i * 0.7f) * 10, 5, std::cos(i * 0.7f) * 10});
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1;
        s->Play();
    }
    for (auto _ : state) engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
