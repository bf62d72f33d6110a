// The weapons the player holds in a level. At the start it brings the gun chosen in the
// shop into the hand; it keeps each weapon's reserve count and the grenades, writes the
// ammunition and grenade read-outs, shows the crosshair, puts the weapon away on a ladder,
// and runs the weapon wheel: rows of weapon icons stepped through with the movement axes,
// confirmed with "Fire1". The weapons are objects under the player, each with a weapon
// script that reports to this component and answers "doRetract", "doNormal" and
// "pickAmmo".
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/ui.h"

class playercontroller;

class weaponselector : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<weaponselector>& t);

    static constexpr int kStartGrenades = 10;
    static constexpr float kSwitchDelay = 0.5f;
    static constexpr float kHideDelay = 0.15f;
    static constexpr int kSpriteCount = 33;  // every index the shipped rows use

    std::vector<ws::Ref<ws::GameObject>> Weapons;  // in shop order
    std::vector<int> HaveWeapons;                  // one flag per weapon
    std::vector<int> WeaponsAmmo;                  // reserve per weapon; -1 shows no count
    // The wheel's rows, from the prefab: `wheelWeapons` lists weapon indexes (and indexes
    // into `weaponsprites`) row after row, `wheelRowSizes` how many of them each row takes.
    std::vector<int> wheelRowSizes;
    std::vector<int> wheelWeapons;
    int grenade = kStartGrenades;
    float lastGrenade = 0;  // level time of the last throw, written by the weapons
    float selectInterval = 0.2f;
    float nextselect = 0;
    // The weapon in hand: the one the next selectWeapon puts away, and whose ammunition the
    // read-out shows.
    int previousWeapon = 0;
    std::shared_ptr<ws::AudioClip> switchsound;
    ws::Ref<ws::AudioSource> myaudioSource;
    std::shared_ptr<ws::AudioClip> uiswitchsound, uiswitchsound2;
    ws::Ref<ws::AudioSource> myaudio;
    bool canswitch = true;     // cleared by the weapons during a reload
    bool hideweapons = false;  // set by the movement component on a ladder
    bool oldhideweapons = false;
    ws::Ref<ws::Text> ammotext, grenadetext;
    int currentammo = 0;  // magazine of the weapon in hand
    int oldAmmo = 0, oldTotalAmmo = 0;
    ws::Ref<ws::GameObject> AIM;
    ws::Ref<ws::GameObject> mycanvas;  // parent of the wheel's items
    bool inventoryOn = false, oldinventoryOn = false;
    // The trigger press under way is held back (it began on a panel, a button or the wheel)
    // and fires nothing until it is let go; read and written by the weapon in hand.
    bool triggerHeldBack = false;
    ws::Color selectColor = ws::Color::white();
    ws::Color deselectColor{1, 1, 1, 0.5f};
    ws::Color selectedrowColor{1, 1, 1, 0.8f};
    // An item is a tile with its icon on a child "Icon"; the chosen gun's tile takes this
    // colour, the others keep the template's.
    ws::Color selectedTileColor{0.72f, 0.5f, 0.14f, 0.88f};
    ws::Vector2 selectedposition, vertical1, vertical2, horizontal1, horizontal2;
    std::vector<std::shared_ptr<ws::Sprite>> weaponsprites;
    // One name per weapon index, shown by the wheel's items under their icons.
    std::vector<std::string> weaponNames;
    ws::Ref<ws::GameObject> weaponsprite;  // template of one wheel item
    int currentweapon = 0;                 // carried gun at start; position in the row on the wheel
    int currentrow = 0;
    ws::Ref<ws::GameObject> sUI, vUI1, vUI2, hUI1, hUI2;
    int vUI1number = 0, vUI2number = 0, hUI1number = 0, hUI2number = 0;
    int weaponIndex = 0;  // chosen on the wheel
    std::vector<std::vector<std::shared_ptr<ws::Sprite>>> categorieslist;
    ws::Ref<playercontroller> playercontrol;
    int weaponSelect = 0;  // the shop's choice

    void PickAmmo(int index, int amount);
    void InitCurrentWeaponAmmo(int amount);
    void UpdateCurrentWeaponAmmo(int amount);
    void showAIM(bool show);
    void playSwithSound();
    ws::Routine selectWeapon(int index);
    // Puts the weapon in hand away at once and brings out the one at `index`.
    void BringOut(int index);
    ws::Routine hidecurrentWeapon(int index);
    ws::Routine unhidecurrentWeapon(int index);

    // The rows as read at wake-up: rows without an entry are left out.
    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::span<const int> Row(int row) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::vector<std::vector<int>> rows_;

    void ReadRows();
    ws::GameObject* WeaponAt(int index) const;
    int AmmoAt(int index) const;
    void UpdateReadouts();
    void RunWheel();
    // The wheel item a finger went down on this frame, if any: touch screens have no arrows,
    // so a tap on a gun of the open wheel steps to it, and a tap on the middle one takes it.
    ws::GameObject* TappedItem() const;
    void StepRowBack();
    // One step of the wheel, with its click: to a row (its first weapon), or to an entry of
    // the row; wrapping is WrapWheel's.
    void StepToRow(int row);
    void StepToWeapon(int entry);
    void WrapWheel();
    void ShowWheelImages();
    std::shared_ptr<ws::Sprite> SpriteAt(int row, int entry) const;
    // The name of the weapon at `entry` of `row` (clamped as SpriteAt), or "".
    std::string NameAt(int row, int entry) const;
    static void ShowOn(ws::GameObject* item, const std::shared_ptr<ws::Sprite>& sprite,
                       const std::string& name);
    ws::GameObject* MakeItem(ws::Color tint, int row, int entry, ws::Vector2 position);
    void SetWheelActive(bool active);
    void LiftWheel();
    void PlayOn(ws::AudioSource* source, const std::shared_ptr<ws::AudioClip>& clip);
};
