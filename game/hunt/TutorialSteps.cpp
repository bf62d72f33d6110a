#include "game/hunt/TutorialSteps.h"

#include "platform/scenes.h"

// The tutorial component belongs to the level flow and may not be built yet; until it is,
// every call finds no live tutorial.
#if __has_include("game/level/TutorialLevel.h")
#include "game/level/TutorialLevel.h"
#define WS_HUNT_HAS_TUTORIAL 1
#else
#define WS_HUNT_HAS_TUTORIAL 0
#endif

namespace TutorialSteps {

bool InTutorialLevel() { return ws::Scenes::activeName() == "Level1"; }

void ZeroTimeScale() {
#if WS_HUNT_HAS_TUTORIAL
    if (TutorialLevel* t = TutorialLevel::instance.get()) t->ZeroTimeScale();
#endif
}

void PanelSelect([[maybe_unused]] int panelSelect, [[maybe_unused]] bool autoAdvance) {
#if WS_HUNT_HAS_TUTORIAL
    if (TutorialLevel* t = TutorialLevel::instance.get()) t->PanelSelect(panelSelect, autoAdvance);
#endif
}

void TimeScaleIncrease([[maybe_unused]] int nextPanel, [[maybe_unused]] bool nextPanelActive) {
#if WS_HUNT_HAS_TUTORIAL
    if (TutorialLevel* t = TutorialLevel::instance.get())
        t->TimeScaleIncrease(nextPanel, nextPanelActive);
#endif
}

}  // namespace TutorialSteps
