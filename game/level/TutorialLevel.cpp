#include "game/level/TutorialLevel.h"

#include <string>

#include "game/common/HookSlots.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "platform/log.h"
#include "platform/time.h"

void TutorialLevel::Reflect(ws::TypeBuilder<TutorialLevel>& t) {
    t.field("tutPanel", &TutorialLevel::tutPanel)
        .field("openingHint", &TutorialLevel::openingHint)
        .operation("ZeroTimeScale", &TutorialLevel::ZeroTimeScale);
}

namespace {
TutorialLevel* Live() { return TutorialLevel::instance.get(); }
}  // namespace

void TutorialLevel::Awake() { instance = this; }

void TutorialLevel::Start() {
    HideAll();
    if (static_cast<int>(tutPanel.size()) < kPanels)
        ws::Log::Error("TutorialLevel: tutPanel holds " + std::to_string(tutPanel.size()) +
                       " panels, the tutorial shows " + std::to_string(kPanels));
    // The guide belongs to the first level only; anywhere else it stays silent.
    if (openingHint) openingHint->SetActive(InTutorialLevel());
    if (!InTutorialLevel()) return;
    hooks.tutorialZeroTimeScale = [] {
        if (TutorialLevel* t = Live()) t->ZeroTimeScale();
    };
    hooks.tutorialPanelSelect = [](int panel, bool autoAdvance) {
        if (TutorialLevel* t = Live()) t->PanelSelect(panel, autoAdvance);
    };
    hooks.tutorialTimeScaleIncrease = [](int panel, bool active) {
        if (TutorialLevel* t = Live()) t->TimeScaleIncrease(panel, active);
    };
}

void TutorialLevel::OnDestroy() {
    if (instance.get() != this && instance) return;
    hooks.tutorialZeroTimeScale = nullptr;
    hooks.tutorialPanelSelect = nullptr;
    hooks.tutorialTimeScaleIncrease = nullptr;
}

bool TutorialLevel::finished() const {
    // A cleared level always has a star; a lost one has its flag up.
    GamePlayController* rating = GamePlayController::instance.get();
    return GameManager::GameOver || (rating && rating->totalStars > 0);
}

int TutorialLevel::shownPanel() const {
    for (size_t i = 0; i < tutPanel.size(); ++i)
        if (tutPanel[i] && tutPanel[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

void TutorialLevel::SetPanel(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(tutPanel.size())) return;
    if (ws::GameObject* panel = tutPanel[static_cast<size_t>(index)].get()) panel->SetActive(active);
}

void TutorialLevel::HideAll() {
    for (size_t i = 0; i < tutPanel.size(); ++i) SetPanel(static_cast<int>(i), false);
    if (openingHint) openingHint->SetActive(false);
}

// A step that comes after the level was rated or lost (a bird shot in the last seconds, a
// shot dog) would put a panel over the result and unfreeze the level behind it; the guide
// is over by then, so it only clears its panels away.
void TutorialLevel::PanelSelect(int panelSelect, bool autoAdvance) {
    if (finished()) return HideAll();
    if (panelSelect >= kPanels) {
        StartRoutine(LevelClear());
        return;
    }
    ws::Time::SetTimeScale(1);
    if (openingHint) openingHint->SetActive(false);
    for (size_t i = 0; i < tutPanel.size(); ++i)
        SetPanel(static_cast<int>(i), static_cast<int>(i) == panelSelect);
    ws::Log::Info("Tutorial panel " + std::to_string(panelSelect));
    if (autoAdvance) StartRoutine(TurnOffPanel(panelSelect));
}

void TutorialLevel::TimeScaleIncrease(int nextPanel, bool nextPanelActive) {
    if (finished()) return HideAll();
    // The player has moved on (a pellet can down a bird before the sight ever rested on
    // one): the opening hint goes now, not with the next panel five seconds later.
    if (openingHint) openingHint->SetActive(false);
    SetPanel(nextPanel - 1, false);
    ws::Time::SetTimeScale(1);
    StartRoutine(NextPanelActive(nextPanel, nextPanelActive));
}

void TutorialLevel::ZeroTimeScale() {
    if (finished()) return;
    ws::Time::SetTimeScale(1);
}

ws::Routine TutorialLevel::NextPanelActive(int nextPanel, bool nextPanelActive) {
    co_await ws::WaitForSecondsRealtime{kNextPanelAfter};
    PanelSelect(nextPanel, nextPanelActive);
}

ws::Routine TutorialLevel::TurnOffPanel(int panelSelect) {
    co_await ws::WaitForSecondsRealtime{kPanelShownFor};
    if (finished()) {
        HideAll();
        co_return;
    }
    ws::Time::SetTimeScale(1);
    SetPanel(panelSelect, false);
    TimeScaleIncrease(panelSelect + 1, true);
}

ws::Routine TutorialLevel::LevelClear() {
    co_await ws::WaitForSecondsRealtime{0};
    // Rated once: by the guide's end, unless the countdown or a lost level came first.
    if (finished()) {
        HideAll();
        co_return;
    }
    if (GamePlayController* rating = GamePlayController::instance.get()) rating->LevelClear();
}
