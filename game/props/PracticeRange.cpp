/*
 * Prepares the inventory in Awake from the gun number that RangeVisit carries over, then waits for
 * Escape or the "Leave" operation to go back to the main menu.
 */
#include "game/props/PracticeRange.h"

#include "game/common/HookSlots.h"
#include "game/common/RangeVisit.h"
#include "game/player/weaponselector.h"
#include "platform/input.h"
#include "platform/scenes.h"

void PracticeRange::Reflect(ws::TypeBuilder<PracticeRange>& t) {
    t.field("inventory", &PracticeRange::inventory).operation("Leave", &PracticeRange::Leave);
}

void PracticeRange::Awake() {
    hooks.DestroyBanner();  // as in a level: nothing over the view while shooting
    weaponselector* inv = inventory.get();
    if (!inv) return;
    inv->HaveWeapons.assign(inv->Weapons.size(), 1);
    const int gun = RangeVisit::gun;
    // An index outside the weapon list, such as the -1 that Leave writes, keeps the inventory's
    // own choice.
    if (gun >= 0 && gun < static_cast<int>(inv->Weapons.size())) inv->currentweapon = inv->weaponSelect = gun;
}

void PracticeRange::Update() {
    if (ws::Input::GetKeyDown(ws::KeyCode::Escape)) Leave();
}

void PracticeRange::Leave() {
    RangeVisit::gun = -1;
    if (!ws::Scenes::current()) ws::Scenes::LoadAsync("MainMenu");
}
