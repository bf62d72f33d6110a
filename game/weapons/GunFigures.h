// The figures a hunter compares for the chosen gun in the shop (damage, rate of fire,
// magazine, reload time, spread), read from the gun's own fields in the player template,
// so they are always what the gun does in a level.
#pragma once

#include <string>

#include "platform/component.h"

namespace ws {
class Text;
}

class GunFigures : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<GunFigures>& t);
    ws::Ref<ws::GameObject> player;  // the player template whose inventory holds the guns
    ws::Ref<ws::Text> text;

    // The figures of gun `index`, one per line; empty when the template has no such gun.
    std::string Figures(int index) const;
    void LateUpdate() override;

private:
    int shown_ = -1;
};
