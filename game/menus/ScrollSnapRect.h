// Level pages: turns a scroll view over equal pages into a paged view. Drags and the
// next/previous buttons glide the content to a whole page and snap there; a row of icons
// marks the current page. It opens on the page that holds the selected mission.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace ws {
class AudioSource;
}

class ScrollSnapRect : public ws::Component,
                       public ws::IBeginDragHandler,
                       public ws::IDragHandler,
                       public ws::IEndDragHandler {
public:
    static void Reflect(ws::TypeBuilder<ScrollSnapRect>& t);

    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10;
    ws::Ref<ws::GameObject> prevButton, nextButton;
    std::shared_ptr<ws::Sprite> unselectedPage, selectedPage;
    ws::Ref<ws::Transform> pageSelectionIcons;
    ws::Ref<ws::AudioSource> changeSound;

    void SetPage(int index);
    void LerpToPage(int index);
    void NextScreen() { LerpToPage(_currentPage + 1); }
    void PreviousScreen() { LerpToPage(_currentPage - 1); }
    int GetNearestPage() const;
    void SetPageSelection(int index);

    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool gliding() const { return _lerp; }

    // The page that holds mission m: 0-4, 5-12, 13-20, 21-27, 28-34, then 35 on; -1 for a
    // negative m (the designer's starting page stays).
    static int PageOfMission(int m);

    void Awake() override;
    void Update() override;
    void OnBeginDrag(const ws::PointerEventData& e) override;
    void OnDrag(const ws::PointerEventData& e) override;
    void OnEndDrag(const ws::PointerEventData& e) override;

private:
    int Clamp(int index) const;
    ws::Vector2 ContainerPosition() const;
    void SetContainerPosition(ws::Vector2 p);
    void LayoutPages();
    void PrepareIcons();

    int _fastSwipeThresholdMaxLimit = 0;
    ws::Ref<ws::ScrollRect> _scrollRectComponent;
    ws::Ref<ws::RectTransform> _scrollRectRect;
    ws::Ref<ws::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    ws::Vector2 _lerpTo;
    std::vector<ws::Vector2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0;
    ws::Vector2 _startPosition;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<ws::Ref<ws::Image>> _pageSelectionImages;
};
