// The cost of particle systems per frame, with and without a world to collide with, and of
// the audio model settling many playing sources.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/register.h"
#include "engine/effects/effects_system.h"
#include "platform/transform.h"

namespace {

// Each run builds a fresh engine, fills it with as many emitters or audio sources as its first
// argument asks, and times whole engine steps of a sixtieth of a second. Setup stays outside the
// timed loop, so it is not counted. The colliding case uses a plane at y = 0 as its world, so no
// physics module is needed.
constexpr float kDt = 1.0f / 60.0f;

// Emitters at steady state: rate 100, lifetime 2 s, about 200 live particles each.
void BM_ParticleSystems(benchmark::State& state) {
    ws::Engine engine;
    ws::RegisterCoreTypes();
    ws::RegisterEffectsTypes();
    ws::EffectsSystem* fx = ws::InstallEffects(engine);
    const bool collide = state.range(1) != 0;
    if (collide)
        fx->SetCollisionQuery(
            [](ws::Vector3 a, ws::Vector3 b, ws::LayerMask, ws::ParticleSystem::Hit& hit) {
                // Only a downward crossing of y = 0 counts, which also keeps the divisor below
                // positive. From a.y = 0.3 to b.y = -0.1 the hit lies 0.3 / 0.4 = 0.75 of the way
                // along.
                if (a.y < 0 || b.y >= 0) return false;
                hit.point = a + (b - a) * (a.y / (a.y - b.y));
                hit.normal = {0, 1, 0};
                return true;
            });
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = engine.CreateObject("Smoke");
        go->transform()->SetPosition({static_cast<float>(i), 1, 0});
        auto* p = go->AddComponent<ws::ParticleSystem>();
        p->emissionRate = 100;
        p->startLifetime = 2;
        p->gravityModifier = 1;
        p->collision = collide;
        p->bounce = 0.3f;
        p->lifetimeLoss = 0;
    }
    // 150 steps are 2.5 s, past the 2 s lifetime, so births and expiries balance before timing
    // starts.
    for (int i = 0; i < 150; ++i) engine.Step(kDt);
    for (auto _ : state) engine.Step(kDt);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 200);
}
BENCHMARK(BM_ParticleSystems)->Args({10, 0})->Args({100, 0})->Args({100, 1});

void BM_AudioSources(benchmark::State& state) {
    ws::Engine engine;
    ws::RegisterCoreTypes();
    ws::RegisterAudioTypes();
    ws::InstallAudio(engine);
    auto clip = ws::AudioClip::Create("loop", std::vector<float>(44100, 0.1f), 1, 44100);
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = engine.CreateObject("Speaker")->AddComponent<ws::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->Play();
        // The one-shot sounds over the loop on the same source and lasts one second (44100 samples
        // at 44100 Hz).
        s->PlayOneShot(clip);
    }
    for (auto _ : state) engine.Step(kDt);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioSources)->Arg(100)->Arg(1000);

}  // namespace
