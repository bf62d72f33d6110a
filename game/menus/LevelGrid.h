// Lays out one level button per row of the level table on the level pages, so a level
// added to the table gets its button: each page holds the missions the paged view puts
// there, in a centred grid. The menu's star holders and button graphics come from here.
// Each button shows a view of its hunting ground ("Icon/Ground/<ground>" in its child
// "Ground"), and a page's child "Grounds" names the grounds it holds with their levels.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

class MenuManger;

class LevelGrid : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<LevelGrid>& t);

    ws::Ref<MenuManger> menu;
    ws::Ref<ws::Transform> pages;          // its children are the pages, in order
    ws::Ref<ws::GameObject> buttonTemplate;  // children "Number", "Stars" (3 icons), "Lock"
    int columns = 4;
    ws::Vector2 cell{240, 250};  // distance between neighbouring buttons

    void Awake() override;
    void Start() override;

    // Where button `index` of `count` on a page sits, relative to the page centre.
    static ws::Vector2 CellPosition(int index, int count, int columns, ws::Vector2 cell);
    // The line naming the grounds of consecutive levels, the first numbered `firstNumber`:
    // "Meadow 6–10 · Wetland 11–13".
    static std::string GroundsLine(const std::vector<std::string>& grounds, int firstNumber);
};
