/*
 * Runs the bird, dog and gun shops through one shared body, steered by the Kind record each
 * subclass returns from kind(). Start brings the saved state to the screen; Select then moves the
 * stage, the highlight and, for an owned item, the saved selection; Buy compares coins with the
 * price and adds the item to the owned list. Ownership is read again from the preferences on each
 * check, while active() holds the model on the stage, owned or not. NameSelection relies on the
 * item Select stored last.
 */
#include "game/menus/ItemShop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/common/RangeVisit.h"
#include "game/common/SavedKeys.h"
#include "game/menus/ModelSpecs.h"
#include "game/menus/ObjectivesPanel.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace K = SavedKeys::Key;

namespace {
const ws::Color kYellow{1, 0.92f, 0.016f, 1};
const ws::Vector3 kLarge{1.2f, 1.2f, 1.2f};
const ws::Vector3 kPlain{1, 1, 1};

// Empty pieces are kept: "0,,2" gives "0", "" and "2", and a list without a comma comes back as a
// single piece.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> pieces;
    size_t from = 0;
    while (true) {
        size_t comma = list.find(',', from);
        // With no comma left the count is far too large, and substr cuts it at the end of the
        // string, so the last piece needs no case of its own.
        pieces.push_back(list.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return pieces;
}
}  // namespace

template <typename T>
void ItemShop::ReflectShop(ws::TypeBuilder<T>& t) {
    using Objects = std::vector<ws::Ref<ws::GameObject>>;
    using Object = ws::Ref<ws::GameObject>;
    // The casts turn pointers to ItemShop members into pointers to members of T; without them
    // their type would name the base class that declares the fields.
    t.field("buttons", static_cast<Objects T::*>(&ItemShop::buttons))
        .field("nameText", static_cast<Object T::*>(&ItemShop::nameText))
        .field("buyScreen", static_cast<Object T::*>(&ItemShop::buyScreen))
        .operation("NameSelection", &ItemShop::NameSelection)
        .operation("HideBirds", &ItemShop::HideBirds)
        .operation("UnHideBirds", &ItemShop::UnHideBirds)
        .operation("CloseBuyScreen", &ItemShop::CloseBuyScreen);
}

void BirdSelection::Reflect(ws::TypeBuilder<BirdSelection>& t) {
    ReflectShop(t);
    t.operation("SelectionBird", &BirdSelection::SelectionBird).operation("BuyBird", &BirdSelection::BuyBird);
}
void DogModels::Reflect(ws::TypeBuilder<DogModels>& t) {
    ReflectShop(t);
    t.operation("SelectionDog", &DogModels::SelectionDog).operation("Buydog", &DogModels::Buydog);
}
void GunSelection::Reflect(ws::TypeBuilder<GunSelection>& t) {
    ReflectShop(t);
    t.operation("SelectionDog", &GunSelection::SelectionDog)
        .operation("Buydog", &GunSelection::Buydog)
        .operation("TryGun", &GunSelection::TryGun);
}

void GunSelection::TryGun() {
    // Bought or not, the gun on the stage goes to the range; nothing is saved for it.
    if (ws::Scenes::current()) return;
    // Set before the load starts, so the choice is in place by the time the range scene reads it.
    RangeVisit::gun = gunActive;
    ws::Scenes::LoadAsync(RangeVisit::kScene);
}

// The label pointer does double duty: NameSelection writes through it, and Start and Buy compare
// it to tell which shop is running.
const ItemShop::Kind& BirdSelection::kind() const {
    static const Kind k{K::LockedBirds, K::BirdSelected, K::BirdName, false, false, &ObjectivesPanel::bird};
    return k;
}
const ItemShop::Kind& DogModels::kind() const {
    static const Kind k{K::LockedDogs, K::DogSelected, K::DogName, true, true, &ObjectivesPanel::dog};
    return k;
}
const ItemShop::Kind& GunSelection::kind() const {
    static const Kind k{K::LockedGuns, K::GunSelected2, K::GunName, true, true, &ObjectivesPanel::gun};
    return k;
}

int ItemShop::ItemCount() const { return transform()->childCount(); }

ws::GameObject* ItemShop::Model(int i) const {
    if (i < 0 || i >= ItemCount()) return nullptr;
    return transform()->GetChild(i)->gameObject();
}

// Null for an index out of range or an unset slot; Highlight and Unlock then skip the item, so
// there may be fewer buttons than models.
ws::GameObject* ItemShop::ButtonOf(int i) const {
    if (i < 0 || i >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<size_t>(i)].get();
}

void ItemShop::Highlight(int i, bool on) const {
    ws::GameObject* b = ButtonOf(i);
    if (!b) return;
    b->transform()->SetLocalScale(on ? kLarge : kPlain);
    if (auto* img = b->GetComponent<ws::Image>()) img->color = on ? kYellow : ws::Color::white();
}

void ItemShop::ShowName(const std::string& name) const {
    if (!nameText) return;
    if (auto* text = nameText->GetComponent<ws::Text>()) text->text = "Name:\n" + name;
}

void ItemShop::Unlock(int i) const {
    ws::GameObject* b = ButtonOf(i);
    if (b && b->transform()->childCount() > 0) b->transform()->GetChild(0)->gameObject()->SetActive(false);
}

void ItemShop::Start() {
    const Kind& k = kind();
    // A first visit finds no list, so one is started here, before the list is read further down to
    // take off the locks.
    if (ws::Prefs::GetString(k.ownedKey).empty()) {
        SavedKeys::StartOwnedList(k.ownedKey);
        if (k.resetButtonsAtStart && k.label == &ObjectivesPanel::dog) ws::Log::Info("I am here in the prefs");
    }
    const int selection = ws::Prefs::GetInt(k.selectionKey);
    for (int i = 0; i < ItemCount(); ++i) {
        ws::GameObject* model = Model(i);
        if (i == selection) {
            active() = i;
            model->SetActive(true);
            Highlight(i, true);
            ShowName(model->name());
        } else {
            model->SetActive(false);
            // The bird shop leaves its unselected buttons as the scene has them.
            if (k.resetButtonsAtStart) Highlight(i, false);
        }
    }
    const std::string owned = ws::Prefs::GetString(k.ownedKey);
    if (k.label == &ObjectivesPanel::dog) ws::Log::Info(owned + "Locked Dogs Player Prefs");
    if (k.label == &ObjectivesPanel::gun) ws::Log::Info(owned + "GunPrefValues");
    splitString = Split(owned);
    // Pieces the game did not write (not numbers, or no such item) are skipped with a warning.
    for (int j : SavedKeys::ParseOwnedList(owned, static_cast<int>(buttons.size()), k.ownedKey)) Unlock(j);
}

namespace {
// Reads the saved list on each call, so a purchase counts at once with no copy to refresh.
bool IsOwned(const std::string& ownedKey, int item, int count) {
    const std::vector<int> owned = SavedKeys::ReadOwnedItems(ownedKey, count);
    return std::find(owned.begin(), owned.end(), item) != owned.end();
}
}  // namespace

// An item still to be bought is shown on the stage (and a gun may be tried), but the hunt
// keeps the last owned choice: the name above the lock takes taps too.
void ItemShop::Select(int item) {
    const Kind& k = kind();
    // Stored for unowned items too, since NameSelection checks the ownership of this item before
    // it saves a name.
    selectedBird = item;
    const bool owned = IsOwned(k.ownedKey, item, ItemCount());
    for (int i = 0; i < ItemCount(); ++i) {
        ws::GameObject* model = Model(i);
        if (i == item) {
            if (owned) ws::Prefs::SetInt(k.selectionKey, item);
            // Moves even for an unowned item, so UnHideBirds brings back the model last looked at,
            // not the saved selection.
            active() = item;
            Highlight(i, true);
            model->SetActive(true);
            ShowName(model->name());
            if (owned) ws::Prefs::SetString(k.nameKey, model->name());
        } else {
            Highlight(i, false);
            model->SetActive(false);
        }
    }
}

void ItemShop::Buy(int item) {
    const Kind& k = kind();
    ws::GameObject* model = Model(item);
    ModelSpecs* forSale = model ? model->GetComponent<ModelSpecs>() : nullptr;
    if (!forSale) {
        ws::Log::Warning("shop: no item " + std::to_string(item) + " to buy");
        return;
    }
    const int price = forSale->Worth;
    const int coins = ws::Prefs::GetInt(K::TotalCoins);
    if (k.label == &ObjectivesPanel::gun) ws::Log::Info(std::to_string(coins));
    // With a price of 500 and exactly 500 coins the bird shop sells, while the dog and gun shops
    // ask for at least 501.
    const bool enough = k.needsMoreThanPrice ? coins > price : coins >= price;
    if (!enough) {
        // The stage is emptied behind the panel, and nothing is charged or saved; CloseBuyScreen
        // brings the model back.
        HideBirds(0);
        if (buyScreen) buyScreen->SetActive(true);
        return;
    }
    if (k.label != &ObjectivesPanel::bird) ws::Log::Info(ws::Prefs::GetString(k.ownedKey));
    SavedKeys::AddOwnedItem(k.ownedKey, item);
    SavedKeys::ChangeCoins(-price);
    ws::Prefs::SetInt(k.selectionKey, item);
    if (k.label == &ObjectivesPanel::gun)
        for (int i = 0; i < ItemCount(); ++i) ws::Log::Info("I am here");
    Highlight(item, false);
    Unlock(item);
}

// Shows the name at once, but passes it on to the preferences and the mission panel only if the
// item last given to Select is owned. Select therefore has to run first, for the same item.
void ItemShop::NameSelection(std::string name) {
    ShowName(name);
    if (!IsOwned(kind().ownedKey, selectedBird, ItemCount())) return;
    ws::Prefs::SetString(kind().nameKey, name);
    if (ObjectivesPanel* panel = ObjectivesPanel::instance.get()) panel->*(kind().label) = name;
}

// The argument is ignored. active() stays as it is, which is how UnHideBirds knows the one model
// to show again.
void ItemShop::HideBirds(int) {
    for (int i = 0; i < ItemCount(); ++i) Model(i)->SetActive(false);
}

void ItemShop::UnHideBirds() {
    if (ws::GameObject* model = Model(active())) model->SetActive(true);
}

void ItemShop::CloseBuyScreen() {
    if (buyScreen) buyScreen->SetActive(false);
    UnHideBirds();
}
