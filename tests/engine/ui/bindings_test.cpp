/*
 * Checks how a button's click reaches game code, by comparing a journal of calls with the expected
 * sequence. The two component types register operations by name, and both sit on one manager
 * object that the bindings target. A test fills the button's onClick list, plays a pointer click
 * through the fixture, and reads back what the operations and listeners wrote. The journal is a
 * function-level static shared by the tests, so the fixture's constructor empties it before each
 * one. The remaining tests cover when a button counts as interactable, how its state tints its
 * graphic, and what a copy of it keeps.
 */
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui_fixture.h"

using namespace ws;
using wstest::UiTest;

namespace {

// Operations are called on components the engine creates, so they have no fixture to write to; a
// static journal is the meeting point.
std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

class MenuActions : public Component {
public:
    // The string is the name a binding looks up, and the member's parameter type decides which
    // arguments fit it.
    static void Reflect(TypeBuilder<MenuActions>& t) {
        t.operation("Level_selected", &MenuActions::Level_selected)
            .operation("NameSelection", &MenuActions::NameSelection)
            .operation("Load_Level1", &MenuActions::Load_Level1)
            .operation("SetVolume", &MenuActions::SetVolume);
    }
    void Level_selected(int i) {
        Calls().push_back(name() + ".Level_selected(" + std::to_string(i) + ")");
    }
    void NameSelection(std::string n) { Calls().push_back(name() + ".NameSelection(" + n + ")"); }
    void Load_Level1() { Calls().push_back(name() + ".Load_Level1()"); }
    void SetVolume(float v) { Calls().push_back(name() + ".SetVolume(" + std::to_string(v) + ")"); }
};

// A second type offering one of the same operations, to tell the components apart.
class OtherActions : public Component {
public:
    static void Reflect(TypeBuilder<OtherActions>& t) {
        t.operation("Load_Level1", &OtherActions::Load_Level1);
    }
    void Load_Level1() { Calls().push_back("Other.Load_Level1()"); }
};

// OtherActions is added before MenuActions on purpose: both offer Load_Level1, so a binding that
// names no component must land on OtherActions. Swapping the two AddComponent calls would change
// the expected journals.
class BindingTest : public UiTest {
protected:
    BindingTest() {
        Calls().clear();
        RegisterType<MenuActions>("MenuActions");
        RegisterType<OtherActions>("OtherActions");
        manager = engine.CreateObject("Manager");
        manager->AddComponent<OtherActions>();
        manager->AddComponent<MenuActions>();
        button = ButtonBox("Play", canvas, {100, 100, 200, 80});
    }
    // Leaving out the component lets whichever component offers the operation take the call;
    // leaving out the argument makes a call without one.
    CallBinding Bind(std::string op, Value arg = {}, std::string component = "") {
        return {manager, std::move(component), std::move(op), std::move(arg)};
    }
    GameObject* manager = nullptr;
    Button* button = nullptr;
};

}  // namespace

TEST_F(BindingTest, AClickCallsEachBindingInOrderWithItsArgumentThenTheListeners) {
    // The two Load_Level1 bindings differ just in the named component, which is what separates
    // "Manager." from "Other." in the journal. SetVolume is given the int 3 and must arrive as
    // 3.0f, which std::to_string prints as 3.000000.
    button->onClick = {Bind("Level_selected", 4), Bind("NameSelection", std::string("Rifle")),
                       Bind("Load_Level1", {}, "MenuActions"), Bind("Load_Level1"),
                       Bind("SetVolume", 3)};
    button->onClickListeners.AddListener([] { Calls().push_back("listener"); });
    Click({150, 120});
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "Manager.Level_selected(4)", "Manager.NameSelection(Rifle)",
                           "Manager.Load_Level1()",        // the named component
                           "Other.Load_Level1()",          // else the first that offers it
                           "Manager.SetVolume(3.000000)",  // an int serves a float operation
                           "listener"}));
    // Converting the int to a float must not be reported as a mismatch.
    EXPECT_EQ(engine.log().errors(), 0u);
}

TEST_F(BindingTest, ABindingNothingOffersLogsTheTargetAndOperationAndTheRestStillRun) {
    GameObject* lonely = engine.CreateObject("Lonely");
    // Five bindings that cannot be called come before one that can, so the last entry shows that a
    // failure does not stop the list. In order they are an unknown operation, an argument of the
    // wrong type, a target without components that offer it, an unknown component name and a null
    // target.
    button->onClick = {Bind("Missing_Op"),
                       Bind("Level_selected", std::string("two")),
                       {lonely, "", "Load_Level1", {}},
                       Bind("Load_Level1", {}, "NoSuchType"),
                       {nullptr, "", "Load_Level1", {}},
                       Bind("Level_selected", 1)};
    Click({150, 120});
    EXPECT_EQ(Calls(), std::vector<std::string>{"Manager.Level_selected(1)"});
    const auto& log = engine.log();
    EXPECT_EQ(log.Count("Button 'Canvas/Play': no component on 'Manager' offers the operation "
                        "'Missing_Op'"),
              1u);
    EXPECT_EQ(log.Count("Button 'Canvas/Play': no component on 'Manager' offers the operation "
                        "'Level_selected' taking two"),
              1u);
    EXPECT_EQ(log.Count("Button 'Canvas/Play': no component on 'Lonely' offers the operation "
                        "'Load_Level1'"),
              1u);
    EXPECT_EQ(log.Count("Button 'Canvas/Play': no component 'NoSuchType' on 'Manager' offers the "
                        "operation 'Load_Level1'"),
              1u);
    EXPECT_EQ(log.Count("Button 'Canvas/Play': the binding of 'Load_Level1' has no target"), 1u);
    // One error for each of the five failed bindings, so none is reported twice and nothing else
    // is logged.
    EXPECT_EQ(log.errors(), 5u);
}

TEST_F(BindingTest, AButtonThatIsNotInteractableGetsNoClickAndStillCoversWhatIsBehind) {
    // The button lies over another one; a dead button must neither click nor let the press
    // through.
    Button* behind = ButtonBox("Behind", canvas, {0, 0, 800, 800});
    // Behind was created after the button and would draw over it; as first sibling it lies
    // underneath, which is what the test needs.
    behind->transform()->SetAsFirstSibling();
    behind->onClickListeners.AddListener([] { Calls().push_back("behind"); });
    button->onClick = {Bind("Load_Level1", {}, "MenuActions")};
    struct Case {
        const char* name;
        void (*make)(Button*);
    };
    const Case cases[] = {
        {"switched off", [](Button* b) { b->interactable = false; }},
        {"component disabled", [](Button* b) { b->set_enabled(false); }},
        {"group not interactable",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round ends with a live click that leaves an entry, so the journal has to
        // start empty again.
        Calls().clear();
        c.make(button);
        Frame();
        EXPECT_EQ(button->state(), Selectable::State::Disabled);
        EXPECT_EQ(button->targetGraphic->drawColor(), button->disabledColor);
        Click({150, 120});
        // A direct Press must be refused as well, not just a click that arrives through the
        // pointer.
        button->Press();
        EXPECT_EQ(Calls(), std::vector<std::string>{});
        // Back to a live button.
        button->interactable = true;
        button->set_enabled(true);
        // The group exists after the third case alone. Destroying it takes effect by the end of
        // the frame, so the Frame below has to run before the click that expects a live button.
        if (auto* g = button->GetComponent<CanvasGroup>()) Destroy(g);
        Frame();
        Click({150, 120});
        EXPECT_EQ(Calls(), std::vector<std::string>{"Manager.Load_Level1()"});
    }
}

// The button keeps the list of groups above it between frames: each change to them, made
// after it was last asked, must reach its state as a fresh walk of the parents would.
TEST_F(BindingTest, TheGroupsAboveAButtonAreFollowedThroughEveryChangeToThem) {
    GameObject* panel = Box("Panel", canvas, {0, 0, 800, 800})->gameObject();
    GameObject* other = Box("Other", canvas, {0, 0, 800, 800})->gameObject();
    // This group blocks throughout the test, so moving the button or its panel under Other must
    // switch the button off.
    other->AddComponent<CanvasGroup>()->interactable = false;
    auto* outer = canvas->AddComponent<CanvasGroup>();
    // The case lambdas capture this variable by reference, so they act on the group made for the
    // current round, not on the null it holds here.
    CanvasGroup* mid = nullptr;
    struct Case {
        const char* name;
        std::function<void()> before, change;
        bool interactable;
    };
    // In the third case outer blocks, but the walk up from the button stops at mid once it ignores
    // its parents, so the button becomes usable.
    const Case cases[] = {
        {"a field of a group", [] {}, [&] { mid->interactable = false; }, false},
        {"a group switched off", [&] { mid->interactable = false; },
         [&] { mid->set_enabled(false); }, true},
        {"a group that ignores its parents", [&] { outer->interactable = false; },
         [&] { mid->ignoreParentGroups = true; }, true},
        {"a group added on the way up", [] {},
         [&] { button->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"a new parent under a group that blocks", [] {},
         [&] { button->transform()->SetParent(other->transform(), false); }, false},
        {"its parent moved under a group that blocks", [] {},
         [&] { panel->transform()->SetParent(other->transform(), false); }, false},
        {"a group destroyed", [&] { mid->interactable = false; }, [&] { Destroy(mid); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh groups that all let the button be used, a case's start, and one frame.
        panel->transform()->SetParent(canvas->transform(), false);
        button->transform()->SetParent(panel->transform(), false);
        // Removes the group that the fourth case puts on the button itself; left in place, it
        // would keep the later cases blocked.
        for (CanvasGroup* g : button->gameObject()->GetComponents<CanvasGroup>()) Destroy(g);
        if (mid) Destroy(mid);
        // Frees the destroyed groups before a new mid is added, so the panel does not carry two at
        // once.
        Frame();
        mid = panel->AddComponent<CanvasGroup>();
        outer->interactable = true;
        c.before();
        // Lets the button settle on the groups as they are before the change; without this frame a
        // stale list could go unnoticed.
        Frame();
        c.change();
        // At once the kept groups answer as a fresh walk does (a destroyed group still
        // counts until the frame's end)...
        EXPECT_EQ(button->IsInteractable(),
                  CanvasGroup::Combined(button->gameObject()).interactable);
        Frame();
        // The frame has freed that group, so the pointer must be cleared or the next round would
        // destroy it a second time.
        if (std::string_view(c.name) == "a group destroyed") mid = nullptr;
        // ...and after the frame, with a destroyed group freed, the state is the new one.
        EXPECT_EQ(button->IsInteractable(), c.interactable);
        EXPECT_EQ(button->state() != Selectable::State::Disabled, c.interactable);
    }
}

TEST_F(BindingTest, PressedStateTintsTheTargetGraphicUntilRelease) {
    Image* img = button->GetComponent<Image>();
    // A colour other than white makes the product with the tint differ from the tint alone.
    img->color = Color(1, 0.92f, 0.016f, 1);  // the game's own colour stays untouched
    script->PointerDown({150, 120});
    Frame();
    EXPECT_EQ(button->state(), Selectable::State::Pressed);
    // The tint is multiplied in when drawing and not stored in color, so the release can restore
    // the look exactly.
    EXPECT_EQ(img->drawColor(), img->color * button->pressedColor);
    script->PointerUp({150, 120});
    Frame();
    EXPECT_EQ(button->state(), Selectable::State::Normal);
    EXPECT_EQ(img->drawColor(), img->color);
}

TEST_F(BindingTest, ACopiedButtonKeepsItsBindingsButNotTheLiveListeners) {
    button->onClick = {Bind("Level_selected", 7)};
    button->onClickListeners.AddListener([] { Calls().push_back("listener"); });
    GameObject* copy = Instantiate(button->gameObject(), canvas->transform());
    // The original spans x from 100 to 300, so the click at 1050 can land on the copy alone.
    copy->GetComponent<RectTransform>()->anchoredPosition = {1000, 100};
    Frame();
    Click({1050, 120});
    // The binding still targets the manager, which lies outside the copied object. The listener
    // was added at run time and is not carried over.
    EXPECT_EQ(Calls(), std::vector<std::string>{"Manager.Level_selected(7)"});
    // A reference inside the copied object must point to the copy's own image, or pressing the
    // copy would tint the original.
    EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic.get(), copy->GetComponent<Image>());
}
