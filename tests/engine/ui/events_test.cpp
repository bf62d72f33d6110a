/*
 * Checks which object a pointer or touch reaches and which events it then receives. Scripted input
 * is queued, a frame delivers it, and components that log pointer events append lines such as
 * "Left.down" to one shared journal while keeping the event data they were given. The tests
 * compare that journal, or click counters on buttons, with the expected result. Presses and
 * releases are mostly given a frame of their own, so that the order in the journal follows from
 * the script. Canvas groups are covered too, since they decide whether a hit passes through and
 * whether a button reacts.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace ws;
using wstest::PointerLog;
using wstest::UiTest;

namespace {

class EventTest : public UiTest {
protected:
    EventTest() {
        // The journal is static and outlives a test, so entries from an earlier one would
        // otherwise show up here.
        PointerLog::Journal().clear();
        RegisterType<PointerLog>("PointerLog");
    }
    // The image makes the box something a raycast can hit; the log component beside it records
    // what arrives.
    PointerLog* Logged(const std::string& name, GameObject* parent, Rect r) {
        return ImageBox(name, parent, r)->gameObject()->AddComponent<PointerLog>();
    }
    std::vector<std::string>& journal() { return PointerLog::Journal(); }
};

}  // namespace

// The boxes overlap so that each rule decides one point: (320, 320) lies in Ghost, Front and Back
// and must reach Front, while (950, 50) lies in Back and Popup and must reach Popup on the higher
// canvas.
TEST_F(EventTest, APressHitsTheTopmostTargetUnderThePointer) {
    // Later siblings draw over earlier ones, children over their parents, and a higher
    // canvas over a lower one.
    Logged("Back", canvas, {0, 0, 1000, 1000});
    PointerLog* front = Logged("Front", canvas, {100, 100, 400, 400});
    Logged("Child", front->gameObject(), {0, 0, 100, 100});  // at 100..200 on screen
    GameObject* hidden = Logged("Hidden", canvas, {100, 100, 50, 50})->gameObject();
    hidden->SetActive(false);
    Image* ghost = ImageBox("Ghost", canvas, {300, 300, 50, 50});  // no raycast target
    ghost->raycastTarget = false;
    GameObject* overlay = MakeCanvas("Overlay", 5);
    Logged("Popup", overlay, {900, 0, 200, 200});

    struct Case {
        Vector2 at;
        const char* want;
    };
    const Case cases[] = {
        {{150, 150}, "Child.down"}, {{320, 320}, "Front.down"}, {{600, 600}, "Back.down"},
        {{950, 50}, "Popup.down"},  {{1500, 50}, ""},
    };
    for (const Case& c : cases) {
        journal().clear();
        script->PointerDown(c.at);
        Frame();
        script->PointerUp(c.at);
        Frame();
        // The release adds further entries, so the first one tells what the press hit. An empty
        // journal has no front element and is handled apart.
        std::string first = journal().empty() ? "" : journal().front();
        EXPECT_EQ(first, c.want) << c.at.x << "," << c.at.y;
        // Read after the release, so the answer depends on where the pointer rests and not on a
        // held button. At (1500, 50) there is nothing, and it must be false.
        EXPECT_EQ(IsPointerOverUi(), *c.want != 0);
    }
}

TEST_F(EventTest, ClicksPassThroughAGroupThatDoesNotBlockRaycasts) {
    int backClicks = 0, frontClicks = 0;
    Button* back = ButtonBox("Back", canvas, {0, 0, 600, 600});
    back->onClickListeners.AddListener([&] { ++backClicks; });
    RectTransform* panel = Box("Panel", canvas, {0, 0, 1920, 1080});
    panel->gameObject()->AddComponent<Image>();  // a full-screen backdrop
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Button* front = ButtonBox("Front", panel->gameObject(), {100, 100, 100, 100});
    front->onClickListeners.AddListener([&] { ++frontClicks; });

    // A closed panel: touches fall through it to the button behind.
    group->blocksRaycasts = false;
    group->interactable = false;
    // One mouse click and one touch tap, which together account for the count of 2.
    Click({150, 150});
    Tap(0, {150, 150});
    EXPECT_EQ(backClicks, 2);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(events->Raycast({150, 150}), back->gameObject());

    // An open panel takes them, and its backdrop shields what lies behind.
    group->blocksRaycasts = true;
    group->interactable = true;
    Click({150, 150});
    // This point is inside Back and inside the panel but outside Front, so the backdrop swallows
    // the click and neither counter moves.
    Click({400, 400});
    EXPECT_EQ(backClicks, 2);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventTest, NestedGroupsCombineAlphaAndInteractable) {
    RectTransform* outer = Box("Outer", canvas, {0, 0, 1000, 1000});
    RectTransform* inner = Box("Inner", outer->gameObject(), {0, 0, 500, 500});
    Button* button = ButtonBox("Button", inner->gameObject(), {0, 0, 100, 100});
    auto* og = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* ig = inner->gameObject()->AddComponent<CanvasGroup>();
    Image* img = button->GetComponent<Image>();
    struct Case {
        float outerAlpha, innerAlpha;
        bool outerInteractable, innerInteractable, innerIgnoresParents;
        float wantAlpha;
        bool wantInteractable;
    };
    // Alphas multiply on the way up (0.5 * 0.5 = 0.25), and one blocking group is enough to switch
    // the button off. In the last row the outer group's 0.2 and its block are both skipped.
    const Case cases[] = {
        {0.5f, 0.5f, true, true, false, 0.25f, true},
        {1.0f, 0.8f, false, true, false, 0.8f, false},
        {0.2f, 1.0f, true, false, false, 0.2f, false},
        {0.2f, 0.6f, false, true, true, 0.6f, true},  // the inner group stands on its own
    };
    for (const Case& c : cases) {
        og->alpha = c.outerAlpha;
        ig->alpha = c.innerAlpha;
        og->interactable = c.outerInteractable;
        ig->interactable = c.innerInteractable;
        ig->ignoreParentGroups = c.innerIgnoresParents;
        CanvasGroup::State s = CanvasGroup::Combined(button->gameObject());
        EXPECT_FLOAT_EQ(s.alpha, c.wantAlpha);
        EXPECT_EQ(s.interactable, c.wantInteractable);
        EXPECT_EQ(button->IsInteractable(), c.wantInteractable);
        // The drawn colour follows the button's state, which needs a frame to catch up with the
        // groups.
        Frame();
        // A disabled button's tint halves the alpha again: the second case draws at 0.8 * 0.5 =
        // 0.4.
        EXPECT_FLOAT_EQ(img->drawColor().a, c.wantAlpha * (c.wantInteractable ? 1.0f : 0.5f));
    }
}

TEST_F(EventTest, AClickNeedsTheReleaseOverWhatWasPressed) {
    int clicks = 0;
    Button* b = ButtonBox("B", canvas, {100, 100, 200, 200});
    b->onClickListeners.AddListener([&] { ++clicks; });
    ButtonBox("Other", canvas, {600, 100, 200, 200});
    // Pressed on B, let go over the other button: no click for either.
    script->PointerDown({150, 150});
    Frame();
    script->PointerUp({650, 150});
    Frame();
    // Pressed elsewhere and let go over B: no click either.
    script->PointerDown({650, 150});
    Frame();
    script->PointerUp({150, 150});
    Frame();
    // The counter runs on through the whole test, so zero here covers both mismatched sequences.
    EXPECT_EQ(clicks, 0);
    // Wandering off and back while held still clicks.
    script->PointerDown({150, 150});
    Frame();
    script->MovePointer({160, 160});
    Frame();
    script->PointerUp({150, 150});
    Frame();
    EXPECT_EQ(clicks, 1);
}

// The mouse and finger 4 overlap in time, so a shared press state would mix their events. The
// finger stays still and clicks; the mouse passes the threshold and gets begin and drags, then up
// and end without a click.
TEST_F(EventTest, EachPointerAndTouchGetsItsOwnSequenceOfEvents) {
    PointerLog* left = Logged("Left", canvas, {0, 0, 500, 500});
    Logged("Right", canvas, {1000, 0, 500, 500});
    // The mouse drags on the left while a finger taps on the right.
    script->PointerDown({100, 100});
    script->TouchDown(4, {1100, 100});
    Frame();
    script->MovePointer({104, 100});  // within the drag threshold
    script->TouchUp(4);
    Frame();
    script->MovePointer({140, 100});
    Frame();
    script->MovePointer({180, 120});
    Frame();
    script->PointerUp({200, 120});
    Frame();
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "Left.down", "Right.down", "Right.up", "Right.click", "Left.begin",
                             "Left.drag", "Left.drag", "Left.drag", "Left.up", "Left.end"}));
    // The events carry positions, deltas and unscaled times.
    const PointerEventData& firstDrag = left->received[2];
    EXPECT_EQ(firstDrag.pointerId, PointerEventData::kMouse);
    EXPECT_EQ(firstDrag.position, Vector2(140, 100));
    // Measured from the previous position, 140 - 104 = 36, and not from the press at 100, although
    // the small move sent no event.
    EXPECT_EQ(firstDrag.delta, Vector2(36, 0));
    EXPECT_EQ(firstDrag.pressPosition, Vector2(100, 100));
    EXPECT_TRUE(firstDrag.dragging);
    const PointerEventData& lastDrag = left->received[4];
    EXPECT_EQ(lastDrag.position, Vector2(200, 120));  // the move of the release frame
    // The press falls in the first frame and the last drag in the fifth, four frame steps apart.
    EXPECT_NEAR(lastDrag.time - left->received[0].time, 4 * kDt, 1e-5);
}

TEST_F(EventTest, DraggingAListTakesThePressFromItsButton) {
    // A level button on a scrolling page: a drag scrolls the page and does not click.
    RectTransform* view = Box("View", canvas, {0, 0, 1000, 600});
    // The button takes the press but has no use for drags, so those go to the nearest parent that
    // handles them. That is why the journal starts with "View.begin" and has no "View.down".
    PointerLog* list = view->gameObject()->AddComponent<PointerLog>();
    int clicks = 0;
    Button* level = ButtonBox("Level", view->gameObject(), {100, 100, 200, 200});
    level->onClickListeners.AddListener([&] { ++clicks; });
    script->DragPointer({150, 150}, {450, 150}, ScriptedInput::kNext, 0.1);
    Frame(10);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(level->state(), Selectable::State::Normal);  // released when the drag began
    // Begin, at least one drag, and end; stopping here also keeps front and back from being read
    // on an empty journal.
    ASSERT_GE(journal().size(), 3u);
    EXPECT_EQ(journal().front(), "View.begin");
    EXPECT_EQ(journal().back(), "View.end");
    EXPECT_EQ(list->received.back().position, Vector2(450, 150));
    // A plain tap on the same button clicks.
    Click({150, 150});
    // Shows that the interrupted press left nothing behind that would block the next one.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, ALockedCursorSendsNoMouseEventsButTouchesStillWork) {
    Logged("Panel", canvas, {0, 0, 1920, 1080});
    input->lockState = CursorLockMode::Locked;
    Click({960, 540});
    EXPECT_EQ(journal(), std::vector<std::string>{});
    Tap(1, {960, 540});
    EXPECT_EQ(journal(), (std::vector<std::string>{"Panel.down", "Panel.up", "Panel.click"}));
}

TEST_F(EventTest, ATargetDestroyedDuringItsPressGetsNothingMore) {
    PointerLog* p = Logged("Doomed", canvas, {0, 0, 500, 500});
    script->PointerDown({100, 100});
    Frame();
    Destroy(p->gameObject());
    // The object is freed in this frame while the pointer is still held, so p must not be used
    // afterwards and the release has to find its target gone.
    Frame();
    script->PointerUp({100, 100});
    Frame(2);
    EXPECT_EQ(journal(), std::vector<std::string>{"Doomed.down"});
}
