// On a "Watch a video" button: its click binding calls ShowVideo here, which asks the live
// ad controller. A binding straight to the controller would die with the scene copy the
// controller removes when it comes back to a scene that holds one.
#pragma once

#include "platform/component.h"

class RewardVideoButton : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<RewardVideoButton>& t);
    void ShowVideo();
};
