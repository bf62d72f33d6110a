// The inventory: the shop's gun in the hand half a second after the start, the read-outs,
// the weapon wheel's steps, wraps and choice, and the weapon put away on a ladder.
#include "platform/transform.h"
#include "tests/game/player/player_fixture.h"

namespace wstest {
namespace {

class InventoryTest : public PlayerTest {
protected:
    void OpenWheel() {
        input_->PressButton("Inventory");
        Frames(2);
        ASSERT_TRUE(Inventory()->inventoryOn);
    }
};

class ShopGunTest : public PlayerTest, public ::testing::WithParamInterface<int> {};

// The first frame the player sees already shows the gun raised and its ammunition.
TEST_P(ShopGunTest, TheSavedGunIsInTheHandFromTheFirstFrame) {
    const int chosen = GetParam();
    engine_.prefs().SetInt("GunSelected2", chosen);
    Load();
    Frames(1);
    EXPECT_EQ(ActiveGuns(), (std::vector<int>{chosen}));
    EXPECT_EQ(ammoText->text, "20 / 1000000");
    RunFor(1);
    EXPECT_EQ(ActiveGuns(), (std::vector<int>{chosen}));
    EXPECT_EQ(ammoText->text, "20 / 1000000");
    EXPECT_EQ(grenadeText->text, "10");
    EXPECT_TRUE(aim->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Guns, ShopGunTest, ::testing::Values(0, 3, 4));

// The gun in the hand asks for the crosshair every frame: hidden, it is back the next frame
// while the inventory is switched on, and stays hidden while the inventory is off, as a
// message to a switched-off receiver does nothing.
TEST_F(InventoryTest, TheGunInHandShowsTheCrosshairOnlyThroughASwitchedOnInventory) {
    Load();
    RunFor(1);
    ASSERT_TRUE(aim->activeSelf());
    aim->SetActive(false);
    Frames(1);
    EXPECT_TRUE(aim->activeSelf());

    Inventory()->set_enabled(false);
    aim->SetActive(false);
    Frames(3);
    EXPECT_FALSE(aim->activeSelf());

    Inventory()->set_enabled(true);
    Frames(1);
    EXPECT_TRUE(aim->activeSelf());
}

// A saved gun this level does not have: the first gun comes into the hand.
TEST_F(InventoryTest, ASavedGunBeyondTheListFallsBackToTheFirst) {
    for (int saved : {99, -1}) {
        SCOPED_TRACE(saved);
        engine_.prefs().SetInt("GunSelected2", saved);
        Load();
        RunFor(0.6f);
        EXPECT_EQ(ActiveGuns(), (std::vector<int>{0}));
    }
}

// One wheel action: an axis pushed for one frame, or a press of Q.
struct WheelStep {
    const char* axis;  // "Horizontal", "Vertical" or "Q"
    float value;
};

struct WheelCase {
    const char* name;
    std::vector<WheelStep> steps;
    int row, position, weaponIndex;
};

class WheelTest : public InventoryTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, StepsWrapAtTheEndsOfRowsAndItems) {
    const WheelCase& c = GetParam();
    LoadWithGun(0);
    OpenWheel();
    for (const WheelStep& s : c.steps) {
        if (std::string(s.axis) == "Q") {
            input_->PressKey(ws::KeyCode::Q);
            Frames(1);
        } else {
            input_->SetAxis(s.axis, s.value);
            Frames(1);
            input_->SetAxis(s.axis, 0);
        }
        RunFor(0.25f);  // past the wheel's interval
    }
    weaponselector* inv = Inventory();
    EXPECT_EQ(inv->currentrow, c.row);
    EXPECT_EQ(inv->currentweapon, c.position);
    EXPECT_EQ(inv->weaponIndex, c.weaponIndex);
    ASSERT_EQ(inv->RowCount(), 7);
    const auto row = inv->Row(c.row);
    EXPECT_EQ(inv->hUI1number, (c.row + 1) % inv->RowCount());
    const int size = static_cast<int>(row.size());
    auto shown = inv->sUI->GetComponent<ws::Image>()->sprite;
    EXPECT_EQ(shown, inv->weaponsprites[static_cast<size_t>(c.weaponIndex)]);
    EXPECT_EQ(inv->vUI2->activeSelf(), size >= 3);
    EXPECT_TRUE(ActiveGuns().empty()) << "the gun is put away while the wheel is open";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WheelTest,
    ::testing::Values(
        WheelCase{"RowBackFromFirstIsLast", {{"Horizontal", 1}}, 6, 0, 30},
        WheelCase{"QStepsBackTwiceWhileOpen", {{"Q", 0}}, 5, 0, 23},
        WheelCase{"RowForward", {{"Horizontal", -1}}, 1, 0, 4},
        WheelCase{"RowForwardFromLastIsFirst", {{"Horizontal", 1}, {"Horizontal", -1}}, 0, 0, 0},
        WheelCase{"DownFromLastItemIsFirst",
                  {{"Vertical", -1}, {"Vertical", -1}, {"Vertical", -1}, {"Vertical", -1}},
                  0,
                  0,
                  0},
        WheelCase{"UpFromFirstItemIsLast", {{"Vertical", 1}}, 0, 3, 3},
        WheelCase{"RowStepStartsAtTheFirstItem", {{"Vertical", -1}, {"Horizontal", -1}}, 1, 0, 4},
        WheelCase{"ShortRow", {{"Horizontal", 1}, {"Vertical", -1}}, 6, 1, 31}),
    [](const auto& info) { return info.param.name; });

// Rows as a prefab may get them wrong: an empty row is left out, a row asking for more
// weapons than listed is cut short, and a wheel with no rows does not open.
TEST_F(InventoryTest, WheelRowsFromDataSkipEmptyAndShortRows) {
    ws::GameObject* holder = engine_.CreateObject("Rows");
    holder->SetActive(false);
    auto* inv = holder->AddComponent<weaponselector>();
    inv->wheelRowSizes = {2, 0, 3};
    inv->wheelWeapons = {5, 6, 7, 8};
    holder->SetActive(true);
    ASSERT_EQ(inv->RowCount(), 2);
    EXPECT_EQ(std::vector<int>(inv->Row(0).begin(), inv->Row(0).end()), (std::vector<int>{5, 6}));
    EXPECT_EQ(std::vector<int>(inv->Row(1).begin(), inv->Row(1).end()), (std::vector<int>{7, 8}));

    ws::GameObject* bare = engine_.CreateObject("NoRows");
    auto* none = bare->AddComponent<weaponselector>();
    EXPECT_EQ(none->RowCount(), 0);
    EXPECT_TRUE(none->Row(0).empty());
    input_->PressButton("Inventory");
    Frames(3);  // both wheels open; the one without rows must not step through nothing
    EXPECT_EQ(none->weaponIndex, 0);
}

TEST_F(InventoryTest, TwoStepsInsideOneIntervalCountOnce) {
    LoadWithGun(0);
    OpenWheel();
    input_->SetAxis("Vertical", -1);
    Frames(5);
    input_->SetAxis("Vertical", 0);
    EXPECT_EQ(Inventory()->currentweapon, 1);
    input_->SetAxis("Vertical", -1);
    RunFor(0.25f);
    EXPECT_EQ(Inventory()->currentweapon, 2);
}

TEST_F(InventoryTest, ConfirmingTheWheelPutsTheChosenGunAloneInTheHand) {
    LoadWithGun(2);
    OpenWheel();
    RunFor(0.2f);
    EXPECT_TRUE(ActiveGuns().empty());
    input_->SetAxis("Horizontal", -1);  // row 1 starts with the gun at index 4
    Frames(1);
    input_->SetAxis("Horizontal", 0);
    input_->PressButton("Fire1");
    Frames(2);
    EXPECT_FALSE(Inventory()->inventoryOn);
    EXPECT_FALSE(Inventory()->sUI->activeSelf());
    RunFor(0.6f);
    EXPECT_EQ(ActiveGuns(), (std::vector<int>{4}));
    Frames(1);
    EXPECT_EQ(Gun(4)->currentammo, 20);
    EXPECT_EQ(ammoText->text, "20 / 1000000");

    // The next switch puts that gun away in turn.
    OpenWheel();
    input_->SetAxis("Horizontal", 1);
    Frames(1);
    input_->SetAxis("Horizontal", 0);
    input_->PressButton("Fire1");
    RunFor(1);
    EXPECT_EQ(ActiveGuns(), (std::vector<int>{0}));
}

// Touch screens have no arrows: a tap on a gun of the open wheel steps to it, a tap on the
// middle one takes it.
TEST_F(InventoryTest, TapsOnTheWheelStepToAGunAndTakeIt) {
    LoadWithGun(0);
    OpenWheel();
    weaponselector* inv = Inventory();
    // Apart from each other, so that each tap finds one item.
    const std::pair<ws::GameObject*, ws::Vector2> places[] = {
        {inv->sUI.get(), {0, 0}},      {inv->vUI1.get(), {0, -150}}, {inv->vUI2.get(), {0, -300}},
        {inv->hUI1.get(), {200, 0}},   {inv->hUI2.get(), {400, 0}}};
    for (const auto& [item, at] : places) {
        ASSERT_TRUE(item);
        item->GetComponent<ws::RectTransform>()->anchoredPosition = at;
        item->GetComponent<ws::RectTransform>()->sizeDelta = {100, 100};
    }
    int finger = 0;
    auto tap = [&](ws::GameObject* item) {
        ws::Vector2 c[4];
        item->GetComponent<ws::RectTransform>()->GetScreenCorners(c);
        input_->TouchDown(finger, {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        Frames(2);
        input_->TouchUp(finger++);
        Frames(2);
    };
    struct Step {
        ws::Ref<ws::GameObject> weaponselector::*item;
        int row, position, weaponIndex;
    };
    const Step steps[] = {
        {&weaponselector::vUI2, 0, 2, 2},  {&weaponselector::vUI1, 0, 3, 3},
        {&weaponselector::hUI2, 2, 0, 9},  {&weaponselector::hUI2, 4, 0, 19},
        {&weaponselector::hUI2, 6, 0, 30}, {&weaponselector::hUI1, 0, 0, 0},  // past the last row
        {&weaponselector::hUI1, 1, 0, 4}};
    for (const Step& step : steps) {
        tap((inv->*step.item).get());
        EXPECT_EQ(inv->currentrow, step.row) << "to gun " << step.weaponIndex;
        EXPECT_EQ(inv->currentweapon, step.position) << "to gun " << step.weaponIndex;
        EXPECT_EQ(inv->weaponIndex, step.weaponIndex);
        EXPECT_TRUE(inv->inventoryOn) << "only the middle item takes the gun";
    }
    tap(inv->sUI.get());
    EXPECT_FALSE(inv->inventoryOn);
    RunFor(0.6f);
    EXPECT_EQ(ActiveGuns(), (std::vector<int>{4}));
}

TEST_F(InventoryTest, AnEntryWithoutAWeaponBringsBackTheOneInHand) {
    LoadWithGun(1);
    OpenWheel();
    input_->SetAxis("Horizontal", 1);  // row 6: indexes 30 and 31, beyond the five guns
    Frames(1);
    input_->SetAxis("Horizontal", 0);
    input_->PressButton("Fire1");
    RunFor(1);
    EXPECT_EQ(ActiveGuns(), (std::vector<int>{1}));
}

TEST_F(InventoryTest, AWeaponWithoutACountShowsAnEmptyReadout) {
    ws::GameObject* binoculars = nullptr;
    Load("Level2", [&] {
        binoculars = engine_.CreateObject("Binoculars", camera->transform(), camera->scene());
        Inventory()->Weapons.push_back(binoculars);
        Inventory()->WeaponsAmmo = {0, 0, 0, 0, 0, -1};
    });
    RunFor(0.6f);
    Frames(1);
    ASSERT_EQ(ammoText->text, "20 / 1000000");
    OpenWheel();
    input_->SetAxis("Horizontal", -1);  // row 1, then its second item: index 5
    Frames(1);
    input_->SetAxis("Horizontal", 0);
    RunFor(0.25f);
    input_->SetAxis("Vertical", -1);
    Frames(1);
    input_->SetAxis("Vertical", 0);
    ASSERT_EQ(Inventory()->weaponIndex, 5);
    input_->PressButton("Fire1");
    RunFor(1);
    EXPECT_TRUE(binoculars->activeSelf());
    EXPECT_EQ(ammoText->text, "");
}

TEST_F(InventoryTest, OnALadderTheWeaponIsPutAwayAndTheWheelStaysShut) {
    LoadWithGun(3);
    Body()->climbladder = true;  // as the ladder does while the body is inside it
    player->transform()->SetPosition({0, 1, 0});
    Frames(1);
    EXPECT_TRUE(Inventory()->hideweapons);
    RunFor(0.3f);
    EXPECT_TRUE(ActiveGuns().empty());
    input_->PressButton("Inventory");
    Frames(2);
    EXPECT_FALSE(Inventory()->inventoryOn);

    Body()->climbladder = false;
    player->transform()->SetPosition({0, 0, 0});
    RunFor(0.3f);
    EXPECT_EQ(ActiveGuns(), (std::vector<int>{3}));
}

}  // namespace
}  // namespace wstest
