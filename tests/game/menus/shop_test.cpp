// The item shop as a player meets it in the main menu: the three tabs, the owned and locked
// items, buying with coins through the lock buttons, choosing, the not-enough-coins panel and
// the way on to the coin shop, the stage view, and the gun carousel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/hunt/BirdController.h"
#include "game/hunt/BirdsMoving.h"
#include "game/menus/ItemShop.h"
#include "game/player/weaponselector.h"
#include "game/menus/MenuManger.h"
#include "game/menus/ModelSpecs.h"
#include "game/menus/ObjectivesPanel.h"
#include "game/menus/ShopStage.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/renderer.h"
#include "platform/scenes.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "tests/game/menus/menu_fixture.h"

namespace wstest {
namespace {

const std::string kShop = "Shop/ShopPanel/";

// Item i of a kind exists twice, as a button in the tab's row and as a model on the stage. The
// helpers reach both through the same kind and index, so the row and the stage's children have to
// keep the same order.
class ShopTest : public MainMenuTest {
protected:
    // Saved values have to be set before this call, because the shop reads them as the scene
    // loads. Anything changed on the models has to come after it, as the load builds them anew.
    void Open() {
        Load();
        Settle();
        Tap("Title/Buttons/Shop");
        Settle();
        ASSERT_TRUE(Shown("Shop"));
    }
    void Tab(const std::string& kind) {
        Tap(kShop + "Left/" + kind);
        Frames(2);
    }
    std::string Item(const std::string& kind, int i) const {
        return kShop + "Left/" + kind + "Tab/Items/Item" + std::to_string(i);
    }
    // Goes through Any(), since most models are hidden at a given moment.
    ws::GameObject* Model(const std::string& kind, int i) const {
        return Any(kShop + "Stage/" + kind)->transform()->GetChild(i)->gameObject();
    }
    // Sets the price on the loaded model, so the buying cases do not depend on the shipped prices.
    void Price(const std::string& kind, int i, int worth) { Model(kind, i)->GetComponent<ModelSpecs>()->Worth = worth; }
    bool Locked(const std::string& kind, int i) const { return Any(Item(kind, i) + "/Lock")->activeSelf(); }
    // Chosen means both larger and yellow. Together with Plain, which wants the exact scale 1 and
    // white, a button that has just one of the two marks fails either check.
    bool Enlarged(const std::string& kind, int i) const {
        ws::GameObject* b = Any(Item(kind, i));
        return b->transform()->localScale().x > 1.1f &&
               b->GetComponent<ws::Image>()->color == ws::Color(1, 0.92f, 0.016f, 1);
    }
    bool Plain(const std::string& kind, int i) const {
        ws::GameObject* b = Any(Item(kind, i));
        return b->transform()->localScale().x == 1.0f && b->GetComponent<ws::Image>()->color == ws::Color::white();
    }
    int ModelsShown(const std::string& kind) const {
        ws::Transform* stage = Any(kShop + "Stage/" + kind)->transform();
        int shown = 0;
        for (int i = 0; i < stage->childCount(); ++i) shown += stage->GetChild(i)->gameObject()->activeSelf();
        return shown;
    }
};

// The first visit writes the owned lists itself: with nothing saved, each kind starts with item 0
// owned and chosen, and item 1 stands for the locked rest.
TEST_F(ShopTest, AFirstVisitOwnsItemZeroOfEachKindAndShowsItSelected) {
    Open();
    for (const char* key : {"LockedBirds", "LockedDogs", "LockedGuns"}) EXPECT_EQ(ws::Prefs::GetString(key), "0") << key;
    for (const char* kind : {"Birds", "Dogs", "Guns"}) {
        EXPECT_TRUE(Enlarged(kind, 0)) << kind;
        EXPECT_FALSE(Locked(kind, 0)) << kind;
        EXPECT_TRUE(Locked(kind, 1)) << kind;
        EXPECT_TRUE(Plain(kind, 1)) << kind;
        EXPECT_EQ(ModelsShown(kind), 1) << kind;
    }
    EXPECT_EQ(TextAt(kShop + "Left/BirdsTab/Name"), "Name:\nMallard");
    // The birds tab is up, its stage drawn into the panel's frame.
    EXPECT_TRUE(At(kShop + "Left/BirdsTab"));
    EXPECT_FALSE(At(kShop + "Left/DogsTab"));
    auto* cam = Any(kShop + "Stage/StageCamera")->GetComponent<ws::Camera>();
    EXPECT_TRUE(cam->enabled());
    // The rect holds x, y, width and height as fractions of the screen, so these two lines check
    // that the stage starts right of the item row and does not fill the screen.
    EXPECT_GT(cam->rect.x, 0.3f);
    EXPECT_LT(cam->rect.z, 0.7f);
}

// The last two fields name the saved values for the kind. They are spelled out because the names
// follow no common pattern: guns use GunSelected2.
struct BuyCase {
    const char* name;
    const char* kind;
    int item, coins, price;
    bool bought;
    const char* ownedKey;
    const char* selectionKey;
};

class Buying : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

// A bird needs at least its price, a dog or a gun more than its price.
TEST_P(Buying, ThroughTheLockButton) {
    const BuyCase& c = GetParam();
    ws::Prefs::SetInt("TotalCoins", c.coins);
    Open();
    Tab(c.kind);
    // After Open, so the load cannot put the shipped price back, and before the tap that reads it.
    Price(c.kind, c.item, c.price);
    Tap(Item(c.kind, c.item) + "/Lock");
    if (c.bought) {
        EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), c.coins - c.price);
        // The new item is added behind the owned ones, so buying item 3 turns 0 into 0,3.
        EXPECT_EQ(ws::Prefs::GetString(c.ownedKey), "0," + std::to_string(c.item));
        EXPECT_EQ(ws::Prefs::GetInt(c.selectionKey), c.item);
        EXPECT_FALSE(Locked(c.kind, c.item));
        // The bought item is saved as the selection at once, but its button keeps the plain look.
        EXPECT_TRUE(Plain(c.kind, c.item));
        EXPECT_FALSE(At(kShop + "NotEnough"));
        EXPECT_EQ(ModelsShown(c.kind), 1);  // buying leaves the stage as it was
    } else {
        EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), c.coins);
        EXPECT_EQ(ws::Prefs::GetString(c.ownedKey), "0");
        EXPECT_EQ(ws::Prefs::GetInt(c.selectionKey), 0);
        EXPECT_TRUE(Locked(c.kind, c.item));
        EXPECT_TRUE(At(kShop + "NotEnough"));
        // The panel clears the stage while it is open, so no model shows through it.
        EXPECT_EQ(ModelsShown(c.kind), 0);
        // OK closes the panel and brings the chosen model back.
        Tap(kShop + "NotEnough/Box/Close");
        EXPECT_FALSE(At(kShop + "NotEnough"));
        EXPECT_TRUE(Model(c.kind, 0)->activeSelf());
    }
}

// With 500 coins and a price of 500 the bird is bought and leaves 0 coins, while the dog is
// refused. The gun at 600 is refused with 600 coins, but with 1000 it is bought and leaves 400.
// The bird at 499 is one coin short.
INSTANTIATE_TEST_SUITE_P(
    Cases, Buying,
    ::testing::Values(BuyCase{"BirdAtItsPrice", "Birds", 3, 500, 500, true, "LockedBirds", "BirdSelected"},
                      BuyCase{"DogAtItsPrice", "Dogs", 1, 500, 500, false, "LockedDogs", "DogSelected"},
                      BuyCase{"GunAboveItsPrice", "Guns", 3, 1000, 600, true, "LockedGuns", "GunSelected2"},
                      BuyCase{"GunAtItsPrice", "Guns", 2, 600, 600, false, "LockedGuns", "GunSelected2"},
                      BuyCase{"BirdShort", "Birds", 1, 499, 500, false, "LockedBirds", "BirdSelected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, TheNotEnoughCoinsPanelLeadsToTheCoinShop) {
    Open();
    Tab("Guns");
    // No coins have been saved, so gun 4 is out of reach at its shipped price.
    Tap(Item("Guns", 4) + "/Lock");
    ASSERT_TRUE(At(kShop + "NotEnough"));
    Tap(kShop + "NotEnough/Box/CoinShop");
    Settle();
    EXPECT_TRUE(Shown("CoinShop"));
    Tap("CoinShop/Box/Buy8k");
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), 8000);
}

TEST_F(ShopTest, ChoosingAnOwnedItemMakesItTheSavedSelectionWithItsName) {
    // Items 0 and 2 are owned, with a gap between them, so the list is read by item number and not
    // as a count.
    ws::Prefs::SetString("LockedBirds", "0,2");
    Open();
    Tap(Item("Birds", 2));
    EXPECT_EQ(ws::Prefs::GetInt("BirdSelected"), 2);
    EXPECT_EQ(ws::Prefs::GetString("BirdName"), "Goose");
    EXPECT_TRUE(Enlarged("Birds", 2));
    EXPECT_TRUE(Plain("Birds", 0));
    EXPECT_EQ(ModelsShown("Birds"), 1);
    EXPECT_TRUE(Model("Birds", 2)->activeSelf());
    EXPECT_EQ(TextAt(kShop + "Left/BirdsTab/Name"), "Name:\nGoose");
    // The mission panel has to exist while the shop is open, because choosing an item hands it the
    // name directly. The reload further down checks the other way, through the saved values.
    ASSERT_TRUE(ObjectivesPanel::instance);
    EXPECT_EQ(ObjectivesPanel::instance->bird, "Goose");
    // The next visit starts on the saved choice; the mission panel names it.
    Load();
    Settle();
    EXPECT_TRUE(Enlarged("Birds", 2));
    EXPECT_EQ(TextAt("LevelSelection/Mission/Equipped2"), "Bird: Goose");
}

TEST_F(ShopTest, ALockedItemIsShownButTheHuntKeepsTheOwnedChoice) {
    struct Case {
        const char* kind;
        const char* selectionKey;
        const char* nameKey;
    } cases[] = {{"Birds", "BirdSelected", "BirdName"},
                 {"Dogs", "DogSelected", "DogName"},
                 {"Guns", "GunSelected2", "GunName"}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Tab(c.kind);
        // Read before the tap and compared after it, so whatever name was saved has to stay.
        const std::string name = ws::Prefs::GetString(c.nameKey);
        ASSERT_TRUE(Locked(c.kind, 2));
        Tap(Item(c.kind, 2));  // the name above the lock
        EXPECT_TRUE(Model(c.kind, 2)->activeSelf());
        EXPECT_EQ(ws::Prefs::GetInt(c.selectionKey), 0);
        EXPECT_EQ(ws::Prefs::GetString(c.nameKey), name);
        // Bought, it is taken along.
        ws::Prefs::SetInt("TotalCoins", 1000000);
        // Buying and choosing are two taps. The first, on the lock, pays and unlocks; the second,
        // on the item, enlarges nothing that is still locked and saves the name with the number.
        Tap(Item(c.kind, 2) + "/Lock");
        ASSERT_FALSE(Locked(c.kind, 2));
        Tap(Item(c.kind, 2));
        EXPECT_EQ(ws::Prefs::GetInt(c.selectionKey), 2);
        // The saved name is the model object's own name, so renaming a model changes what the menu
        // and the level receive.
        EXPECT_EQ(ws::Prefs::GetString(c.nameKey), Model(c.kind, 2)->name());
    }
}

TEST_F(ShopTest, TabsSwitchTheRowAndTheStage) {
    Open();
    Tab("Dogs");
    EXPECT_TRUE(At(kShop + "Left/DogsTab"));
    EXPECT_FALSE(At(kShop + "Left/BirdsTab"));
    EXPECT_TRUE(At(kShop + "Stage/Dogs"));
    // The other kind's stage is switched off as a whole, so its models cannot appear in the same
    // window.
    EXPECT_FALSE(At(kShop + "Stage/Birds"));
    EXPECT_TRUE(Enlarged("Dogs", 0));
    ws::GameObject* dogsTab = At(kShop + "Left/Dogs");
    ws::GameObject* birdsTab = At(kShop + "Left/Birds");
    EXPECT_GT(dogsTab->transform()->localScale().x, 1.1f);
    EXPECT_EQ(birdsTab->transform()->localScale().x, 1.0f);
    Tab("Guns");
    // The figures are the gun's own: the bolt rifle holds 5 rounds.
    EXPECT_NE(TextAt(kShop + "Left/GunsTab/Figures").find("Magazine: 5"), std::string::npos)
        << TextAt(kShop + "Left/GunsTab/Figures");
    EXPECT_NE(TextAt(kShop + "Left/GunsTab/Figures").find("Damage: 100"), std::string::npos);
}

TEST_F(ShopTest, TryTakesTheGunOnTheStageToTheRangeBoughtOrNot) {
    Open();
    Tab("Guns");
    // A tap on a locked gun puts it on the stage without choosing it, and the stage is what Try
    // goes by.
    Tap(Item("Guns", 3));
    ASSERT_TRUE(Locked("Guns", 3));
    const std::string owned = ws::Prefs::GetString("LockedGuns");
    const int coins = ws::Prefs::GetInt("TotalCoins");
    Tap(kShop + "Left/GunsTab/Try");
    // Waits up to four seconds of game time for the range to load and leaves the loop as soon as
    // it is active.
    for (int i = 0; i < 60 * 4 && ws::Scenes::activeName() != "Range"; ++i) Frames(1);
    ASSERT_EQ(ws::Scenes::activeName(), "Range");
    Frames(2);
    ws::GameObject* player = ws::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    // The index of the gun in the player's hands is the item's index in the shop.
    EXPECT_EQ(player->GetComponent<weaponselector>()->previousWeapon, 3);
    EXPECT_EQ(ws::Prefs::GetString("LockedGuns"), owned);  // tried, not bought
    EXPECT_EQ(ws::Prefs::GetInt("TotalCoins"), coins);
}

TEST_F(ShopTest, OwnedListPiecesTheGameNeverWritesAreSkipped) {
    int warnings = 0;
    engine_.log().AddListener([&](std::string_view, std::string_view line) {
        if (line.find("LockedGuns") != std::string_view::npos) ++warnings;
    });
    // Five pieces: 0 and 2 are good, x is no number, 99 lies beyond the guns and one is empty.
    ws::Prefs::SetString("LockedGuns", "0,x,99,,2");
    ws::Prefs::SetInt("GunSelected2", 99);  // beyond the guns: every model hidden
    Open();
    Tab("Guns");
    EXPECT_FALSE(Locked("Guns", 0));
    EXPECT_FALSE(Locked("Guns", 2));
    EXPECT_TRUE(Locked("Guns", 1));
    EXPECT_EQ(ModelsShown("Guns"), 0);
    // At least one warning for each of the three bad pieces. The count is left open upwards, so
    // reading the list again does no harm.
    EXPECT_GE(warnings, 3);
}

TEST_F(ShopTest, TheTurntableTurnsFiveDegreesASecond) {
    Open();
    ws::Transform* model = Model("Birds", 0)->transform();
    const float before = model->eulerAngles().y;
    // 120 frames are two seconds, so the model should have turned by 10 degrees.
    Frames(120);
    float turned = model->eulerAngles().y - before;
    // The angle starts over at 360. From 355 to 5 the difference is -350, and adding 360 gives the
    // 10 degrees really turned.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 10.0f, 0.5f);
}

// The long guns reach far past the turntable's axis: each gun, once shown, must stay inside
// the stage camera's view (the panel's window) at every angle of its turn.
TEST_F(ShopTest, EveryGunStaysInsideTheStageWindowAllTheWayRound) {
    Open();
    Tab("Guns");
    auto* cam = Any(kShop + "Stage/StageCamera")->GetComponent<ws::Camera>();
    ASSERT_TRUE(cam->enabled());
    // The width to height ratio of the stage window in pixels, not of the whole screen: the rect's
    // fractions are multiplied by the screen size.
    const float aspect = cam->rect.z * static_cast<float>(ws::Screen::width()) /
                         (cam->rect.w * static_cast<float>(ws::Screen::height()));
    const float tanHalf = std::tan(cam->fieldOfView * 0.5f * ws::Mathf::Deg2Rad);
    ws::Transform* stage = Any(kShop + "Stage/Guns")->transform();
    ASSERT_EQ(stage->childCount(), 26);
    for (int i = 0; i < stage->childCount(); ++i) {
        // Shows gun i alone. The frame that follows lets the shown gun be set in place before it
        // is measured.
        for (int j = 0; j < stage->childCount(); ++j) Model("Guns", j)->SetActive(j == i);
        ws::GameObject* gun = Model("Guns", i);
        Frames(1);
        for (int deg = 0; deg < 360; deg += 10) {
            // The angle is set directly, in 36 steps of 10 degrees. Waiting for the turntable
            // would take 72 seconds of game time per gun.
            gun->transform()->SetRotation(ws::Quaternion::Euler(0, static_cast<float>(deg), 0));
            float worst = 0;  // of the corners' distances from the view's middle, 1 at its edge
            for (const ws::Vector3& c : RevolvingGuns::ModelCorners(*gun)) {
                const ws::Vector3 v = cam->transform()->InverseTransformPoint(c);
                // Checked first because the lines below divide by the depth. A corner behind the
                // camera would give a ratio that means nothing.
                ASSERT_GT(v.z, cam->nearClipPlane) << gun->name();
                // At depth z the view reaches z times tanHalf up and down, and that times the
                // aspect to the sides. With tanHalf 0.5, aspect 2 and depth 4 the edges lie at 2
                // and 4, so a corner at x = 3 gives 0.75 and is inside.
                worst = std::max({worst, std::abs(v.x) / (v.z * tanHalf * aspect),
                                  std::abs(v.y) / (v.z * tanHalf)});
            }
            EXPECT_LE(worst, 1.0f) << gun->name() << " turned to " << deg << " degrees";
        }
    }
}

// The carousel compares against "Cash", which nothing stores; it grants only free models.
TEST_F(ShopTest, TheGunCarouselStaysWithinItsModelsAndSendsToTheCoinShop) {
    Open();
    MenuManger* m = ws::FindObjectOfType<MenuManger>();
    ws::Transform* guns = Any(kShop + "Stage/Guns")->transform();
    // Cut down to three models, so that both ends are a few steps away. Length_Model has to match
    // the list, as it is set separately.
    m->Models.clear();
    for (int i = 0; i < 3; ++i) m->Models.push_back(guns->GetChild(i)->gameObject());
    m->Length_Model = 3;
    m->Model = guns->gameObject();
    // Already on the first model, so going back has to stay at 0 and not wrap round to the last.
    m->Prev_Model();
    EXPECT_EQ(m->Cur_Model, 0);
    EXPECT_EQ(ws::Prefs::GetInt("GunSelected"), 0);
    EXPECT_TRUE(guns->GetChild(0)->gameObject()->activeSelf());
    m->Next_Model();
    m->Next_Model();
    // The third step has nowhere to go: from 0 the carousel reaches 2 and stays there.
    m->Next_Model();
    EXPECT_EQ(m->Cur_Model, 2);
    // The carousel saves under GunSelected, apart from the GunSelected2 that the shop's gun tab
    // uses.
    EXPECT_EQ(ws::Prefs::GetInt("GunSelected"), 2);
    EXPECT_TRUE(guns->GetChild(2)->gameObject()->activeSelf());
    EXPECT_FALSE(guns->GetChild(0)->gameObject()->activeSelf());
    m->BuyBtn();
    Settle();
    EXPECT_TRUE(Shown("CoinShop"));
    EXPECT_FALSE(guns->gameObject()->activeSelf());
    // Ownership is saved under the model's own name. It still reads 0, so being sent to the coin
    // shop grants nothing.
    EXPECT_EQ(ws::Prefs::GetInt(guns->GetChild(2)->gameObject()->name()), 0);
    // A free model is granted.
    m->Prev_Model();
    m->Prev_Model();
    m->BuyBtn();
    EXPECT_EQ(ws::Prefs::GetInt(guns->GetChild(0)->gameObject()->name()), 1);
}

struct LevelCase {
    int bird, dog;
    const char* birdName;  // what the spawner sends
    int coat;              // the coat the dog wears
};

class ChoiceInLevel : public MainMenuTest, public ::testing::WithParamInterface<LevelCase> {};

// The level flies the saved bird and dresses the dog in the saved coat; a choice beyond the
// items falls back to the first.
TEST_P(ChoiceInLevel, TheSpawnerAndTheDogFollowTheShop) {
    const LevelCase& c = GetParam();
    // No shop is opened here. The level has to take both choices from the saved values, so they
    // are set before it loads.
    ws::Prefs::SetInt("BirdSelected", c.bird);
    ws::Prefs::SetInt("DogSelected", c.dog);
    Load("Level2");
    Frames(3);
    auto* spawner = ws::FindObjectOfType<BirdController>();
    ASSERT_TRUE(spawner);
    int birds = 0;
    for (auto* b : ws::FindObjectsOfType<BirdsMoving>()) {
        // An instantiated copy carries the name of its source with (Clone) added, which tells
        // which bird the spawner used.
        EXPECT_EQ(b->gameObject()->name(), std::string(c.birdName) + "(Clone)");
        ++birds;
    }
    // Without this, a level with no birds would pass, because the loop above would have checked
    // nothing.
    EXPECT_GT(birds, 0);
    ws::GameObject* dog = ws::GameObject::FindWithTag("Dog");
    ASSERT_TRUE(dog);
    const auto coat = ws::Assets::Find<ws::Texture>("Dog/Skin/" + std::to_string(c.coat));
    // Four parts stand for the whole dog, so a coat put on the body alone is noticed.
    for (const char* part : {"Body", "Tail", "LegFL", "LegBR"}) {
        auto* r = dog->transform()->Find(part)->gameObject()->GetComponent<ws::MeshRenderer>();
        EXPECT_EQ(r->drawnMaterial()->mainTexture, coat) << part;
    }
}

// The last case saves bird 12 and dog 9, both beyond the items, and gets the Mallard and coat 0,
// the first of each.
INSTANTIATE_TEST_SUITE_P(Cases, ChoiceInLevel,
                         ::testing::Values(LevelCase{3, 2, "Pigeon", 2}, LevelCase{4, 3, "Crow", 3},
                                           LevelCase{12, 9, "Mallard", 0}));

}  // namespace
}  // namespace wstest
