/*
 * Enters the menu components into the type registry, pairing each class with a string of the same
 * spelling. The work is one flat run of calls with no conditions, and a type can be found under
 * its string only after RegisterMenusTypes has run. A new component needs its header above and a
 * line here.
 */
#include "game/menus/register.h"

#include "game/menus/BackButton.h"
#include "game/menus/ButtonClickSound.h"
#include "game/menus/ItemShop.h"
#include "game/menus/LevelGrid.h"
#include "game/menus/LoadingPercentage.h"
#include "game/menus/MenuCameraTurn.h"
#include "game/menus/MenuManger.h"
#include "game/menus/MissionObjectiveText.h"
#include "game/menus/ObjectivesPanel.h"
#include "game/menus/PageSelection.h"
#include "game/menus/QualityLabel.h"
#include "game/menus/ModelSpecs.h"
#include "game/menus/ScrollSnapRect.h"
#include "game/menus/ShopStage.h"
#include "game/menus/Store.h"
#include "game/menus/TaptoContinue.h"
#include "game/menus/UnlockingSeason.h"

// The animated panel the menus build on is registered with the shared pieces.
void RegisterMenusTypes() {
    // The string is a plain literal that the compiler does not compare with the class, so renaming
    // a class leaves the registered name as it was.
    ws::RegisterType<MenuManger>("MenuManger");
    ws::RegisterType<ObjectivesPanel>("ObjectivesPanel");
    ws::RegisterType<MissionObjectiveText>("MissionObjectiveText");
    ws::RegisterType<Store>("Store");
    ws::RegisterType<UnlockingSeason>("UnlockingSeason");
    ws::RegisterType<LoadingPercentage>("LoadingPercentage");
    ws::RegisterType<LoadingPercentage1>("LoadingPercentage1");
    ws::RegisterType<TaptoContinue>("TaptoContinue");
    ws::RegisterType<ScrollSnapRect>("ScrollSnapRect");
    ws::RegisterType<PageSelection>("PageSelection");
    ws::RegisterType<LevelGrid>("LevelGrid");
    ws::RegisterType<BackButton>("BackButton");
    ws::RegisterType<MenuCameraTurn>("MenuCameraTurn");
    ws::RegisterType<ButtonClickSound>("ButtonClickSound");
    ws::RegisterType<QualityLabel>("QualityLabel");
    // These three have no header of their own name in the list above; one of the included headers
    // declares them, as with LoadingPercentage1.
    ws::RegisterType<BirdSelection>("BirdSelection");
    ws::RegisterType<DogModels>("DogModels");
    ws::RegisterType<GunSelection>("GunSelection");
    ws::RegisterType<ModelSpecs>("ModelSpecs");
    // The last five types all come from ShopStage.h.
    ws::RegisterType<SelectionPaneling>("SelectionPaneling");
    ws::RegisterType<EquippedWeapon>("EquippedWeapon");
    ws::RegisterType<RevolvingGuns>("RevolvingGuns");
    ws::RegisterType<ShopStageView>("ShopStageView");
    ws::RegisterType<DogSkinSelection>("DogSkinSelection");
}
