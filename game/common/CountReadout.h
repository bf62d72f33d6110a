// A "done/of" counter on a text widget, rewritten every frame but only built anew when its
// figures change or something else wrote over the text.
#pragma once

#include <climits>
#include <string>

#include "platform/ui.h"

class CountReadout {
public:
    void Show(ws::Text* text, int done, int of) {
        if (!text) return;
        if (done != done_ || of != of_) {
            done_ = done;
            of_ = of;
            shown_ = std::to_string(done) + "/" + std::to_string(of);
        }
        if (text->text != shown_) text->text = shown_;
    }

private:
    int done_ = INT_MIN, of_ = INT_MIN;
    std::string shown_;
};
