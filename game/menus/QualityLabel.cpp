/*
 * Reads the quality level every frame and clamps it to the three names, so the lookup stays in
 * bounds.
 */
#include "game/menus/QualityLabel.h"

#include "platform/app.h"
#include "platform/ui.h"

void QualityLabel::Update() {
    static constexpr const char* kNames[] = {"Low", "Medium", "High"};
    int q = ws::App::qualityLevel();
    if (auto* text = GetComponent<ws::Text>())
        text->text = std::string("Now: ") + kNames[q < 0 ? 0 : (q > 2 ? 2 : q)];
}
