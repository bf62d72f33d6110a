// Calls that go from one subsystem to a component of a subsystem that builds on it: the
// level flow asks for ads, the hunt and the weapons drive the first level's tutorial. The
// component that answers fills its slot when it starts and clears it when it goes; while a
// slot is empty (no such component in the game, or none live) the call is skipped, so the
// callers need no check of their own.
#pragma once

struct HookSlots {
    using Call = void (*)();
    using StepCall = void (*)(int, bool);

    // Filled by the ad controller.
    Call showInterstitial = nullptr;
    Call destroyBanner = nullptr;

    // Filled by the tutorial of the first level.
    Call tutorialZeroTimeScale = nullptr;
    StepCall tutorialPanelSelect = nullptr;       // (panel, auto-advance)
    StepCall tutorialTimeScaleIncrease = nullptr;  // (next panel, next panel active)

    void ShowInterstitial() const {
        if (showInterstitial) showInterstitial();
    }
    void DestroyBanner() const {
        if (destroyBanner) destroyBanner();
    }
    void TutorialZeroTimeScale() const {
        if (tutorialZeroTimeScale) tutorialZeroTimeScale();
    }
    void TutorialPanelSelect(int panelSelect, bool autoAdvance) const {
        if (tutorialPanelSelect) tutorialPanelSelect(panelSelect, autoAdvance);
    }
    void TutorialTimeScaleIncrease(int nextPanel, bool nextPanelActive) const {
        if (tutorialTimeScaleIncrease) tutorialTimeScaleIncrease(nextPanel, nextPanelActive);
    }
};

// The game's one set of slots.
inline HookSlots hooks;

// True in the tutorial level, the scene "Level1".
bool InTutorialLevel();
