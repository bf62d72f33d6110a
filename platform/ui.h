// The interface toolkit: canvases scaled from a 1920x1080 reference to the screen,
// rectangles laid out by anchors and pivots, images, texts, buttons, sliders, canvas groups
// and scroll views, and the pointer events (down, up, click, drag) that reach them.
//
// Screen points are pixels from the bottom-left corner, y up (as in platform/input.h).
// A rectangle's scale and rotation are its object's Transform local scale and z rotation;
// its placement is the RectTransform's. Children draw over their parents, later siblings
// over earlier ones, and the pointer hits the topmost raycast target under it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/listeners.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace ws {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
    // Where a point lies in the rectangle, 0..1 per axis, clamped.
    static Vector2 PointToNormalized(const Rect& r, Vector2 p);
    static Vector2 NormalizedToPoint(const Rect& r, Vector2 n);
};

// A picture for images: a region of a texture, with borders for nine-slice drawing.
class Sprite : public Asset {
public:
    static constexpr const char* kAssetKind = "Sprite";
    std::string texture;  // the Texture asset's name
    Rect textureRect;     // in texture pixels; its size is the sprite's native size
    Vector4 border;       // left, bottom, right, top, in pixels (sliced drawing)
    Vector2 nativeSize() const { return textureRect.size(); }
};

// The placement of an interface element inside its parent rectangle. The anchors are
// fractions of the parent's rectangle; `sizeDelta` is the size beyond the anchors' span;
// `anchoredPosition` places the pivot relative to the anchors' reference point.
class RectTransform final : public Component {
public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rectangle in its own local space (the pivot at the origin), in canvas units.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Sets sizeDelta so that the rectangle gets this size with the current anchors.
    void SetSize(Vector2 size);

    // The screen point of the pivot, and moving the pivot to a screen point.
    Vector2 position() const;
    void SetPosition(Vector2 screenPoint);

    // Conversions between screen points and this rectangle's local points. ScreenToLocal
    // is false (and leaves `local` alone) when the rectangle is scaled to nothing.
    bool ScreenToLocal(Vector2 screenPoint, Vector2& local) const;
    Vector2 LocalToScreen(Vector2 local) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // Bottom-left, top-left, top-right, bottom-right, in screen points.
    void GetScreenCorners(Vector2 corners[4]) const;

    // The nearest ancestor rectangle; null for the root of a canvas.
    RectTransform* parentRect() const;
    // The root canvas this rectangle draws on, or null.
    Canvas* canvas() const;
};

// The root of an interface: drawn over the 3D view, covering the whole screen. Its
// elements are laid out in reference units; the canvas scales them to the screen, matching
// its width (0), its height (1) or a blend of both.
class Canvas final : public Component {
public:
    static void Reflect(TypeBuilder<Canvas>& t);

    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    // Scale so that the whole reference rectangle fits on any screen shape (the smaller of
    // the width and height ratios); `matchWidthOrHeight` is then not used.
    bool expand = false;
    int sortingOrder = 0;  // higher canvases draw over lower ones and are hit first

    // Screen pixels per canvas unit, and the canvas's size in canvas units.
    float scaleFactor() const;
    Vector2 size() const;
};

// Switches for a whole subtree: alpha multiplies the drawn alpha, `interactable` false
// makes every button and slider below inert, `blocksRaycasts` false lets the pointer pass
// through to what lies behind. Nested groups combine (alpha multiplies, the switches must
// all be on) up to a group that ignores its parents.
class CanvasGroup final : public Component {
public:
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on `go` and its parents add up to (enabled groups only).
    static State Combined(const GameObject* go);
    // This group's share of `s` (a group met on the way up).
    void AddTo(State& s) const {
        s.alpha *= alpha;
        s.interactable = s.interactable && interactable;
        s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    }

    CanvasGroup() { ++made_; }
    CanvasGroup(const CanvasGroup& other) : Component(other), alpha(other.alpha),
        interactable(other.interactable), blocksRaycasts(other.blocksRaycasts),
        ignoreParentGroups(other.ignoreParentGroups) { ++made_; }
    CanvasGroup& operator=(const CanvasGroup&) = delete;
    ~CanvasGroup() override { ++made_; }
    // Changes whenever a group is made or freed anywhere: a kept list of groups is stale.
    static uint64_t madeOrFreed() { return made_; }

private:
    static inline thread_local uint64_t made_ = 0;
};

// The canvas groups above one object, kept between asks: the parents are walked again only
// after something changed the hierarchy (GameObject::hierarchyEpoch), and their components
// are looked through again only when the parent chain changed or a group was made or freed
// somewhere. The groups' fields, switches and destroys are read at every ask.
class CanvasGroupsAbove {
public:
    CanvasGroup::State Combined(const GameObject* go);

private:
    uint64_t made_ = ~uint64_t{0};
    uint64_t epoch_ = 0;               // the hierarchy epoch chain_ was confirmed in
    const GameObject* asked_ = nullptr;  // whose chain it is
    std::vector<const Transform*> chain_;                   // go's transform up to its root
    std::vector<std::pair<size_t, CanvasGroup*>> groups_;  // by level in chain_, then order
};

// Clips drawing and pointer hits of its subtree to its rectangle (a scroll view's window).
class RectMask2D final : public Component {
public:
    static void Reflect(TypeBuilder<RectMask2D>& t);
};

// Anything drawn on a canvas. `color` is the game's; buttons add their state tint.
class Graphic : public Component {
public:
    static void Reflect(TypeBuilder<Graphic>& t);

    Color color = Color::white();
    bool raycastTarget = true;  // whether the pointer can hit it

    RectTransform* rectTransform() const;
    // What the renderer draws: colour times state tint, alpha times the canvas groups'.
    Color drawColor() const;
    // Set by the button or slider that uses this graphic (engine-owned).
    Color stateTint = Color::white();
};

class Image final : public Graphic {
public:
    static void Reflect(TypeBuilder<Image>& t);

    enum Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::shared_ptr<Sprite> sprite;
    int type = Simple;
    bool preserveAspect = false;
    bool fillCenter = true;      // sliced: draw the middle
    int fillMethod = Radial360;  // filled
    float fillAmount = 1.0f;     // filled: the shown fraction, 0..1
    int fillOrigin = 0;          // filled: 0 left/bottom, 1 right/top (radial: the quarter)
    bool fillClockwise = true;

    // Sizes the rectangle to the sprite's native size (no sprite: nothing).
    void SetNativeSize();
};

class Text final : public Graphic {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }
    static void Reflect(TypeBuilder<Text>& t);

    enum Alignment {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;   // "\n" breaks the line
    int fontSize = 14;  // canvas units
    int alignment = UpperLeft;
    bool bold = false;
    float lineSpacing = 1.0f;
    bool wrap = true;  // break lines that do not fit the rectangle's width
    // An outline around every glyph, so that the text reads over a busy or pale background;
    // none while its alpha is 0. The width is in canvas units.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2.0f;

    // The text split at its line breaks.
    std::vector<std::string> Lines() const;
};

// --- pointer events ---

struct PointerEventData {
    static constexpr int kMouse = -1;
    int pointerId = kMouse;  // kMouse, or a touch's finger id
    int button = 0;          // mouse button (touches: 0)
    Vector2 position;        // screen point of this event
    Vector2 delta;           // since this pointer's previous event
    Vector2 pressPosition;
    double time = 0;  // unscaled seconds of this event
    double pressTime = 0;
    int clickCount = 0;  // 2 for a double click
    bool dragging = false;
    Ref<GameObject> hit;           // topmost target under the pointer at the last press or release
    Ref<GameObject> pointerPress;  // receives up and click
    Ref<GameObject> pointerDrag;   // receives the drag events
};

// Components that want pointer events implement these; the event system sends each event to
// the nearest object, from the hit target up through its parents, that has a component
// implementing it, and there to every enabled such component.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// At the press, to whatever would be dragged (a scroll view stops gliding here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// --- controls ---

// What buttons and sliders share: interactable or not, and a colour tint per state on a
// target graphic (by default the graphic on the same object).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void Reflect(TypeBuilder<Selectable>& t);

    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    // Keyboard and controller focus: `navigable` false keeps the focus off it (a tap-only
    // target such as the banner ad); `firstFocus` marks its screen's main control, where
    // the focus starts when the keys are first used or its screen opens.
    bool navigable = true;
    bool firstFocus = false;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    // Its own switch, its canvas groups' and whether it is active and enabled.
    bool IsInteractable() const;
    State state() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    void ApplyTint();
    bool pressed_ = false;

private:
    mutable CanvasGroupsAbove groupsAbove_;
};

class Button final : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(TypeBuilder<Button>& t);

    // Called in order on each click: an operation of a component of the target object.
    std::vector<CallBinding> onClick;
    // C++ callbacks, called after the bindings.
    Listeners<> onClickListeners;

    // Clicks the button as the pointer would (nothing while it is not interactable).
    void Press();
    void OnPointerClick(const PointerEventData& e) override;
};

class Slider final : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler {
public:
    static void Reflect(TypeBuilder<Slider>& t);

    enum Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;  // read freely; change it with SetValue so that listeners hear
    int direction = LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    // Called on each change. A binding without an argument whose operation takes a number
    // gets the new value.
    std::vector<CallBinding> onValueChanged;
    Listeners<float> onValueChangedListeners;

    float normalizedValue() const;
    void SetValue(float v);
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnInitializePotentialDrag(const PointerEventData&) override {}

private:
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();
};

// A window onto a larger content rectangle that the pointer drags. After a fast flick the
// content glides on and slows down (inertia); after a slow drag, or when the pointer rested
// before letting go, it stops where it was left. The flick speed comes from the drag events'
// times. Elastic content springs back inside the window, clamped content never leaves it.
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    static void Reflect(TypeBuilder<ScrollRect>& t);

    enum MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the window; unset: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    int movementType = Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float minFlickSpeed = 250.0f;     // canvas units per second a release needs to glide on
    // Keyboard and controller focus may move onto content scrolled out of the window, and
    // the content scrolls to show the focused control.
    bool scrollToFocus = false;

    Vector2 velocity;  // canvas units per second

    void StopMovement() { velocity = {}; }
    // Moves the content the least way that brings `child` (a rectangle inside it) wholly
    // into the window, or as much of it as fits, kept within the content's bounds.
    void ScrollIntoView(const RectTransform& child);
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;

private:
    struct Sample {
        double time;
        Vector2 position;
    };
    bool PointerToContentSpace(Vector2 screen, Vector2& local) const;
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    void AddSample(double time);
    Vector2 ReleaseVelocity(double time) const;

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    std::vector<Sample> samples_;
};

// Whether the pointer's last press landed on an interface element (kMouse: the mouse), so
// that the game can leave that press to the interface.
bool IsPointerOverUi(int pointerId = PointerEventData::kMouse);

}  // namespace ws
