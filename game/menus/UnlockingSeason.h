// Two lock images of the level selection that the star total lifts: each is hidden once
// "TotalStars" reaches its threshold.
#pragma once

#include "platform/component.h"

class UnlockingSeason : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<UnlockingSeason>& t);

    ws::Ref<ws::GameObject> lockedImage, lockedImage2;
    int starsUnlocked1 = 0;
    int starsUnlocked = 0;

    void Start() override;
};
