/*
 * Makes a scroll view come to rest on whole pages. Awake measures the view, lays the pages out in
 * a row or column and records the container position that centres each one. Buttons and finished
 * drags pick a target page through LerpToPage, and Update then glides the container there. The
 * page icons follow whichever page is nearest during the movement. The recorded positions are the
 * shared basis: without them, paging does nothing.
 */
#include "game/menus/ScrollSnapRect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/common/SavedKeys.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"

void ScrollSnapRect::Reflect(ws::TypeBuilder<ScrollSnapRect>& t) {
    t.field("startingPage", &ScrollSnapRect::startingPage)
        .field("fastSwipeThresholdTime", &ScrollSnapRect::fastSwipeThresholdTime)
        .field("fastSwipeThresholdDistance", &ScrollSnapRect::fastSwipeThresholdDistance)
        .field("decelerationRate", &ScrollSnapRect::decelerationRate)
        .field("prevButton", &ScrollSnapRect::prevButton)
        .field("nextButton", &ScrollSnapRect::nextButton)
        .field("unselectedPage", &ScrollSnapRect::unselectedPage)
        .field("selectedPage", &ScrollSnapRect::selectedPage)
        .field("pageSelectionIcons", &ScrollSnapRect::pageSelectionIcons)
        .field("changeSound", &ScrollSnapRect::changeSound)
        .operation("NextScreen", &ScrollSnapRect::NextScreen)
        .operation("PreviousScreen", &ScrollSnapRect::PreviousScreen)
        .operation("SetPage", &ScrollSnapRect::SetPage)
        .operation("LerpToPage", &ScrollSnapRect::LerpToPage);
}

// Counts how many page starts the mission has reached: mission 4 is on page 0, 5 on page 1, 13 on
// page 2, and 35 or more on page 5. Negative missions give -1, which makes Awake keep the
// configured startingPage.
int ScrollSnapRect::PageOfMission(int m) {
    if (m < 0) return -1;
    static constexpr int kFirstOfPage[] = {5, 13, 21, 28, 35};
    int page = 0;
    for (int first : kFirstOfPage)
        if (m >= first) ++page;
    return page;
}

void ScrollSnapRect::Awake() {
    int m = ws::Prefs::GetInt(SavedKeys::Key::MissionSelected);
    if (int page = PageOfMission(m); page >= 0) {
        startingPage = page;
        if (page >= 1) _previousPageSelectionIndex = page;
    }
    _scrollRectComponent = GetComponent<ws::ScrollRect>();
    _scrollRectRect = GetComponent<ws::RectTransform>();
    ws::ScrollRect* scroll = _scrollRectComponent.get();
    _container = scroll ? scroll->content : ws::Ref<ws::RectTransform>();
    // Each child of the content counts as a page, so decorations must not be placed directly under
    // it.
    _pageCount = _container ? _container->transform()->childCount() : 0;
    bool h = scroll && scroll->horizontal, v = scroll && scroll->vertical;
    if (h && !v) {
        _horizontal = true;
    } else if (v && !h) {
        _horizontal = false;
    } else {
        ws::Log::Warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;
    // The order matters: SetPage needs the positions from LayoutPages, and SetPageSelection needs
    // the images from PrepareIcons, which also resets the previous index.
    LayoutPages();
    SetPage(startingPage);
    PrepareIcons();
    SetPageSelection(startingPage);
    auto hook = [this](const ws::Ref<ws::GameObject>& go, void (ScrollSnapRect::*fn)()) {
        if (!go) return;
        if (auto* button = go->GetComponent<ws::Button>()) {
            // The listener holds a Ref and checks it on each click instead of relying on a raw
            // this pointer.
            ws::Ref<ScrollSnapRect> self(this);
            button->onClickListeners.AddListener([self, fn] {
                if (ScrollSnapRect* s = self.get()) (s->*fn)();
            });
        }
    };
    hook(nextButton, &ScrollSnapRect::NextScreen);
    hook(prevButton, &ScrollSnapRect::PreviousScreen);
}

// Pages are placed symmetrically around the container's centre, and each page's stop is its own
// position negated. With three horizontal pages of 800, L is 2400, the pages sit at -800, 0 and
// 800, and the stops are 800, 0 and -800. Vertical pages run from the top down, at 800, 0 and
// -800.
void ScrollSnapRect::LayoutPages() {
    _pagePositions.clear();
    if (!_container || !_scrollRectRect) return;
    ws::Rect r = _scrollRectRect->rect();
    const int s = static_cast<int>(_horizontal ? r.width : r.height);
    // One page length: a drag this long or longer is not treated as a fast swipe.
    _fastSwipeThresholdMaxLimit = s;
    const int L = _pageCount * s;
    _container->sizeDelta = _horizontal ? ws::Vector2{static_cast<float>(L), 0}
                                        : ws::Vector2{0, static_cast<float>(L)};
    _container->anchoredPosition = _horizontal ? ws::Vector2{static_cast<float>(L / 2), 0}
                                               : ws::Vector2{0, static_cast<float>(L / 2)};
    ws::Transform* t = _container->transform();
    for (int i = 0; i < _pageCount; ++i) {
        auto* page = t->GetChild(i)->gameObject()->GetComponent<ws::RectTransform>();
        ws::Vector2 at = _horizontal
                             ? ws::Vector2{static_cast<float>(s / 2 - L / 2 + i * s), 0}
                             : ws::Vector2{0, static_cast<float>(L / 2 - s / 2 - i * s)};
        if (page) page->anchoredPosition = at;
        // Recorded even when the child has no RectTransform, so that positions and page numbers
        // stay aligned.
        _pagePositions.push_back(-at);
    }
}

void ScrollSnapRect::PrepareIcons() {
    _showPageSelection = unselectedPage && selectedPage;
    // Icons are used only when both sprites are set and there is exactly one icon per page, since
    // an icon is found by its page number.
    if (_showPageSelection && pageSelectionIcons &&
        pageSelectionIcons->childCount() == _pageCount) {
        // No icon is marked yet; -1 lets the first SetPageSelection get past its equality check,
        // even for the starting page.
        _previousPageSelectionIndex = -1;
        _pageSelectionImages.clear();
        for (int i = 0; i < _pageCount; ++i) {
            auto* image = pageSelectionIcons->GetChild(i)->gameObject()->GetComponent<ws::Image>();
            if (!image)
                ws::Log::Warning("Page selection icon at position " + std::to_string(i) +
                                 " is missing Image component");
            // A missing image is stored as an empty entry, which keeps later icons at the right
            // index and is skipped when sprites are set.
            _pageSelectionImages.emplace_back(image);
        }
        return;
    }
    ws::Log::Warning("Different count of pages and selection icons - will not show page selection");
    _showPageSelection = false;
}

int ScrollSnapRect::Clamp(int index) const {
    // The inner max keeps the upper bound at 0 when there are no pages; std::clamp requires that
    // it is not below the lower one.
    return std::clamp(index, 0, std::max(_pageCount - 1, 0));
}

ws::Vector2 ScrollSnapRect::ContainerPosition() const {
    return _container ? _container->anchoredPosition : ws::Vector2{};
}

void ScrollSnapRect::SetContainerPosition(ws::Vector2 p) {
    if (_container) _container->anchoredPosition = p;
}

void ScrollSnapRect::SetPage(int index) {
    if (_pagePositions.empty()) return;
    index = Clamp(index);
    SetContainerPosition(_pagePositions[static_cast<size_t>(index)]);
    _currentPage = index;
}

// Starts the glide that Update carries out. The index is clamped, so going past either end glides
// back to the end page.
void ScrollSnapRect::LerpToPage(int index) {
    if (changeSound) changeSound->Play();
    if (_pagePositions.empty()) return;
    index = Clamp(index);
    _lerpTo = _pagePositions[static_cast<size_t>(index)];
    _lerp = true;
    // Already set to the target when the glide starts, so a fast swipe made meanwhile counts from
    // the page being approached.
    _currentPage = index;
}

// Squared distances are enough for comparing. On a tie the lower page wins, because only a
// strictly smaller distance replaces the best.
int ScrollSnapRect::GetNearestPage() const {
    if (_pagePositions.empty()) return _currentPage;
    ws::Vector2 at = ContainerPosition();
    int nearest = 0;
    float best = (at - _pagePositions[0]).sqrMagnitude();
    for (size_t i = 1; i < _pagePositions.size(); ++i) {
        float d = (at - _pagePositions[i]).sqrMagnitude();
        if (d < best) best = d, nearest = static_cast<int>(i);
    }
    return nearest;
}

void ScrollSnapRect::SetPageSelection(int index) {
    // Called every frame during movement, so the sprites are changed only when the nearest page
    // does.
    if (index == _previousPageSelectionIndex) return;
    ws::Log::Info(std::to_string(_previousPageSelectionIndex));
    auto show = [this](int i, const std::shared_ptr<ws::Sprite>& sprite) {
        if (i < 0 || i >= static_cast<int>(_pageSelectionImages.size())) return;
        if (ws::Image* image = _pageSelectionImages[static_cast<size_t>(i)].get()) {
            image->sprite = sprite;
            image->SetNativeSize();
        }
    };
    if (_previousPageSelectionIndex >= 0) show(_previousPageSelectionIndex, unselectedPage);
    show(index, selectedPage);
    _previousPageSelectionIndex = index;
}

void ScrollSnapRect::Update() {
    if (!_lerp) return;
    // Covers a share of the remaining distance each frame: a rate of 10 and a frame of 0.02 s give
    // 0.2. The cap at 1 stops a long frame from overshooting.
    float t = std::min(decelerationRate * ws::Time::deltaTime(), 1.0f);
    ws::Vector2 at = ws::Vector2::Lerp(ContainerPosition(), _lerpTo, t);
    SetContainerPosition(at);
    // Shrinking steps approach the target without quite reaching it, so within half a unit (0.25
    // squared) the container is set exactly and the glide ends.
    if ((at - _lerpTo).sqrMagnitude() < 0.25f) {
        SetContainerPosition(_lerpTo);
        _lerp = false;
        if (_scrollRectComponent) _scrollRectComponent->StopMovement();
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

void ScrollSnapRect::OnBeginDrag(const ws::PointerEventData&) {
    // Stops the glide so that Update does not pull against the finger. Clearing _dragging makes
    // the first OnDrag record the start time and position.
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag(const ws::PointerEventData&) {
    if (!_dragging) {
        _dragging = true;
        // Unscaled time keeps swipe timing right whatever the time scale is.
        _timeStamp = ws::Time::unscaledTime();
        _startPosition = ContainerPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::OnEndDrag(const ws::PointerEventData&) {
    ws::Vector2 at = ContainerPosition();
    // Positive means towards the next page: the container moves left for horizontal pages and up
    // for vertical ones.
    float d = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
    int target = GetNearestPage();
    // A quick drag, longer than the threshold but shorter than a page, moves one page from
    // _currentPage even if that page is not yet the nearest. From 0 to -200 with a threshold of
    // 100 and pages of 800, d is 200 and the next page is chosen. Any other drag settles on the
    // nearest page.
    if (ws::Time::unscaledTime() - _timeStamp < fastSwipeThresholdTime &&
        std::fabs(d) > static_cast<float>(fastSwipeThresholdDistance) &&
        std::fabs(d) < static_cast<float>(_fastSwipeThresholdMaxLimit))
        target = d > 0 ? _currentPage + 1 : _currentPage - 1;
    LerpToPage(target);
    _dragging = false;
}
