// The level countdown. It counts scaled time, so it all but stops while the level is paused
// or cleared, and when it falls below one second it has the level rated, once.
#pragma once

#include "platform/component.h"

class SimpleTimer : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<SimpleTimer>& t);

    float targetTime = 60.0f;  // seconds left
    bool oneTime = false;      // true while the countdown runs

    void Start() override;
    void Update() override;
};
