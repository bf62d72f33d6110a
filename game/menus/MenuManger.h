// The main menu: which panel opens first, the current panel, the buttons for panels, sound,
// graphics quality, quitting, the policy page and the coin grants, and the level selection
// (star display, selected-level highlight, play button lock, loading the chosen level).
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/scenes.h"

class Menu1;
namespace ws {
class Text;
}

class MenuManger : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<MenuManger>& t);

    // Panels.
    ws::Ref<Menu1> CurrentMenu;
    ws::Ref<Menu1> MainMenu;            // the title panel
    ws::Ref<Menu1> levelSelectionMenu;  // the level selection panel
    ws::Ref<Menu1> StoreMenu;           // the coin shop panel
    ws::Ref<Menu1> loadingMenu;         // shown over everything while a level loads

    // Sound.
    ws::Ref<ws::Text> sound;  // the sound label; its colour shows the state
    ws::Ref<ws::GameObject> soundOn, SoundOff;
    inline static bool sound_bool = true;
    inline static bool txt_bool = true;

    // Level selection: per level button its star holder (first three children are the star
    // icons) and its graphic, in level order.
    std::vector<ws::Ref<ws::GameObject>> levelStars;
    std::vector<ws::Ref<ws::GameObject>> GraphicArray;
    ws::Ref<ws::GameObject> AcceptBtn;  // the play button
    ws::Ref<ws::GameObject> LockImage;  // shown in its place while the level is locked
    std::vector<int> totalStarsCounting;
    int totalStars = 0;

    // The shop's gun carousel: one model shown at a time, each with its own ownership flag
    // (an int key named after the model object, 1 when owned).
    std::vector<ws::Ref<ws::GameObject>> Models;
    ws::Ref<ws::GameObject> Model;  // hidden when coins are short
    int Length_Model = 0;
    int Cur_Model = 0;
    int i_Model = 0;
    ws::Ref<ws::Text> WorthText;
    ws::Ref<ws::GameObject> LockGun, AcceptGun;

    // The level load under way, followed by the loading label.
    inline static std::shared_ptr<ws::AsyncLoad> async2;

    void ShowMenu(Menu1* menu);
    void Showothermenu(Menu1* menu);
    void othermenuopen(Menu1* menu);
    void OtherMenu(Menu1* othermenu);
    void Sound();
    void High_Quality();
    void Med_Quality();
    void Low_Quality();
    void Quit();
    void MoreApps();
    void BUy8kCoins();
    void Buy20kCoins();
    void Buy35kCoins();
    void RateUs() {}
    void Level_selected(int selected);
    void Load_Level1();
    void Next_Model();
    void Prev_Model();
    void BuyBtn();

    void Start() override;
    void Update() override;

    // The scene "Level" + (mission + 1) for the selected mission, kept within the table.
    static std::string SelectedLevelScene();

private:
    void ReadStars();
    void Highlight();
    void PlayLock();
    void GoBack();
    void ShowModelState();

    bool announced_ = false;
};
