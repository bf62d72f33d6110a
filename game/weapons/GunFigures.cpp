/*
 * Shows the chosen gun's figures in a text. LateUpdate watches the saved selection and, when it
 * changes, asks Figures for the lines, which come from the weapon's own ShopFigures or else from
 * its fields and timings.
 */
#include "game/weapons/GunFigures.h"

#include <cstdio>

#include "game/common/SavedKeys.h"
#include "game/player/weaponselector.h"
#include "game/weapons/FirearmScript.h"
#include "platform/animation.h"
#include "platform/prefs.h"
#include "platform/ui.h"

void GunFigures::Reflect(ws::TypeBuilder<GunFigures>& t) {
    t.field("player", &GunFigures::player).field("text", &GunFigures::text);
}

std::string GunFigures::Figures(int index) const {
    const weaponselector* inventory = player ? player->GetComponent<weaponselector>() : nullptr;
    if (!inventory || index < 0 || index >= static_cast<int>(inventory->Weapons.size())) return {};
    const ws::GameObject* gun = inventory->Weapons[static_cast<size_t>(index)].get();
    const FirearmScript* f = gun ? gun->GetComponent<FirearmScript>() : nullptr;
    if (!f) return {};
    if (std::string own = f->ShopFigures(); !own.empty()) return own;
    // The gun's own rate and reload; the magazine is what the gun starts with.
    const float cycle = f->ShotCycle();
    const float reload = f->FullReload();
    char out[256];
    // A cycle of 0.5 s shows as 2.0 a second; a cycle of 0 shows as 0.0 instead of dividing by
    // zero.
    std::snprintf(out, sizeof out, "Damage: %.0f%s\nFire rate: %.1f a second\nMagazine: %d\nReload: %.1f s\nSpread: %.2f",
                  f->damage, f->projectilecount > 1 ? (" x " + std::to_string(f->projectilecount)).c_str() : "",
                  cycle > 0 ? 1.0f / cycle : 0.0f, f->currentammo, reload, f->spreadNormal);
    return out;
}

void GunFigures::LateUpdate() {
    const int index = ws::Prefs::GetInt(SavedKeys::Key::GunSelected2);
    // Without a text, shown_ stays as it was, so the figures are still filled in once there is
    // one.
    if (index == shown_ || !text) return;
    shown_ = index;
    text->text = Figures(index);
}
