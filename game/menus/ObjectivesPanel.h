// The main menu's mission description: what the selected mission asks (or that it is a
// bonus level) and the gun, bird and dog the player takes along. The mission table comes
// from the level table, so it describes the same targets the level scenes use.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

// One mission as the menu describes it.
struct myConditions {
    int hunt = 0;
    int time = 0;
    int points = 0;
    int fetched = 0;
    bool bonusLevel = false;
};

class ObjectivesPanel : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<ObjectivesPanel>& t);

    std::vector<myConditions> condition;  // by mission index
    ws::Ref<ws::GameObject> first, second, third, fourth;
    ws::Ref<ws::GameObject> equipped1, equipped2, equipped3;
    // Display names, indexed like the shop's entries.
    std::vector<std::string> gunName, birdName, dogName;
    // Written by the shop's naming operations; the panel does not read them.
    std::string gun, bird, dog;
    inline static ws::Ref<ObjectivesPanel> instance;

    void MissionObjective(int missionNumber);
    void MainMenuPanelLevelClear();

    void Awake() override;
    void Start() override;
    void Update() override;

    // The mission table of the level table's rows, in order.
    static std::vector<myConditions> MissionTable();
};
