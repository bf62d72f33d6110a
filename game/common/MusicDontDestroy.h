// The background music: the first music object keeps playing across scene loads, and a
// music object that a later scene brings along is destroyed. Shared, since the menu and
// every level scene carry one.
#pragma once

#include "platform/component.h"

class MusicDontDestroy : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<MusicDontDestroy>&) {}
    inline static ws::Ref<MusicDontDestroy> instance;

    void Awake() override;
};
