// Shows one of several page objects, chosen from "LevelNumber" (1-9: the first, 10-19: the
// second, 20-30: the third, anything else: the first).
#pragma once

#include <vector>

#include "platform/component.h"

class PageSelection : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<PageSelection>& t);

    std::vector<ws::Ref<ws::GameObject>> pageSelection;
    int pageNumber = 0;

    void Awake() override;

    static int PageFor(int levelNumber);
};
