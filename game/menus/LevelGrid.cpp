/*
 * Builds the level buttons from the level table and hands them to the menu. Awake makes the
 * buttons, wires their presses and fills the menu's levelStars and GraphicArray; Start walks
 * GraphicArray to set the padlocks, so it depends on Awake having run. Table rows and the numbers
 * on show start at 1, while list positions and the value sent by a press start at 0.
 */
#include "game/menus/LevelGrid.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/common/SavedKeys.h"
#include "game/menus/MenuManger.h"
#include "game/menus/ScrollSnapRect.h"
#include "platform/assets.h"
#include "platform/levels.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace {
ws::GameObject* Child(ws::GameObject* go, const char* name) {
    ws::Transform* t = go->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

void LevelGrid::Reflect(ws::TypeBuilder<LevelGrid>& t) {
    t.field("menu", &LevelGrid::menu)
        .field("pages", &LevelGrid::pages)
        .field("buttonTemplate", &LevelGrid::buttonTemplate)
        .field("columns", &LevelGrid::columns)
        .field("cell", &LevelGrid::cell);
}

// Six buttons in 4 columns of 240 by 250 make 2 rows. Index 5 falls in row 1, column 1, and that
// row holds 2 buttons, so x is (1 - 0.5) * 240 = 120 and y is (0.5 - 1) * 250 = -125. Rows run
// downwards from the top.
ws::Vector2 LevelGrid::CellPosition(int index, int count, int columns, ws::Vector2 cell) {
    if (columns < 1) columns = 1;
    int rows = (count + columns - 1) / columns;
    int row = index / columns, col = index % columns;
    // A short last row is centred too.
    int inRow = row == rows - 1 ? count - row * columns : columns;
    float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * cell.x;
    float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * cell.y;
    return {x, y};
}

// Joins neighbours with the same ground into one run: Meadow, Meadow, Wetland from number 6 gives
// "Meadow 6–7 · Wetland 8". A ground that returns after another one starts a new run.
std::string LevelGrid::GroundsLine(const std::vector<std::string>& grounds, int firstNumber) {
    std::string line;
    for (size_t i = 0; i < grounds.size();) {
        size_t end = i;
        while (end + 1 < grounds.size() && grounds[end + 1] == grounds[i]) ++end;
        const int from = firstNumber + static_cast<int>(i),
                  to = firstNumber + static_cast<int>(end);
        if (!line.empty()) line += "  \u00b7  ";
        line += grounds[i] + " " + std::to_string(from);
        if (to > from) line += "\u2013" + std::to_string(to);
        i = end + 1;
    }
    return line;
}

void LevelGrid::Awake() {
    MenuManger* m = menu.get();
    if (!m || !pages || !buttonTemplate) return;
    m->levelStars.clear();
    m->GraphicArray.clear();
    const int levels = ws::Levels::count();
    const int pageCount = pages->childCount();
    if (pageCount == 0) return;
    std::vector<int> perPage(static_cast<size_t>(pageCount), 0);
    // Missions beyond the last page are put on the last page, which keeps the index inside the
    // per-page lists.
    auto pageOf = [&](int mission) { return std::min(ScrollSnapRect::PageOfMission(mission), pageCount - 1); };
    // The full count per page is needed before the first button is placed, because CellPosition
    // centres the rows by it.
    for (int i = 0; i < levels; ++i) ++perPage[static_cast<size_t>(pageOf(i))];
    std::vector<int> placed(static_cast<size_t>(pageCount), 0);
    std::vector<std::vector<std::string>> pageGrounds(static_cast<size_t>(pageCount));
    std::vector<int> pageFirst(static_cast<size_t>(pageCount), 0);
    for (int i = 0; i < levels; ++i) {
        int page = pageOf(i);
        const std::string ground = ws::Levels::Row(i + 1).ground;
        auto& onPage = pageGrounds[static_cast<size_t>(page)];
        if (onPage.empty()) pageFirst[static_cast<size_t>(page)] = i + 1;
        onPage.push_back(ground);
        ws::GameObject* go = ws::Instantiate(buttonTemplate.get(), pages->GetChild(page));
        if (!go) continue;
        go->set_name("Level" + std::to_string(i + 1));
        if (auto* rt = go->GetComponent<ws::RectTransform>())
            rt->anchoredPosition = CellPosition(placed[static_cast<size_t>(page)]++,
                                                perPage[static_cast<size_t>(page)], columns, cell);
        if (ws::GameObject* number = Child(go, "Number"))
            if (auto* text = number->GetComponent<ws::Text>()) text->text = std::to_string(i + 1);
        if (ws::GameObject* view = Child(go, "Ground"))
            if (auto* image = view->GetComponent<ws::Image>())
                image->sprite = ws::Assets::Find<ws::Sprite>("Icon/Ground/" + ground);
        if (auto* button = go->GetComponent<ws::Button>())
            button->onClick.push_back({m->gameObject(), "MenuManger", "Level_selected", ws::Value(i)});
        // A button without a "Stars" child still adds an empty entry, so both lists keep the same
        // positions.
        m->levelStars.emplace_back(Child(go, "Stars"));
        m->GraphicArray.emplace_back(go);
    }
    for (int p = 0; p < pageCount; ++p)
        if (ws::GameObject* label = Child(pages->GetChild(p)->gameObject(), "Grounds"))
            if (auto* text = label->GetComponent<ws::Text>())
                text->text = GroundsLine(pageGrounds[static_cast<size_t>(p)],
                                         pageFirst[static_cast<size_t>(p)]);
}

// A padlock on every level the player cannot start yet.
void LevelGrid::Start() {
    MenuManger* m = menu.get();
    if (!m) return;
    const int cleared = ws::Prefs::GetInt(SavedKeys::Key::levelscleared);
    for (size_t i = 0; i < m->GraphicArray.size(); ++i) {
        ws::GameObject* go = m->GraphicArray[i].get();
        if (!go) continue;
        // With 3 levels cleared, positions 0 to 3 are open, which are levels 1 to 4, and the
        // padlocks begin at level 5.
        if (ws::GameObject* lock = Child(go, "Lock")) lock->SetActive(cleared < static_cast<int>(i));
    }
}
