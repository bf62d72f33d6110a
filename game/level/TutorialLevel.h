// The first level's guide: seven instruction panels shown one at a time. Panels 0 to 2
// answer the player's first aim at a bird, first kill and first sending of the dog; the
// first reload starts panels 3 to 6, each on screen for a few seconds, and after the last
// one the level is rated. Every wait runs on real time, so pausing never delays a panel,
// and every step puts the level back to normal speed. The hunt and the weapons reach it
// through the tutorial's hook slots, which it fills only in the tutorial level.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/routine.h"

class TutorialLevel : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<TutorialLevel>& t);

    static constexpr int kPanels = 7;
    static constexpr float kNextPanelAfter = 5.0f;  // real seconds before a panel follows
    static constexpr float kPanelShownFor = 4.0f;   // real seconds a timed panel stays

    std::vector<ws::Ref<ws::GameObject>> tutPanel;  // indices 0..6
    // What to do before anything has happened (look around, aim at a bird): shown from the
    // start until the first panel.
    ws::Ref<ws::GameObject> openingHint;
    inline static ws::Ref<TutorialLevel> instance;

    void PanelSelect(int panelSelect, bool autoAdvance);
    void TimeScaleIncrease(int nextPanel, bool nextPanelActive);
    void ZeroTimeScale();

    // The panel on screen, or -1.
    int shownPanel() const;
    // True once the level has been rated or lost: the guide has nothing more to say.
    bool finished() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    ws::Routine NextPanelActive(int nextPanel, bool nextPanelActive);
    ws::Routine TurnOffPanel(int panelSelect);
    ws::Routine LevelClear();
    void SetPanel(int index, bool active);
    void HideAll();
};
