// The level countdown. It counts scaled time, so it all but stops while the level is paused
// or cleared, and when it falls below one second it has the level rated, once.
#pragma once

#include <string>

#include "platform/component.h"

namespace ws {
class Text;
}  // namespace ws

class SimpleTimer : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<SimpleTimer>& t);

    float targetTime = 60.0f;  // seconds left
    bool oneTime = false;      // true while the countdown runs

    void Start() override;
    void Update() override;

private:
    ws::Ref<ws::Text> text_;  // the widget on this object, found on first use
    // The whole seconds last shown and their text, built anew only when they change.
    long long shownSeconds_ = 0;
    std::string shown_;
};
