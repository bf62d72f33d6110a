// A bomb placed by the remote detonator. Set off, it waits a moment and explodes where it
// lies (on whatever it was stuck to).
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/routine.h"

class remotebomb : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<remotebomb>& t);

    float waitdetonate = 0.8f;          // scaled seconds from the signal to the bang
    ws::Ref<ws::GameObject> explosion;  // template

    // The signal; a second one while the first is under way changes nothing.
    void detonate();
    void explode() { detonate(); }
    bool Detonating() const { return detonating_; }

private:
    bool detonating_ = false;
    ws::Routine Countdown();
};
