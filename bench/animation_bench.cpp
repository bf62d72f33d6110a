// The cost of animation per frame: clip players posing child bones by path, and panel
// animators (the shipped set-up) resting or cross-fading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animation_files.h"
#include "engine/core/register.h"
#include "platform/assets.h"
#include "platform/transform.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A weapon-like rig: root/Arm/Hand/Finger, with a rotation and a position track per bone.
std::shared_ptr<ws::AnimationClip> RigClip() {
    auto c = std::make_shared<ws::AnimationClip>();
    c->name = "sway";
    c->length = 1;
    c->wrapMode = ws::WrapMode::Loop;
    for (const char* path : {"Arm", "Arm/Hand", "Arm/Hand/Finger"}) {
        c->AddTrack(path, ws::AnimatedProperty::LocalRotation)
            .Key(0, ws::Vector3{0, 0, 0})
            .Key(0.5f, ws::Vector3{10, 20, 0})
            .Key(1, ws::Vector3{0, 0, 0});
        c->AddTrack(path, ws::AnimatedProperty::LocalPosition)
            .Key(0, ws::Vector3{0, 0, 0})
            .Key(1, ws::Vector3{0, 0.1f, 0});
    }
    return c;
}

void BM_ClipPlayers(benchmark::State& state) {
    ws::Engine engine;
    ws::RegisterCoreTypes();
    ws::RegisterAnimationTypes();
    ws::InstallAnimation(engine, WS_CONTENT_DIR);
    auto clip = RigClip();
    for (int i = 0; i < state.range(0); ++i) {
        auto* root = engine.CreateObject("Gun");
        auto* arm = engine.CreateObject("Arm", root->transform());
        auto* hand = engine.CreateObject("Hand", arm->transform());
        engine.CreateObject("Finger", hand->transform());
        root->AddComponent<ws::Animation>()->Play(clip);
    }
    for (auto _ : state) engine.Step(kDt);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipPlayers)->Arg(100)->Arg(1000);

// Birds' wing beats: players that pose only drawn frames, in a headless run's undrawn frames
// (arg 1 = 0) and in drawn ones (1). Every 600 frames one bird in ten is shot: its player is
// stopped and plays its fall, as the game does; the birds shot the time before fly again.
void BM_WingBeats(benchmark::State& state) {
    ws::Engine engine;
    ws::RegisterCoreTypes();
    ws::RegisterAnimationTypes();
    ws::AnimationSystem* system = ws::InstallAnimation(engine, WS_CONTENT_DIR);
    system->frameDrawn = state.range(1) != 0;
    auto flap = RigClip();
    auto fall = RigClip();
    fall->name = "fall";
    fall->wrapMode = ws::WrapMode::Once;
    std::vector<ws::Animation*> birds;
    for (int i = 0; i < state.range(0); ++i) {
        auto* root = engine.CreateObject("Bird");
        auto* arm = engine.CreateObject("Arm", root->transform());
        auto* hand = engine.CreateObject("Hand", arm->transform());
        engine.CreateObject("Finger", hand->transform());
        auto* player = root->AddComponent<ws::Animation>();
        player->onlyWhenDrawn = true;
        player->AddClip(fall);
        player->Play(flap);
        birds.push_back(player);
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 600 == 0) {
            size_t shot = static_cast<size_t>(frame / 600) % 10;
            for (size_t i = shot; i < birds.size(); i += 10) {
                birds[i]->Stop();
                birds[i]->Play("fall");
            }
            for (size_t i = (shot + 9) % 10; i < birds.size(); i += 10) birds[i]->Play("sway");
        }
        engine.Step(kDt);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WingBeats)->Args({300, 0})->Args({300, 1});

// Panels, flipped open and closed every half second so that most frames animate.
void BM_PanelAnimators(benchmark::State& state) {
    ws::Engine engine;
    ws::RegisterCoreTypes();
    ws::RegisterAnimationTypes();
    ws::InstallAnimation(engine, WS_CONTENT_DIR);
    ws::Engine* prev = ws::Engine::SwapCurrent(&engine);
    auto ctl = ws::Assets::Find<ws::AnimatorController>("panel");
    ws::Engine::SwapCurrent(prev);
    std::vector<ws::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = engine.CreateObject("Panel")->AddComponent<ws::Animator>();
        a->controller = ctl;
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (auto* a : animators) a->SetBool("isOpen", !a->GetBool("isOpen"));
        engine.Step(kDt);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PanelAnimators)->Arg(20)->Arg(1000);

}  // namespace
