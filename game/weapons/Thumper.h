// A double-barrelled gun: the right barrel fires first, then the left, each from its own
// muzzle. Two reloads: after both shots the gun breaks open for both (`reloadAnim`, both
// shells out), after one shot a "Reload" press refills the right barrel only
// (`reloadOneAnim`). The barrels' loaded shells are `rightclip` and `leftclip`.
#pragma once

#include "game/weapons/FirearmScript.h"

class Thumper : public FirearmScript {
public:
    static void Reflect(ws::TypeBuilder<Thumper>& t);
    static constexpr int kBarrels = 2;

    Thumper() { currentammo = clipSize = kBarrels; }

    ws::Ref<ws::GameObject> leftmuzzle, rightmuzzle, leftclip, rightclip;
    std::shared_ptr<ws::AnimationClip> reloadOneAnim;
    int ammoToReload = 20;  // kept with the level designs; a reload fills the fired barrels

    void fire() override;

protected:
    std::shared_ptr<ws::AnimationClip> ReloadClip() const override;
    void ReloadStarted(float length) override;

private:
    ws::Routine ShellsOut(float seconds, bool both);
};
