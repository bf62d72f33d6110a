// The interface's costs per frame: a level-selection screen of N level buttons (each with a
// label and three star icons) on pages in a scroll view. Hit tests run at each press and
// release; the drawing walk and the buttons' tint updates run every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_walk.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace {

struct Screen {
    ws::Engine engine;
    ws::InputSystem* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    ws::ScriptedInput* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
    ws::EventSystem* events = engine.Add(std::make_unique<ws::EventSystem>(engine));
    ws::Canvas* canvas = nullptr;
    ws::RectTransform* deepest = nullptr;

    ws::RectTransform* Box(const std::string& name, ws::Transform* parent, ws::Rect r) {
        auto* rt = engine.CreateObject(name, parent)->AddComponent<ws::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = r.min();
        rt->sizeDelta = r.size();
        return rt;
    }

    explicit Screen(int buttons) {
        ws::RegisterUiTypes();
        ws::GameObject* root = engine.CreateObject("Canvas");
        root->AddComponent<ws::RectTransform>();
        canvas = root->AddComponent<ws::Canvas>();
        ws::RectTransform* view = Box("View", root->transform(), {160, 140, 1600, 800});
        view->gameObject()->AddComponent<ws::Image>();
        view->gameObject()->AddComponent<ws::RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<ws::ScrollRect>();
        ws::RectTransform* content = Box("Content", view->transform(), {0, 0, 1600, 800});
        scroll->content = content;
        const int perPage = 20;
        for (int i = 0; i < buttons; ++i) {
            int page = i / perPage, slot = i % perPage;
            ws::Rect r{page * 1600.0f + (slot % 5) * 300.0f + 50, (slot / 5) * 190.0f + 20, 240,
                       160};
            ws::RectTransform* b = Box("Level" + std::to_string(i + 1), content->transform(), r);
            b->gameObject()->AddComponent<ws::Image>();
            b->gameObject()->AddComponent<ws::Button>();
            ws::RectTransform* label = Box("Label", b->transform(), {0, 40, 240, 120});
            label->gameObject()->AddComponent<ws::Text>()->text = std::to_string(i + 1);
            for (int s = 0; s < 3; ++s) {
                ws::RectTransform* star = Box("Star", b->transform(), {s * 80.0f, 0, 80, 40});
                star->gameObject()->AddComponent<ws::Image>()->raycastTarget = false;
                deepest = star;
            }
        }
        engine.Step(1.0f / 60.0f);
    }
};

void BM_HitTest(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ws::ui::RaycastTarget({400, 300}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest)->Arg(20)->Arg(100);

// A whole frame in which a button is pressed or released (one hit test each).
void BM_FrameWithATap(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    bool down = false;
    for (auto _ : state) {
        if (down)
            s.script->PointerUp({400, 300});
        else
            s.script->PointerDown({400, 300});
        down = !down;
        s.engine.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameWithATap)->Arg(20)->Arg(100);

// A frame with no pointer activity: only the buttons' tint updates run.
void BM_IdleFrame(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_IdleFrame)->Arg(20)->Arg(100);

// What the renderer will do each frame: visit every graphic and place its corners.
void BM_DrawWalk(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        float sum = 0;
        ws::ui::VisitGraphics(*s.canvas, [&](const ws::ui::GraphicVisit& v) {
            const ws::Rect& r = v.placement->rect;
            sum += v.placement->toScreen.Apply(r.max()).x;
        });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DrawWalk)->Arg(20)->Arg(100);

void BM_ScreenToLocalAtDepth5(benchmark::State& state) {
    Screen s(1);
    ws::Vector2 local;
    for (auto _ : state) benchmark::DoNotOptimize(s.deepest->ScreenToLocal({420, 180}, local));
}
BENCHMARK(BM_ScreenToLocalAtDepth5);

// Named input reads, as the game makes them every frame.
void BM_InputReads(benchmark::State& state) {
    ws::Engine engine;
    auto* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    auto* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
    script->HoldButton("Fire1");
    script->SetAxis("Horizontal", 0.5f);
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ws::Input::GetButton("Fire1"));
        benchmark::DoNotOptimize(ws::Input::GetButtonDown("Reload"));
        benchmark::DoNotOptimize(ws::Input::GetAxis("Horizontal"));
        benchmark::DoNotOptimize(ws::Input::GetAxis("Mouse X"));
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_InputReads);

}  // namespace
