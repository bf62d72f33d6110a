// An engine with scripted input and the event system, and a canvas to build on. The screen
// is 1920x1080 unless a test resizes it, so canvas units are screen pixels by default.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace wstest {

class UiTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    UiTest() {
        ws::RegisterCoreTypes();
        ws::RegisterUiTypes();
        canvas = MakeCanvas("Canvas");
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    void SetScreen(int w, int h) {
        script->SetScreenSize(w, h);
        Frame();
    }

    ws::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        ws::GameObject* go = engine.CreateObject(name);
        go->AddComponent<ws::RectTransform>();
        go->AddComponent<ws::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A rectangle given by its lower-left corner and size in its parent's rectangle, measured
    // from the parent's lower-left corner.
    ws::RectTransform* Box(const std::string& name, ws::GameObject* parent, ws::Rect r) {
        ws::GameObject* go = engine.CreateObject(name, parent->transform());
        auto* rt = go->AddComponent<ws::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = r.min();
        rt->sizeDelta = r.size();
        return rt;
    }
    ws::Image* ImageBox(const std::string& name, ws::GameObject* parent, ws::Rect r) {
        return Box(name, parent, r)->gameObject()->AddComponent<ws::Image>();
    }
    ws::Button* ButtonBox(const std::string& name, ws::GameObject* parent, ws::Rect r) {
        ws::Image* img = ImageBox(name, parent, r);
        return img->gameObject()->AddComponent<ws::Button>();
    }

    // Presses and releases the mouse at a screen point over the next frames.
    void Click(ws::Vector2 p) {
        script->PointerDown(p);
        Frame();
        script->PointerUp(p);
        Frame();
    }
    void Tap(int finger, ws::Vector2 p) {
        script->TouchDown(finger, p);
        Frame();
        script->TouchUp(finger);
        Frame();
    }

    ws::Engine engine;
    ws::InputSystem* input = engine.Add(std::make_unique<ws::InputSystem>(engine));
    ws::ScriptedInput* script = input->AddSource(std::make_unique<ws::ScriptedInput>());
    ws::EventSystem* events = engine.Add(std::make_unique<ws::EventSystem>(engine));
    ws::GameObject* canvas = nullptr;
};

// Writes every pointer event it gets as "<object>.<event>" into a shared journal.
class PointerLog final : public ws::Component,
                         public ws::IPointerDownHandler,
                         public ws::IPointerUpHandler,
                         public ws::IPointerClickHandler,
                         public ws::IBeginDragHandler,
                         public ws::IDragHandler,
                         public ws::IEndDragHandler {
public:
    static void Reflect(ws::TypeBuilder<PointerLog>&) {}
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    std::vector<ws::PointerEventData> received;

    void OnPointerDown(const ws::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const ws::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const ws::PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(const ws::PointerEventData& e) override { Note("begin", e); }
    void OnDrag(const ws::PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const ws::PointerEventData& e) override { Note("end", e); }

private:
    void Note(const char* what, const ws::PointerEventData& e) {
        Journal().push_back(gameObject()->name() + "." + what);
        received.push_back(e);
    }
};

}  // namespace wstest
