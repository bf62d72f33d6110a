/*
 * Drives the main menu. Start picks the opening panel, turns the saved star list into star icons
 * and a total, and marks the chosen mission. Choosing a level stores it in the preferences, and
 * the highlight, the play lock and the scene name are all derived from that stored value. The
 * sound buttons only flip two static flags, which Update applies on the next frame. The gun
 * carousel moves an index and redraws from it, with ownership kept as one preference per model.
 */
#include "game/menus/MenuManger.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/common/HookSlots.h"
#include "game/menus/MissionSelection.h"
#include "game/menus/ModelSpecs.h"
#include "game/menus/ObjectivesPanel.h"
#include "game/common/SavedKeys.h"
#include "game/menus/BackButton.h"
#include "game/common/Menu1.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/config.h"
#include "platform/input.h"
#include "platform/levels.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace K = SavedKeys::Key;

namespace {
// Every switch goes through here so that an object left unassigned is skipped instead of
// dereferenced.
void SetActive(const ws::Ref<ws::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// A star record is written by the game as digits only; anything else is not one.
bool ParseRecord(std::string_view piece, int& value) {
    // Nine digits at most, so the largest value is 999999999 and the sum below cannot overflow a
    // 32-bit int. A failed parse can leave a partial number in value, so callers must test the
    // result first.
    if (piece.empty() || piece.size() > 9) return false;
    value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}
}  // namespace

void MenuManger::Reflect(ws::TypeBuilder<MenuManger>& t) {
    t.field("CurrentMenu", &MenuManger::CurrentMenu)
        .field("MainMenu", &MenuManger::MainMenu)
        .field("levelSelectionMenu", &MenuManger::levelSelectionMenu)
        .field("StoreMenu", &MenuManger::StoreMenu)
        .field("loadingMenu", &MenuManger::loadingMenu)
        .field("sound", &MenuManger::sound)
        .field("soundOn", &MenuManger::soundOn)
        .field("SoundOff", &MenuManger::SoundOff)
        .field("levelStars", &MenuManger::levelStars)
        .field("GraphicArray", &MenuManger::GraphicArray)
        .field("AcceptBtn", &MenuManger::AcceptBtn)
        .field("LockImage", &MenuManger::LockImage)
        .operation("ShowMenu", &MenuManger::ShowMenu)
        .operation("Showothermenu", &MenuManger::Showothermenu)
        .operation("othermenuopen", &MenuManger::othermenuopen)
        .operation("OtherMenu", &MenuManger::OtherMenu)
        .operation("Sound", &MenuManger::Sound)
        .operation("High_Quality", &MenuManger::High_Quality)
        .operation("Med_Quality", &MenuManger::Med_Quality)
        .operation("Low_Quality", &MenuManger::Low_Quality)
        .operation("Quit", &MenuManger::Quit)
        .operation("MoreApps", &MenuManger::MoreApps)
        .operation("BUy8kCoins", &MenuManger::BUy8kCoins)
        .operation("Buy20kCoins", &MenuManger::Buy20kCoins)
        .operation("Buy35kCoins", &MenuManger::Buy35kCoins)
        .operation("RateUs", &MenuManger::RateUs)
        .operation("Level_selected", &MenuManger::Level_selected)
        .operation("Load_Level1", &MenuManger::Load_Level1)
        .field("Models", &MenuManger::Models)
        .field("Model", &MenuManger::Model)
        .field("WorthText", &MenuManger::WorthText)
        .field("LockGun", &MenuManger::LockGun)
        .field("AcceptGun", &MenuManger::AcceptGun)
        .operation("Next_Model", &MenuManger::Next_Model)
        .operation("Prev_Model", &MenuManger::Prev_Model)
        .operation("BuyBtn", &MenuManger::BuyBtn);
}

void MenuManger::Start() {
    // Must run before ReadStars, which indexes this vector without resizing it.
    totalStarsCounting.assign(SavedKeys::kLevelSlots, 0);
    totalStars = 0;
    // A one-shot request to open on level selection: it is cleared as soon as it is used, so the
    // next visit opens the title panel. ObjectivesPanel::Start tests the same key and would miss
    // it if it ran after this, hence the direct call.
    if (ws::Prefs::GetInt(K::MainMenu) == 1) {
        CurrentMenu = levelSelectionMenu;
        if (ObjectivesPanel* panel = ObjectivesPanel::instance.get()) panel->MainMenuPanelLevelClear();
        ws::Prefs::SetInt(K::MainMenu, 0);
    } else {
        CurrentMenu = MainMenu;
    }
    ReadStars();
    // The key and Cur_Model move in step in Next_Model and Prev_Model, so it starts at 0 like
    // Cur_Model.
    ws::Prefs::SetInt(K::GunSelected, 0);
    Length_Model = static_cast<int>(Models.size());
    // The pointer is static and outlives this component, so a load from an earlier visit has to be
    // dropped here.
    async2.reset();
    // A level may have left time frozen and the cursor locked to its look.
    ws::Time::SetTimeScale(1.0f);
    ws::Cursor::SetLockState(ws::CursorLockMode::None);
    ws::Cursor::SetVisible(true);
    ShowMenu(CurrentMenu.get());
    ws::Log::Info(std::to_string(ws::Prefs::GetInt(K::MissionSelected)));
    Highlight();
    // Saved only now because ReadStars computes the total.
    ws::Prefs::SetInt(K::TotalStars, totalStars);
    ws::Log::Info(std::to_string(ws::Prefs::GetInt(K::TotalStars)) + "Playerprevalue");
    PlayLock();
    // The chosen mission's description is there from the first frame.
    if (ObjectivesPanel* panel = ObjectivesPanel::instance.get())
        panel->MissionObjective(MissionSelection::Selected());
}

// Each record is the level number followed by one digit for its stars, and records are separated
// by commas: "123" is level 12 with 3 stars. Bad records are logged and skipped, so one of them
// does not spoil the rest.
void MenuManger::ReadStars() {
    const std::string list = ws::Prefs::GetString(K::Stars);
    // Limiting by both sizes lets one check of b cover levelStars and totalStarsCounting alike.
    const int buttons = std::min<int>(static_cast<int>(levelStars.size()), SavedKeys::kLevelSlots);
    size_t start = 0;
    // The <= lets an empty list or a trailing comma yield one last empty piece, which is skipped.
    // After the last piece start becomes size + 1, which ends the loop.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string_view piece(list.data() + start,
                               (comma == std::string::npos ? list.size() : comma) - start);
        start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        if (piece.empty()) continue;
        int n = 0;
        if (!ParseRecord(piece, n)) {
            ws::Log::Warning("Skipping the star record \"" + std::string(piece) + "\": not a number");
            continue;
        }
        int level = n / 10, stars = n % 10;
        // Level 1 is button 0. A level of 0, as in the record "3", also lands on button 0 instead
        // of giving a negative index.
        int b = std::max(level - 1, 0);
        if (b >= buttons || stars > 3) {
            ws::Log::Warning("Skipping the star record \"" + std::string(piece) +
                             "\": no such level or star count");
            continue;
        }
        ws::Log::Info(std::to_string(level) + "LevelNumberStars" +
                      std::to_string(totalStarsCounting[static_cast<size_t>(b)]));
        if (ws::GameObject* holder = levelStars[static_cast<size_t>(b)].get()) {
            ws::Transform* t = holder->transform();
            // With 2 stars, children 0 and 1 are switched on and child 2 off. A holder with fewer
            // than three children is filled as far as it goes.
            for (int k = 0; k < 3 && k < t->childCount(); ++k)
                t->GetChild(k)->gameObject()->SetActive(k < stars);
        }
        // Assigned, not added: a later record for the same level replaces the earlier one.
        totalStarsCounting[static_cast<size_t>(b)] = stars;
    }
    // Summed after the loop so that a level with several records counts once.
    totalStars = 0;
    for (int s : totalStarsCounting) totalStars += s;
}

// Repaints every graphic, not just the new one, so the previous choice loses its size and tint.
void MenuManger::Highlight() {
    const int selected = MissionSelection::Selected();
    for (size_t i = 0; i < GraphicArray.size(); ++i) {
        ws::GameObject* go = GraphicArray[i].get();
        if (!go) continue;
        bool chosen = static_cast<int>(i) == selected;
        go->transform()->SetLocalScale(chosen ? ws::Vector3{1.2f, 1.2f, 1} : ws::Vector3{1, 1, 1});
        if (auto* image = go->GetComponent<ws::Image>())
            image->color = chosen ? ws::Color(0.5f, 0.5f, 0.5f, 1) : ws::Color::white();
    }
}

void MenuManger::PlayLock() {
    // Missions count from 0 and levelscleared is a number of levels: with 2 cleared, missions 0 to
    // 2 can be played and mission 3 is locked.
    bool locked = ws::Prefs::GetInt(K::levelscleared) < MissionSelection::Selected();
    SetActive(AcceptBtn, !locked);
    SetActive(LockImage, locked);
}

void MenuManger::Level_selected(int selected) {
    // Stored first, because Highlight and PlayLock read the choice back through
    // MissionSelection::Selected().
    ws::Prefs::SetInt(K::MissionSelected, selected);
    if (ObjectivesPanel* panel = ObjectivesPanel::instance.get()) panel->MissionObjective(selected);
    Highlight();
    PlayLock();
}

std::string MenuManger::SelectedLevelScene() {
    // Missions count from 0 and scenes from 1, so mission 0 loads "Level1".
    return "Level" + std::to_string(MissionSelection::Selected() + 1);
}

void MenuManger::Load_Level1() {
    hooks.DestroyBanner();
    async2 = ws::Scenes::LoadAsync(SelectedLevelScene());
    if (async2->failed) {
        // The loader has said why; the menu stays as it was.
        ws::Log::Error("The level could not be loaded; staying in the menu");
        // Dropped so that nothing following async2 takes the failed load for one under way.
        async2.reset();
        return;
    }
    // Our own loading panel stands in for the loader's.
    async2->overlay = false;
    // Opened only once the load is known to have started, since a failure has to leave the menu
    // usable.
    Menu1::SetOpen(loadingMenu.get(), true);
}

void MenuManger::ShowMenu(Menu1* menu) { Menu1::Show(CurrentMenu, menu); }

void MenuManger::Showothermenu(Menu1* menu) { Menu1::ShowOver(CurrentMenu, menu); }

// This and OtherMenu open and close a panel without passing CurrentMenu, so the current panel
// stays on record underneath.
void MenuManger::othermenuopen(Menu1* menu) { Menu1::SetOpen(menu, true); }

void MenuManger::OtherMenu(Menu1* othermenu) { Menu1::SetOpen(othermenu, false); }

void MenuManger::Sound() {
    // The two flags must flip together: Update acts only when they agree. Being static, they keep
    // the player's choice when the menu is loaded again.
    sound_bool = !sound_bool;
    txt_bool = !txt_bool;
}

// The levels 0 to 2 are the indexes QualityLabel uses for its names.
void MenuManger::High_Quality() { ws::App::SetQualityLevel(2); }
void MenuManger::Med_Quality() { ws::App::SetQualityLevel(1); }
void MenuManger::Low_Quality() { ws::App::SetQualityLevel(0); }
void MenuManger::Quit() { ws::App::Quit(); }
void MenuManger::MoreApps() { ws::App::OpenURL(ws::Config::GetString("policyUrl")); }
void MenuManger::BUy8kCoins() { SavedKeys::ChangeCoins(8000); }
void MenuManger::Buy20kCoins() { SavedKeys::ChangeCoins(20000); }
void MenuManger::Buy35kCoins() { SavedKeys::ChangeCoins(35000); }

void MenuManger::Update() {
    // Applied every frame, so label, icons, saved volume and listener follow the flags without a
    // separate refresh. SoundOff is the object shown while sound is on, and soundOn the one shown
    // while it is off.
    if (sound_bool && txt_bool) {
        if (sound) sound->color = ws::Color(0, 0, 0, 255);
        SetActive(SoundOff, true);
        SetActive(soundOn, false);
        ws::Prefs::SetInt(K::vol, 1);
        ws::AudioListener::set_volume(1);
    } else if (!sound_bool && !txt_bool) {
        if (sound) sound->color = ws::Color(0, 0, 0, 0.3f);
        SetActive(SoundOff, false);
        SetActive(soundOn, true);
        ws::Prefs::SetInt(K::vol, 0);
        ws::AudioListener::set_volume(0);
    }
    if (ws::Input::GetButtonDown("Cancel")) GoBack();
    // Once per visit: the moment a player can first press something (start-up timing).
    if (!announced_ && CurrentMenu && CurrentMenu->_canvasGroup &&
        CurrentMenu->_canvasGroup->interactable) {
        announced_ = true;
        ws::Log::Info("Main menu takes input");
    }
}

// Escape or the controller's B presses the back button of the panel on top.
void MenuManger::GoBack() {
    if (ws::Button* back = BackButton::Topmost()) back->Press();
}

// --- the gun carousel ---

namespace {
// A missing model or one without ModelSpecs counts as 0, which is also what the price label then
// shows.
int WorthOf(const ws::Ref<ws::GameObject>& model) {
    const ModelSpecs* item = model ? model->GetComponent<ModelSpecs>() : nullptr;
    return item ? item->Worth : 0;
}
}  // namespace

void MenuManger::Next_Model() {
    // The carousel stops at the last model instead of wrapping. The display is refreshed even when
    // the index did not move.
    if (Cur_Model < Length_Model - 1) {
        ++Cur_Model;
        ws::Prefs::SetInt(K::GunSelected, ws::Prefs::GetInt(K::GunSelected) + 1);
        ws::Log::Info(std::to_string(ws::Prefs::GetInt(K::GunSelected)));
    }
    ShowModelState();
}

void MenuManger::Prev_Model() {
    if (Cur_Model > 0) {
        --Cur_Model;
        ws::Prefs::SetInt(K::GunSelected, ws::Prefs::GetInt(K::GunSelected) - 1);
        ws::Log::Info(std::to_string(ws::Prefs::GetInt(K::GunSelected)));
    }
    ShowModelState();
}

// Redraws the carousel from Cur_Model: the owned or locked state first, then the visible model.
// With an empty list it returns before touching anything.
void MenuManger::ShowModelState() {
    if (Cur_Model < 0 || Cur_Model >= static_cast<int>(Models.size())) return;
    const ws::Ref<ws::GameObject>& current = Models[static_cast<size_t>(Cur_Model)];
    // The model object's name is the preference key, so renaming a model loses its saved
    // ownership, and two models with the same name share it.
    if (current && ws::Prefs::GetInt(current->name()) == 1) {
        SetActive(AcceptGun, true);
        SetActive(LockGun, false);
        if (WorthText) WorthText->text = "EQUIPPED";
    } else {
        if (WorthText) WorthText->text = std::to_string(WorthOf(current));
        SetActive(AcceptGun, false);
        SetActive(LockGun, true);
    }
    // The counter is a member, so it is left at Models.size() afterwards.
    for (i_Model = 0; i_Model < static_cast<int>(Models.size()); ++i_Model)
        SetActive(Models[static_cast<size_t>(i_Model)], i_Model == Cur_Model);
}

// Compares against "Cash", which nothing stores: only models priced 0 or less are granted,
// and no coins are taken.
void MenuManger::BuyBtn() {
    if (Cur_Model < 0 || Cur_Model >= static_cast<int>(Models.size())) return;
    const ws::Ref<ws::GameObject>& current = Models[static_cast<size_t>(Cur_Model)];
    if (ws::Prefs::GetInt(K::Cash) < WorthOf(current)) {
        SetActive(Model, false);
        othermenuopen(StoreMenu.get());
        return;
    }
    // This is the flag ShowModelState reads, so the model still shows as owned when the player
    // comes back to it.
    if (current) ws::Prefs::SetInt(current->name(), 1);
    // Same result as the owned branch of ShowModelState, so no redraw is needed.
    SetActive(LockGun, false);
    SetActive(AcceptGun, true);
    if (WorthText) WorthText->text = "EQUIPPED";
}
