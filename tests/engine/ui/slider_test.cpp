/*
 * Drives a slider with scripted pointer presses and direct SetValue calls, then checks its value,
 * the anchors of its handle and fill, and the notifications it sends. The fixture lays a track
 * from x = 200 to 1200 over the range 2 to 12, so 100 units of travel make 1 of value. Changes are
 * heard two ways, through bindings that name methods of a component and through a listener in
 * code, and both keep records that the tests compare.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace ws;
using wstest::UiTest;

namespace {

class Sensitivity : public Component {
public:
    static void Reflect(TypeBuilder<Sensitivity>& t) {
        // The bindings refer to the methods by these strings, so the names here and in
        // onValueChanged must match.
        t.operation("ChangeOfValue", &Sensitivity::ChangeOfValue)
            .operation("SetSens", &Sensitivity::SetSens);
    }
    int changes = 0;
    std::vector<float> values;
    void ChangeOfValue() { ++changes; }
    void SetSens(float v) { values.push_back(v); }
};

// A slider 1000 units long from x = 200, its handle sliding in a track of the same size.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        RegisterType<Sensitivity>("Sensitivity");
        RectTransform* rt = Box("Slider", canvas, {200, 100, 1000, 40});
        rt->gameObject()->AddComponent<Image>();
        slider = rt->gameObject()->AddComponent<Slider>();
        RectTransform* area = Box("Handle Area", rt->gameObject(), {0, 0, 0, 0});
        // Anchors at opposite corners with a zero sizeDelta stretch the area over its whole
        // parent, replacing the empty rectangle Box gave it.
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 1};
        area->sizeDelta = {};
        slider->handleRect = Box("Handle", area->gameObject(), {0, 0, 20, 40});
        slider->fillRect = Box("Fill", rt->gameObject(), {0, 0, 0, 0});
        slider->minValue = 2;
        slider->maxValue = 12;
        GameObject* look = engine.CreateObject("Look");
        sens = look->AddComponent<Sensitivity>();
        slider->onValueChanged = {{look, "", "ChangeOfValue", {}},
                                  {look, "", "SetSens", {}},
                                  {look, "", "SetSens", 0.5f}};
        slider->onValueChangedListeners.AddListener([this](float v) { heard.push_back(v); });
        Frame();
    }
    Slider* slider = nullptr;
    Sensitivity* sens = nullptr;
    std::vector<float> heard;
};

}  // namespace

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheTrack) {
    struct Case {
        float x;
        bool whole;
        float want;
    };
    // For x = 530 the pointer is 330 units in, 0.33 of the track: 2 + 0.33 * 10 = 5.3, or 5 in
    // whole numbers.
    const Case cases[] = {
        {700, false, 7}, {200, false, 2}, {1200, false, 12}, {530, true, 5}, {530, false, 5.3f},
    };
    for (const Case& c : cases) {
        slider->wholeNumbers = c.whole;
        script->PointerDown({c.x, 120});
        Frame();
        script->PointerUp({c.x, 120});
        Frame();
        EXPECT_FLOAT_EQ(slider->value, c.want) << c.x;
    }
    // Dragged past the end it stops at the maximum; the drag stays with the slider.
    script->DragPointer({300, 120}, {1600, 300}, ScriptedInput::kNext, 0.1);
    // A drag of 0.1 s takes six frames of 1/60 s; ten see it finished.
    Frame(10);
    EXPECT_FLOAT_EQ(slider->value, 12);
    script->DragPointer({300, 120}, {1000, 130}, ScriptedInput::kNext, 0.1);
    Frame(10);
    EXPECT_FLOAT_EQ(slider->value, 10);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.8f);
    // The handle and the fill follow the value.
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.8f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMax.x, 0.8f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.8f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.0f);
}

TEST_F(SliderTest, EachChangeCallsTheBindingsWithTheNewValueAndTheListeners) {
    slider->SetValue(4.5f);
    slider->SetValue(4.5f);  // no change, no calls
    slider->SetValue(40);    // clamped to the range
    // The two changes are to 4.5 and to 12, the clamped 40.
    EXPECT_EQ(sens->changes, 2);
    // Without an argument of its own a binding gets the value; with one, its argument.
    EXPECT_EQ(sens->values, (std::vector<float>{4.5f, 0.5f, 12, 0.5f}));
    EXPECT_EQ(heard, (std::vector<float>{4.5f, 12}));
    EXPECT_EQ(engine.log().errors(), 0u);
}

TEST_F(SliderTest, AnInertSliderIgnoresThePointer) {
    // Differs from the 10 that a click at x = 1000 gives, so an ignored click can be told from an
    // obeyed one.
    slider->SetValue(3);
    slider->interactable = false;
    Click({1000, 120});
    EXPECT_FLOAT_EQ(slider->value, 3);
    slider->interactable = true;
    Click({1000, 120});
    EXPECT_FLOAT_EQ(slider->value, 10);
}
