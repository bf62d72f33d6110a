/*
 * Keeps the carried weapons, their reserve ammunition and the wheel that switches between them.
 * Awake cuts the wheel's flat weapon list into rows and picks the saved gun; Start brings that gun
 * out and builds the five wheel items, hidden until the wheel opens. Update compares inventoryOn
 * and hideweapons with their old values and starts a routine on a difference, so weapons change
 * after a delay. previousWeapon is the weapon in hand and the slot the ammunition calls write to,
 * while currentrow and currentweapon are a place on the wheel that RunWheel turns into
 * weaponIndex.
 */
#include "game/player/weaponselector.h"

#include <algorithm>

#include "game/common/SavedKeys.h"
#include "game/player/playercontroller.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

void SendToWeapon(ws::GameObject* weapon, const char* message) {
    if (weapon) weapon->BroadcastMessage(message, {}, ws::SendMessageOptions::DontRequireReceiver);
}

// The image that shows an item's icon: its child "Icon"'s, or without one the item's own.
ws::Image* IconOf(ws::GameObject* item) {
    if (!item) return nullptr;
    if (ws::Transform* icon = item->transform()->Find("Icon"))
        if (auto* image = icon->gameObject()->GetComponent<ws::Image>()) return image;
    return item->GetComponent<ws::Image>();
}

// The tile behind an item's icon, if the item has one.
ws::Image* TileOf(ws::GameObject* item) {
    // An own image counts as a tile only when IconOf found a different one; otherwise it is the
    // icon itself, and colouring it as a tile would overwrite the icon's tint.
    auto* own = item ? item->GetComponent<ws::Image>() : nullptr;
    return own && own != IconOf(item) ? own : nullptr;
}

// Wraps an index into 0..count-1 the way the wheel does: one step past either end comes
// back in at the other, and anything further is clamped.
int WrapIndex(int i, int count) {
    // With count 5, index 5 becomes 0 and 6 becomes 1, -1 and -3 both become 4, and 11 drops to 6
    // and is clamped to 4. count must be at least 1, or the clamp has no valid range.
    if (i > count - 1) i -= count;
    if (i < 0) i = count - 1;
    return ws::Mathf::Clamp(i, 0, count - 1);
}

}  // namespace

std::span<const int> weaponselector::Row(int row) const {
    if (rows_.empty()) return {};
    return rows_[static_cast<size_t>(ws::Mathf::Clamp(row, 0, RowCount() - 1))];
}

// Cuts wheelWeapons into consecutive rows: sizes 3 and 2 give entries 0-2 and 3-4. The old rows
// are cleared first, so a second call rebuilds rather than appends.
void weaponselector::ReadRows() {
    rows_.clear();
    size_t next = 0;
    for (int size : wheelRowSizes) {
        if (size <= 0) continue;
        const size_t end = std::min(wheelWeapons.size(), next + static_cast<size_t>(size));
        if (end - next < static_cast<size_t>(size))
            ws::Log::Error(
                "weaponselector: the wheel's rows ask for more weapons than "
                "wheelWeapons lists; the last row is cut short");
        // A row left with nothing is dropped, so each stored row has at least one entry. RunWheel
        // and WrapWheel rely on that when they index a row or clamp to its size.
        if (end > next)
            rows_.emplace_back(wheelWeapons.begin() + static_cast<long>(next),
                               wheelWeapons.begin() + static_cast<long>(end));
        next = end;
    }
}

void weaponselector::Reflect(ws::TypeBuilder<weaponselector>& t) {
    t.field("Weapons", &weaponselector::Weapons)
        .field("HaveWeapons", &weaponselector::HaveWeapons)
        .field("WeaponsAmmo", &weaponselector::WeaponsAmmo)
        .field("wheelRowSizes", &weaponselector::wheelRowSizes)
        .field("wheelWeapons", &weaponselector::wheelWeapons)
        .field("grenade", &weaponselector::grenade)
        .field("lastGrenade", &weaponselector::lastGrenade)
        .field("selectInterval", &weaponselector::selectInterval)
        .field("nextselect", &weaponselector::nextselect)
        .field("previousWeapon", &weaponselector::previousWeapon)
        .field("switchsound", &weaponselector::switchsound)
        .field("myaudioSource", &weaponselector::myaudioSource)
        .field("uiswitchsound", &weaponselector::uiswitchsound)
        .field("uiswitchsound2", &weaponselector::uiswitchsound2)
        .field("myaudio", &weaponselector::myaudio)
        .field("canswitch", &weaponselector::canswitch)
        .field("hideweapons", &weaponselector::hideweapons)
        .field("oldhideweapons", &weaponselector::oldhideweapons)
        .field("ammotext", &weaponselector::ammotext)
        .field("grenadetext", &weaponselector::grenadetext)
        .field("currentammo", &weaponselector::currentammo)
        .field("oldAmmo", &weaponselector::oldAmmo)
        .field("oldTotalAmmo", &weaponselector::oldTotalAmmo)
        .field("AIM", &weaponselector::AIM)
        .field("mycanvas", &weaponselector::mycanvas)
        .field("inventoryOn", &weaponselector::inventoryOn)
        .field("oldinventoryOn", &weaponselector::oldinventoryOn)
        .field("selectColor", &weaponselector::selectColor)
        .field("deselectColor", &weaponselector::deselectColor)
        .field("selectedrowColor", &weaponselector::selectedrowColor)
        .field("selectedTileColor", &weaponselector::selectedTileColor)
        .field("selectedposition", &weaponselector::selectedposition)
        .field("vertical1", &weaponselector::vertical1)
        .field("vertical2", &weaponselector::vertical2)
        .field("horizontal1", &weaponselector::horizontal1)
        .field("horizontal2", &weaponselector::horizontal2)
        .field("weaponsprites", &weaponselector::weaponsprites)
        .field("weaponNames", &weaponselector::weaponNames)
        .field("weaponsprite", &weaponselector::weaponsprite)
        .field("currentweapon", &weaponselector::currentweapon)
        .field("currentrow", &weaponselector::currentrow)
        .field("sUI", &weaponselector::sUI)
        .field("vUI1", &weaponselector::vUI1)
        .field("vUI2", &weaponselector::vUI2)
        .field("hUI1", &weaponselector::hUI1)
        .field("hUI2", &weaponselector::hUI2)
        .field("vUI1number", &weaponselector::vUI1number)
        .field("vUI2number", &weaponselector::vUI2number)
        .field("hUI1number", &weaponselector::hUI1number)
        .field("hUI2number", &weaponselector::hUI2number)
        .field("weaponIndex", &weaponselector::weaponIndex)
        .field("playercontrol", &weaponselector::playercontrol)
        .field("weaponSelect", &weaponselector::weaponSelect)
        .operation("InitCurrentWeaponAmmo", &weaponselector::InitCurrentWeaponAmmo)
        .operation("UpdateCurrentWeaponAmmo", &weaponselector::UpdateCurrentWeaponAmmo)
        .operation("showAIM", &weaponselector::showAIM)
        .operation("playSwithSound", &weaponselector::playSwithSound)
        .operation("selectWeapon", &weaponselector::selectWeapon)
        .operation("hidecurrentWeapon", &weaponselector::hidecurrentWeapon)
        .operation("unhidecurrentWeapon", &weaponselector::unhidecurrentWeapon);
}

ws::GameObject* weaponselector::WeaponAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Weapons.size())) return nullptr;
    return Weapons[static_cast<size_t>(index)].get();
}

// An unknown slot reads as 0 and not as -1, since -1 is the reserve that makes UpdateReadouts
// blank the text.
int weaponselector::AmmoAt(int index) const {
    if (index < 0 || index >= static_cast<int>(WeaponsAmmo.size())) return 0;
    return WeaponsAmmo[static_cast<size_t>(index)];
}

void weaponselector::Awake() {
    ReadRows();
    weaponSelect = ws::Prefs::GetInt(SavedKeys::Key::GunSelected2);
    // The saved number may not fit the list, so it falls back to gun 0. With an empty list it is
    // left alone, and WeaponAt then answers null for it.
    if (!Weapons.empty() &&
        (weaponSelect < 0 || weaponSelect >= static_cast<int>(Weapons.size()))) {
        ws::Log::Warning("inventory: no gun " + std::to_string(weaponSelect) + ", carrying gun 0");
        weaponSelect = 0;
    }
    playercontrol = GetComponent<playercontroller>();
    for (auto& w : Weapons)
        if (ws::GameObject* go = w.get()) go->SetActive(false);
    grenade = kStartGrenades;
    currentweapon = weaponSelect;
    canswitch = true;
    HaveWeapons.assign(Weapons.size(), 1);
    // Counts that are already there are kept: a weapon may have reported its ammunition before
    // this runs, and refilling would wipe it.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::Start() {
    // Nothing is in the hand yet to be put away: the shop's gun comes out at once, so that
    // the player sees it, and its ammunition, from the level's first frame.
    BringOut(currentweapon);
    inventoryOn = oldinventoryOn = false;
    currentrow = 0;
    hUI1number = 1;
    hUI2number = 2;
    vUI1number = currentweapon + 1;
    vUI2number = currentweapon + 2;

    categorieslist.clear();
    for (int r = 0; r < RowCount(); ++r) {
        std::vector<std::shared_ptr<ws::Sprite>> row;
        // A weapon past the end of the sprite list still takes up its place with a null, so entry
        // numbers in categorieslist match those in the row.
        for (int index : Row(r))
            row.push_back(index < static_cast<int>(weaponsprites.size())
                              ? weaponsprites[static_cast<size_t>(index)]
                              : nullptr);
        categorieslist.push_back(std::move(row));
    }

    LiftWheel();
    vUI1 = MakeItem(selectedrowColor, 0, 1, vertical1);
    vUI2 = MakeItem(selectedrowColor, 0, 2, vertical2);
    hUI1 = MakeItem(deselectColor, 1, 0, horizontal1);
    hUI2 = MakeItem(deselectColor, 2, 0, horizontal2);
    // currentweapon is still an index into Weapons here, not a place in row 0. Gun 7 with a first
    // row of three is clamped to that row's last item for now, and the first RunWheel moves the
    // place to entry 0.
    sUI = MakeItem(selectColor, currentrow, currentweapon, selectedposition);
    SetWheelActive(false);
}

std::shared_ptr<ws::Sprite> weaponselector::SpriteAt(int row, int entry) const {
    if (row < 0 || row >= static_cast<int>(categorieslist.size())) return nullptr;
    const auto& r = categorieslist[static_cast<size_t>(row)];
    // A carried gun past the first row has no place in it yet; its nearest item stands in.
    if (r.empty()) return nullptr;
    return r[static_cast<size_t>(ws::Mathf::Clamp(entry, 0, static_cast<int>(r.size()) - 1))];
}

std::string weaponselector::NameAt(int row, int entry) const {
    const std::span<const int> r = Row(row);
    // Row clamps its argument, so the range is tested again here; without that, a row past the end
    // would get a name from the last row.
    if (row < 0 || row >= RowCount() || r.empty()) return {};
    const int index =
        r[static_cast<size_t>(ws::Mathf::Clamp(entry, 0, static_cast<int>(r.size()) - 1))];
    return index >= 0 && index < static_cast<int>(weaponNames.size())
               ? weaponNames[static_cast<size_t>(index)]
               : std::string();
}

// The item's own image takes the icon, a text below it (if the item has one) the name.
void weaponselector::ShowOn(ws::GameObject* item, const std::shared_ptr<ws::Sprite>& sprite,
                            const std::string& name) {
    if (!item) return;
    if (auto* image = IconOf(item)) image->sprite = sprite;
    if (auto* label = item->GetComponentInChildren<ws::Text>(true)) label->text = name;
}

ws::GameObject* weaponselector::MakeItem(ws::Color tint, int row, int entry, ws::Vector2 position) {
    ws::GameObject* templ = weaponsprite.get();
    ws::GameObject* parent = mycanvas.get();
    // Without a template or a canvas the item is null; the code that shows, colours and taps the
    // items skips nulls.
    if (!templ || !parent) return nullptr;
    ws::GameObject* item = ws::Instantiate(templ, parent->transform());
    if (auto* image = IconOf(item)) image->color = tint;
    ShowOn(item, SpriteAt(row, entry), NameAt(row, entry));
    if (auto* rect = item->GetComponent<ws::RectTransform>()) rect->anchoredPosition = position;
    return item;
}

void weaponselector::SetWheelActive(bool active) {
    for (auto* item : {sUI.get(), vUI1.get(), vUI2.get(), hUI1.get(), hUI2.get()})
        if (item) item->SetActive(active);
}

// The wheel draws over everything else on the play screen, the hints that come after the
// HUD among them: at the start it moves from the HUD, which covers the whole screen, to the
// screen itself (so it keeps its place), and on opening it goes to the end of its children.
void weaponselector::LiftWheel() {
    ws::Transform* wheel = mycanvas ? mycanvas->transform() : nullptr;
    ws::Transform* hud = wheel ? wheel->parent() : nullptr;
    ws::Transform* screen = hud && !hud->GetComponent<ws::Canvas>() ? hud->parent() : nullptr;
    if (screen) wheel->SetParent(screen, false);
}

void weaponselector::PlayOn(ws::AudioSource* source, const std::shared_ptr<ws::AudioClip>& clip) {
    if (source) source->PlayOneShot(clip);
}

// Adds to a weapon's reserve and tells the weapon if it is the one in hand. The message carries
// the new total, not the gain: 30 in reserve plus 10 sends 40.
void weaponselector::PickAmmo(int index, int amount) {
    if (index < 0 || index >= static_cast<int>(WeaponsAmmo.size())) return;
    int& count = WeaponsAmmo[static_cast<size_t>(index)];
    count += amount;
    if (index == previousWeapon)
        if (ws::GameObject* w = WeaponAt(index)) w->BroadcastMessage("pickAmmo", count);
}

// Adds to the reserve of the weapon in hand, unlike UpdateCurrentWeaponAmmo, which replaces it:
// with 12 in the slot, an amount of 30 gives 42 here and 30 there.
void weaponselector::InitCurrentWeaponAmmo(int amount) {
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (previousWeapon >= 0 && previousWeapon < static_cast<int>(WeaponsAmmo.size()))
        WeaponsAmmo[static_cast<size_t>(previousWeapon)] += amount;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amount) {
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);  // a blade may start first
    if (previousWeapon >= 0 && previousWeapon < static_cast<int>(WeaponsAmmo.size()))
        WeaponsAmmo[static_cast<size_t>(previousWeapon)] = amount;
}

// Whatever the weapon asks, the crosshair shows.
void weaponselector::showAIM(bool) {
    if (ws::GameObject* aim = AIM.get()) aim->SetActive(true);
}

void weaponselector::playSwithSound() { PlayOn(myaudioSource.get(), switchsound); }

// Puts the weapon in hand away, waits for kSwitchDelay and brings out the chosen one. index is a
// copy made at the call, so turning the wheel during the wait does not change the choice.
ws::Routine weaponselector::selectWeapon(int index) {
    SendToWeapon(WeaponAt(previousWeapon), "doRetract");
    co_await ws::WaitForSeconds{kSwitchDelay};
    // A wheel entry with no weapon behind it brings back the one in hand.
    BringOut(WeaponAt(index) ? index : previousWeapon);
}

void weaponselector::BringOut(int index) {
    // The old weapon goes off before the new one comes on. When both are the same, as when the
    // wheel closes on the gun in hand, the other order would leave it inactive.
    if (ws::GameObject* old = WeaponAt(previousWeapon)) old->SetActive(false);
    if (ws::GameObject* next = WeaponAt(index)) {
        // Set before the weapon wakes, so that ammunition calls it makes while being activated
        // reach its own slot and not the old weapon's.
        previousWeapon = index;
        next->SetActive(true);
        SendToWeapon(next, "doNormal");
    }
}

// Gives the weapon kHideDelay to act on doRetract before switching it off. previousWeapon is left
// as it is, so the weapon can still be found when it is to return.
ws::Routine weaponselector::hidecurrentWeapon(int index) {
    SendToWeapon(WeaponAt(index), "doRetract");
    co_await ws::WaitForSeconds{kHideDelay};
    if (ws::GameObject* w = WeaponAt(index)) w->SetActive(false);
    oldhideweapons = hideweapons;
}

ws::Routine weaponselector::unhidecurrentWeapon(int index) {
    // The same wait as in hidecurrentWeapon, so a hide started earlier runs out first and does not
    // switch the weapon off again afterwards.
    co_await ws::WaitForSeconds{kHideDelay};
    if (ws::GameObject* w = WeaponAt(index)) {
        w->SetActive(true);
        SendToWeapon(w, "doNormal");
    }
    oldhideweapons = hideweapons;
}

void weaponselector::Update() {
    UpdateReadouts();

    const playercontroller* body = playercontrol.get();
    const bool onLadder = body && body->climbladder;
    if (ws::Input::GetButtonDown("Inventory") && canswitch && !onLadder) {
        inventoryOn = !inventoryOn;
        PlayOn(myaudio.get(), switchsound);
    }
    // The wheel and the ladder put away the weapon in hand.
    if (inventoryOn != oldinventoryOn) {
        // Both ways of closing, the button and a choice made in RunWheel, arrive here and bring
        // out weaponIndex, the entry last selected.
        if (inventoryOn) {
            if (mycanvas) mycanvas->transform()->SetAsLastSibling();
            StartRoutine(hidecurrentWeapon(previousWeapon));
        } else
            StartRoutine(selectWeapon(weaponIndex));
    }
    if (!inventoryOn) {
        SetWheelActive(false);
        oldinventoryOn = inventoryOn;
    } else if (!rows_.empty()) {
        RunWheel();
    }

    if (hideweapons != oldhideweapons) {
        if (hideweapons)
            StartRoutine(hidecurrentWeapon(previousWeapon));
        else
            StartRoutine(unhidecurrentWeapon(previousWeapon));
    }
    // Q steps the rows back whether the wheel is open or not, past every other test.
    if (ws::Input::GetKeyDown(ws::KeyCode::Q)) StepRowBack();
}

void weaponselector::UpdateReadouts() {
    const int reserve = AmmoAt(previousWeapon);
    // The text is rebuilt only when a number changed: 7 loaded and 30 in reserve read "7 / 30",
    // and a reserve of -1 blanks it.
    if (currentammo != oldAmmo || reserve != oldTotalAmmo) {
        oldAmmo = currentammo;
        oldTotalAmmo = reserve;
        if (ws::Text* text = ammotext.get())
            text->text =
                reserve == -1 ? "" : std::to_string(currentammo) + " / " + std::to_string(reserve);
    }
    if (ws::Text* text = grenadetext.get()) text->text = std::to_string(grenade);
}

void weaponselector::StepRowBack() { StepToRow(currentrow - 1); }

// Row numbers are stored unwrapped: a step on from row 4 of 5 gives 5 with neighbours 6 and 7,
// which WrapWheel turns into 0, 1 and 2.
void weaponselector::StepToRow(int row) {
    PlayOn(myaudio.get(), uiswitchsound);
    currentweapon = 0;
    currentrow = row;
    hUI1number = currentrow + 1;
    hUI2number = currentrow + 2;
}

void weaponselector::StepToWeapon(int entry) {
    PlayOn(myaudio.get(), uiswitchsound2);
    currentweapon = entry;
    vUI1number = currentweapon + 1;
    vUI2number = currentweapon + 2;
}

void weaponselector::RunWheel() {
    SetWheelActive(true);
    const float now = ws::Time::time();
    const bool open = canswitch && !hideweapons;
    // Reads nextselect afresh at each call. A row step moves it to now + selectInterval, so with a
    // positive interval the vertical test further down fails in the same frame, and a held axis
    // steps once per interval.
    auto due = [&] { return now > nextselect; };
    const float horizontal = ws::Input::GetAxis("Horizontal");
    const float vertical = ws::Input::GetAxis("Vertical");

    if (open && due() && horizontal < 0) {
        StepToRow(currentrow + 1);
        nextselect = now + selectInterval;
    } else if (open && ((due() && horizontal > 0) || ws::Input::GetKeyDown(ws::KeyCode::Q))) {
        StepRowBack();
        nextselect = now + selectInterval;
    }
    if (open && due() && vertical != 0) {
        StepToWeapon(currentweapon + (vertical > 0 ? -1 : 1));
        nextselect = now + selectInterval;
    }
    // Taps need no interval, because TappedItem reports a touch in the frame it begins and not
    // while it is held.
    ws::GameObject* tapped = open ? TappedItem() : nullptr;
    if (tapped && (tapped == hUI1.get() || tapped == hUI2.get()))
        StepToRow(tapped == hUI1.get() ? hUI1number : hUI2number);
    else if (tapped && (tapped == vUI1.get() || tapped == vUI2.get()))
        StepToWeapon(tapped == vUI1.get() ? vUI1number : vUI2number);

    // Has to come before the indexing below: the steps can leave currentweapon at -1 or at the
    // row's size, and the span does not promise to check its index.
    WrapWheel();
    const int rowSize = static_cast<int>(Row(currentrow).size());
    // In a row of two the second neighbour would wrap round to the selected entry itself: entry 0
    // gives 2, which becomes 0. SetWheelActive turned the item on above, so it is hidden again
    // each frame.
    if (rowSize < 3)
        if (ws::GameObject* item = vUI2.get()) item->SetActive(false);
    ShowWheelImages();
    weaponIndex = Row(currentrow)[static_cast<size_t>(currentweapon)];
    // Stored before a choice can clear inventoryOn below, so that the next Update still sees a
    // difference and starts selectWeapon. Stored afterwards, the wheel would close with no weapon
    // brought out.
    oldinventoryOn = inventoryOn;

    if (ws::Input::GetButtonDown("Fire1") || (tapped && tapped == sUI.get())) {
        playSwithSound();
        inventoryOn = false;
    }
}

ws::GameObject* weaponselector::TappedItem() const {
    for (int i = 0; i < ws::Input::touchCount(); ++i) {
        const ws::Touch touch = ws::Input::GetTouch(i);
        if (touch.phase != ws::TouchPhase::Began) continue;
        // The middle item is tested first, so it wins where items overlap.
        for (ws::GameObject* item : {sUI.get(), vUI1.get(), vUI2.get(), hUI1.get(), hUI2.get()}) {
            auto* rect = item && item->activeInHierarchy() ? item->GetComponent<ws::RectTransform>()
                                                           : nullptr;
            if (rect && rect->ContainsScreenPoint(touch.position)) return item;
        }
    }
    return nullptr;
}

void weaponselector::WrapWheel() {
    // The row is settled first, since its size sets the range for the entries. At least one row
    // must exist, which Update checks before it calls RunWheel.
    currentrow = WrapIndex(currentrow, RowCount());
    const int rowSize = static_cast<int>(Row(currentrow).size());
    // Any overshoot goes to 0 here, where WrapIndex would subtract: a carried gun 7 in a row of
    // three becomes entry 0, not 2.
    currentweapon = currentweapon > rowSize - 1 ? 0 : currentweapon;
    currentweapon = currentweapon < 0 ? rowSize - 1 : currentweapon;
    currentweapon = ws::Mathf::Clamp(currentweapon, 0, rowSize - 1);
    hUI1number = WrapIndex(hUI1number, RowCount());
    hUI2number = WrapIndex(hUI2number, RowCount());
    vUI1number = WrapIndex(vUI1number, rowSize);
    vUI2number = WrapIndex(vUI2number, rowSize);
}

void weaponselector::ShowWheelImages() {
    auto show = [this](ws::GameObject* item, int row, int entry) {
        ShowOn(item, SpriteAt(row, entry), NameAt(row, entry));
    };
    if (auto* image = IconOf(sUI.get())) image->color = selectColor;
    if (auto* tile = TileOf(sUI.get())) tile->color = selectedTileColor;
    show(sUI.get(), currentrow, currentweapon);
    // A neighbouring row is shown by its entry 0, because that is where StepToRow lands.
    show(hUI1.get(), hUI1number, 0);
    show(hUI2.get(), hUI2number, 0);
    show(vUI1.get(), currentrow, vUI1number);
    show(vUI2.get(), currentrow, vUI2number);
}
