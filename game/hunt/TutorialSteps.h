// The hunt's three calls into the tutorial of the first level. Each goes to the live
// tutorial and is skipped while there is none (any other level, or a first level built
// without one), so the callers need no check of their own.
#pragma once

namespace TutorialSteps {

// True in the tutorial level, the scene "Level1".
bool InTutorialLevel();

void ZeroTimeScale();
void PanelSelect(int panelSelect, bool autoAdvance);
void TimeScaleIncrease(int nextPanel, bool nextPanelActive);

}  // namespace TutorialSteps
