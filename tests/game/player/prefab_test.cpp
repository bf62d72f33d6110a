// The player prefab as every level places it, loaded from the real content: the five guns
// of the shop in order, each readied with its own figures and clips, firing through the
// level's shot resolution; the read-outs on the play screen; the grenade and its
// explosion; the sensitivity slider on the pause panel; the cursor free while a panel is up;
// the open weapon wheel laid out over the tutorial's hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/art/art.h"
#include "game/art/models.h"
#include "game/sounds/game_clips.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/effects/effects_system.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch_controls.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_walk.h"
#include "game/ads/register.h"
#include "game/hunt/raycastfire.h"
#include "game/hunt/register.h"
#include "game/level/register.h"
#include "game/menus/register.h"
#include "game/common/register.h"
#include "game/player/camerarotate.h"
#include "game/weapons/FirearmScript.h"
#include "game/weapons/ProjectileLauncher.h"
#include "game/weapons/bow.h"
#include "game/weapons/explosionForce.h"
#include "game/weapons/genericShooter.h"
#include "game/player/playerrotate.h"
#include "game/player/register.h"
#include "game/props/register.h"
#include "game/weapons/register.h"
#include "game/player/weaponselector.h"
#include "game/level/GameManager.h"
#include "platform/assets.h"
#include "platform/gameobject.h"
#include "platform/input.h"
#include "platform/layers.h"
#include "platform/renderer.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace wstest {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class PlayerPrefabTest : public ::testing::Test {
protected:
    PlayerPrefabTest() {
        ws::RegisterCoreTypes();
        ws::RegisterPhysicsTypes();
        ws::RegisterUiTypes();
        ws::RegisterAnimationTypes();
        ws::RegisterAudioTypes();
        ws::RegisterEffectsTypes();
        ws::RegisterTouchControlTypes();  // the level places the touch controls
        ws::art::RegisterArtTypes();      // and the meadow's scenery
        RegisterCommonTypes();
        RegisterLevelTypes();
        RegisterHuntTypes();
        RegisterPlayerTypes();
        RegisterWeaponsTypes();
        RegisterPropsTypes();
        RegisterAdsTypes();  // the levels hold the ad controller
        RegisterMenusTypes();  // the dog wears the shop's coat
        const std::string root = ws::ContentRoot();
        std::string error;
        EXPECT_TRUE(ws::Layers::Load(root + "/layers.json", &error)) << error;
        auto* input = engine_.Add(std::make_unique<ws::InputSystem>(engine_));
        input_ = input->AddSource(std::make_unique<ws::ScriptedInput>());
        engine_.Add(std::make_unique<ws::PhysicsWorld>());
        ws::InstallAnimation(engine_, root);
        ws::InstallAudio(engine_);
        ws::InstallEffects(engine_);
        ws::clips::RegisterGameClips();
        ws::art::RegisterArt();
        files_ = ws::InstallSceneFiles(engine_, root, &error);
        EXPECT_NE(files_, nullptr) << error;
    }

    void LoadLevel(int gun, const std::string& scene = "Level2") {
        engine_.prefs().SetInt("GunSelected2", gun);
        std::string error;
        ASSERT_TRUE(engine_.LoadSceneNow(scene, &error)) << error;
    }
    void RunFor(float seconds) {
        double end = engine_.clock().unscaledTime + seconds - 1e-6;
        while (engine_.clock().unscaledTime < end) engine_.Step(kStep);
    }
    static weaponselector* Inventory() {
        ws::GameObject* player = ws::GameObject::Find("Player");
        return player ? player->GetComponent<weaponselector>() : nullptr;
    }
    static std::string TextAt(const std::string& path) {
        ws::GameObject* go = ws::GameObject::Find(path);
        auto* text = go ? go->GetComponent<ws::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }

    ws::Engine engine_;
    ws::ScriptedInput* input_ = nullptr;
    ws::SceneFiles* files_ = nullptr;
};

TEST_F(PlayerPrefabTest, EachShopGunComesIntoTheHandWithItsOwnFigures) {
    struct Seen {
        float shotTime, reloadTime, damage, force;
        int pellets;
    };
    std::vector<Seen> seen;
    size_t count = 1;
    for (int gun = 0; gun < static_cast<int>(count); ++gun) {
        SCOPED_TRACE("gun " + std::to_string(gun));
        ASSERT_NO_FATAL_FAILURE(LoadLevel(gun));
        RunFor(0.6f);
        weaponselector* inv = Inventory();
        ASSERT_NE(inv, nullptr);
        count = inv->Weapons.size();
        ASSERT_GE(count, 26u) << "the five guns of the game, the bow, the launchers, the rest "
                                 "of the firearm family, the blades and the fire weapons";
        // The wheel's seven rows come from the prefab; the fourth ends with the late gun.
        ASSERT_EQ(inv->RowCount(), 7);
        EXPECT_EQ(inv->Row(3).size(), 7u);
        EXPECT_EQ(inv->Row(3).back(), 32);
        EXPECT_EQ(inv->Row(6).back(), 31);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(inv->Weapons[i]->activeSelf(), static_cast<int>(i) == gun);
        auto* shooter = inv->Weapons[static_cast<size_t>(gun)]->GetComponent<FirearmScript>();
        ASSERT_NE(shooter, nullptr);
        // The bow and the launchers send something that flies; only the guns shoot by ray.
        // Nor do the blades and the fire weapons, which bring their own shop figures.
        if (dynamic_cast<bow*>(shooter) || dynamic_cast<ProjectileLauncher*>(shooter) ||
            !shooter->ShopFigures().empty())
            continue;
        ASSERT_TRUE(shooter->reloadAnim || shooter->FullReload() > 0);
        raycastfire* shots = raycastfire::instance.get();
        ASSERT_NE(shots, nullptr);
        EXPECT_FLOAT_EQ(shots->damage, shooter->damage);
        EXPECT_FLOAT_EQ(shots->force, shooter->force);
        EXPECT_EQ(shots->projectilecount, shooter->projectilecount);
        // The game's own guns carry the endless reserve; the family keeps what it is given.
        const bool own = shooter->GetComponent<genericShooter>() != nullptr;
        EXPECT_EQ(TextAt("LevelUI/Canvas/PlayScreen/PlayerHUD/Ammo/Value"),
                  std::to_string(shooter->clipSize) + " / " + (own ? "1000000" : std::to_string(shooter->ammo)));
        EXPECT_EQ(TextAt("LevelUI/Canvas/PlayScreen/PlayerHUD/Health/Value"), "100");
        EXPECT_EQ(TextAt("LevelUI/Canvas/PlayScreen/PlayerHUD/Grenades/Value"), "10");
        EXPECT_TRUE(ws::GameObject::Find("LevelUI/Canvas/PlayScreen/AIM"));
        EXPECT_GT(shooter->ShotCycle(), 0);
        seen.push_back({shooter->ShotCycle(), shooter->FullReload(), shooter->damage, shooter->force,
                        shooter->projectilecount});
    }
    for (size_t a = 0; a < seen.size(); ++a)
        for (size_t b = a + 1; b < seen.size(); ++b)
            EXPECT_FALSE(seen[a].shotTime == seen[b].shotTime && seen[a].reloadTime == seen[b].reloadTime &&
                         seen[a].damage == seen[b].damage)
                << a << " and " << b << " handle alike";
}

TEST_F(PlayerPrefabTest, EachMeleeAndFireWeaponComesIntoTheHandReadyAndFiresWithoutTheShotRay) {
    int bullets = 0;
    engine_.log().AddListener([&](std::string_view, std::string_view line) {
        if (line == "Firing Bullet") ++bullets;
    });
    for (const char* name : {"Flamethrower", "Knife", "BaseballBat", "Chainsaw", "Flashlight", "Molotov"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(LoadLevel(0));
        weaponselector* inv = Inventory();
        int index = -1;
        for (size_t i = 0; i < inv->Weapons.size(); ++i)
            if (inv->Weapons[i]->name() == name) index = static_cast<int>(i);
        ASSERT_GE(index, 5);
        ASSERT_NO_FATAL_FAILURE(LoadLevel(index));
        RunFor(0.6f);
        ws::GameObject* held = Inventory()->Weapons[static_cast<size_t>(index)].get();
        ASSERT_TRUE(held->activeSelf());
        auto* script = held->GetComponent<FirearmScript>();
        ASSERT_NE(script, nullptr);
        EXPECT_TRUE(script->weaponfirer && script->inventory);
        EXPECT_FALSE(script->ShopFigures().empty()) << "the shop shows its own figures";
        EXPECT_FLOAT_EQ(raycastfire::instance->range, script->range);
        // Blades and the saw fire no rounds: the read-out shows no count; the fire weapons
        // count their fuel or bottles.
        const bool blade = std::string(name) != "Flamethrower" && std::string(name) != "Molotov";
        EXPECT_EQ(TextAt("LevelUI/Canvas/PlayScreen/PlayerHUD/Ammo/Value").empty(), blade)
            << TextAt("LevelUI/Canvas/PlayScreen/PlayerHUD/Ammo/Value");
        bullets = 0;
        input_->HoldButton("Fire1");
        RunFor(1.5f);
        input_->ReleaseButton("Fire1");
        RunFor(0.5f);
        EXPECT_EQ(bullets, 0);
        EXPECT_TRUE(held->activeSelf());
    }
}

// The wheel's icons come with the level by name and size only; each is traced from its
// weapon's model the first time it is read (the renderer reads it when it first draws it).
TEST_F(PlayerPrefabTest, WheelIconsArePaintedWhenFirstRead) {
    LoadLevel(0);
    engine_.Step(kStep);
    for (const char* name : {"Icon/Gun/BoltRifle", "Icon/Gun/Bow", "Icon/Melee/Knife"}) {
        SCOPED_TRACE(name);
        auto icon = ws::Assets::Find<ws::Texture>(name);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, 256);
        EXPECT_EQ(icon->height, 128);
        EXPECT_TRUE(icon->rgba.empty());
        icon->Make();
        ASSERT_EQ(icon->rgba.size(), size_t{256 * 128 * 4});
        int inked = 0;
        for (size_t i = 3; i < icon->rgba.size(); i += 4) inked += icon->rgba[i] == 255;
        EXPECT_GT(inked, 256 * 128 / 20);  // the weapon's outline fills a good part of it
    }
}

// The weapons' and props' meshes are named when a level names them and built only when
// something reads them; each family's table gives the maker of that very mesh.
TEST_F(PlayerPrefabTest, WeaponAndPropMeshesAreNamedAtLoadAndBuiltWhenFirstRead) {
    using ws::art::MeshMaker;
    const struct Family {
        MeshMaker (*maker)(const std::string&);
        std::vector<std::string> names;
    } families[] = {
        {ws::art::FirearmMeshMaker,
         {"Gun/Pistol", "Gun/Blaster", "Gun/Machinegun", "Gun/BeltRound", "Gun/Minigun",
          "Gun/MinigunBarrels", "Gun/Revolver", "Gun/RevolverRound", "Gun/ShieldPistol",
          "Gun/ShieldPlate", "Gun/Shotgun", "Gun/Sniper", "Gun/Thumper"}},
        {ws::art::LauncherMeshMaker,
         {"Gun/Bow", "Gun/Arrow", "Gun/Bolt", "Gun/Crossbow", "Gun/RPG", "Gun/Rocket",
          "Gun/Pulser", "Gun/Pulse", "Gun/Slugger", "Gun/Slug", "Gun/Remoter",
          "Gun/RemoteBomb"}},
        {ws::art::MeleeMeshMaker,
         {"Melee/Knife", "Melee/KnifeHand", "Melee/BaseballBat", "Melee/Flashlight",
          "Melee/FlashlightBeam", "Melee/Chainsaw", "Melee/ChainsawChain", "Melee/Flamethrower",
          "Melee/Molotov", "Melee/Bottle", "Melee/BottleShards"}},
        {ws::art::PropMeshMaker,
         {"Prop/Barrel", "Prop/BarrelWreck", "Prop/Crate", "Prop/Plank", "Prop/Lantern",
          "Prop/LanternBroken", "Prop/Campfire", "Prop/AmmoBox", "Prop/GunCase",
          "Prop/GrenadeCrate", "Prop/Marker/Ammo", "Prop/Marker/Gun", "Prop/Marker/Grenade",
          "Range/Ground", "Range/Tower", "Range/Ladder", "Range/Shed", "Range/Door",
          "Range/Target", "Range/Can", "Range/Bench"}},
    };
    for (const Family& family : families)
        for (const std::string& name : family.names) {
            SCOPED_TRACE(name);
            MeshMaker make = family.maker(name);
            ASSERT_NE(make, nullptr);
            auto made = make();
            ASSERT_TRUE(made);
            EXPECT_EQ(made->name, name);
            EXPECT_FALSE(made->vertices.empty());
        }

    LoadLevel(0);
    engine_.Step(kStep);
    for (const char* name : {"Gun/Sniper", "Gun/RPG", "Melee/Molotov", "Prop/Marker/Gun"}) {
        SCOPED_TRACE(name);
        auto mesh = ws::Assets::Find<ws::Mesh>(name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name, name);
        EXPECT_TRUE(mesh->vertices.empty()) << "built before anything read it";
        mesh->Make();
        EXPECT_EQ(mesh->name, name);
        EXPECT_FALSE(mesh->vertices.empty());
        EXPECT_EQ(mesh->indices.size() % 3, 0u);
    }
    for (const char* name : {"Gun/Slingshot", "Melee/Spoon", "Prop/Anvil", "Range/Moat", "Gun/pistol"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ws::Assets::Find<ws::Mesh>(name), nullptr);
    }
}

TEST_F(PlayerPrefabTest, HoldingFireShootsThroughTheShotResolutionAndKicksTheView) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel(3));
    RunFor(0.7f);
    auto* shooter = Inventory()->Weapons[3]->GetComponent<genericShooter>();
    const int magazine = shooter->clipSize;
    const float pitch = camerarotate::instance->rotationY;
    const size_t bullets = engine_.log().Count("Firing Bullet");
    input_->HoldButton("Fire1");
    RunFor(0.6f);
    input_->ReleaseButton("Fire1");
    const int fired = magazine - shooter->currentammo;
    EXPECT_GE(fired, 2);
    EXPECT_EQ(engine_.log().Count("Firing Bullet") - bullets,
              static_cast<size_t>(fired * shooter->projectilecount));
    EXPECT_GT(camerarotate::instance->rotationY - pitch, fired * 1.5f);
    RunFor(0.1f);
    EXPECT_EQ(TextAt("LevelUI/Canvas/PlayScreen/PlayerHUD/Ammo/Value"),
              std::to_string(shooter->currentammo) + " / 1000000");
}

TEST_F(PlayerPrefabTest, AThrownGrenadeExplodes) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel(0));
    RunFor(1.2f);
    input_->PressButton("ThrowGrenade");
    RunFor(1.0f);
    EXPECT_EQ(Inventory()->grenade, 9);
    EXPECT_EQ(TextAt("LevelUI/Canvas/PlayScreen/PlayerHUD/Grenades/Value"), "9");
    RunFor(2.0f);
    EXPECT_EQ(ws::FindObjectsOfType<explosionForce>().size(), 1u);
}

TEST_F(PlayerPrefabTest, ThePauseSliderSetsTheLookSensitivity) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel(0));
    RunFor(0.1f);
    ws::GameObject* slider = ws::GameObject::Find("LevelUI/Canvas/Pause/Sensitivity/Slider");
    ASSERT_NE(slider, nullptr);
    slider->GetComponent<ws::Slider>()->SetValue(10);
    EXPECT_FLOAT_EQ(camerarotate::instance->normalSens, 10);
    ws::GameObject* player = ws::GameObject::Find("Player");
    EXPECT_FLOAT_EQ(player->GetComponent<playerrotate>()->normalSens, 10);
}

// The look locks the cursor in every frame of play; a panel over the play screen needs it
// free and shown in every frame it is up, or it cannot be used with the mouse.
TEST_F(PlayerPrefabTest, ThePointerIsFreeWhilePanelsAreUpAndLockedAgainInPlay) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel(0));
    RunFor(0.5f);
    auto locked = [] {
        return ws::Cursor::lockState() == ws::CursorLockMode::Locked && !ws::Cursor::visible();
    };
    auto freeEveryFrame = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine_.Step(kStep);
            if (ws::Cursor::lockState() != ws::CursorLockMode::None || !ws::Cursor::visible())
                return false;
        }
        return true;
    };
    ASSERT_TRUE(locked());

    // Escape held for a while: the pause panel keeps the pointer through every frame.
    input_->HoldKey(ws::KeyCode::Escape);
    EXPECT_TRUE(freeEveryFrame(5));
    input_->ReleaseKey(ws::KeyCode::Escape);
    EXPECT_TRUE(freeEveryFrame(30));
    ws::GameObject* resume = ws::GameObject::Find("LevelUI/Canvas/Pause/Box/Resume");
    ASSERT_NE(resume, nullptr);
    resume->GetComponent<ws::Button>()->Press();
    RunFor(0.1f);
    EXPECT_TRUE(locked()) << "play locks it again";

    // The level's result panels take it the same way.
    GameManager::LevelCleared = true;
    EXPECT_TRUE(freeEveryFrame(30));
}

// The open wheel on the tutorial level, on a wide and a squarer screen: its five tiles keep
// apart (their names inside them never run together), and it draws over the tutorial's hint
// panels, which the level adds to the play screen after the HUD.
TEST_F(PlayerPrefabTest, TheOpenWheelsTilesKeepApartAndDrawOverTheTutorialsHints) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1440, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        input_->SetScreenSize(w, h);
        ASSERT_NO_FATAL_FAILURE(LoadLevel(0, "Level1"));
        RunFor(0.3f);
        input_->PressButton("Inventory");
        RunFor(0.3f);
        weaponselector* inv = Inventory();
        ASSERT_TRUE(inv && inv->inventoryOn);
        ws::GameObject* tutorial = ws::GameObject::Find("LevelUI/Canvas/PlayScreen/Tutorial");
        ASSERT_NE(tutorial, nullptr);
        auto under = [](const ws::GameObject* go, const ws::GameObject* root) {
            for (const ws::Transform* t = go->transform(); t; t = t->parent())
                if (t->gameObject() == root) return true;
            return false;
        };
        const std::vector<ws::GameObject*> items{inv->sUI.get(), inv->vUI1.get(),
                                                 inv->vUI2.get(), inv->hUI1.get(),
                                                 inv->hUI2.get()};
        std::vector<ws::Rect> tiles;
        int lastHint = -1, firstWheel = -1, order = 0;
        auto* canvas = ws::GameObject::Find("LevelUI/Canvas")->GetComponent<ws::Canvas>();
        ws::ui::VisitGraphics(*canvas, [&](const ws::ui::GraphicVisit& v) {
            ws::GameObject* go = v.graphic->gameObject();
            if (under(go, tutorial)) lastHint = order;
            for (ws::GameObject* item : items)
                if (under(go, item) && firstWheel < 0) firstWheel = order;
            if (std::find(items.begin(), items.end(), go) != items.end()) {
                const ws::Vector2 a = v.placement->toScreen.Apply({v.placement->rect.x, v.placement->rect.y});
                const ws::Vector2 b = v.placement->toScreen.Apply(
                    {v.placement->rect.x + v.placement->rect.width, v.placement->rect.y + v.placement->rect.height});
                tiles.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
            }
            ++order;
        });
        ASSERT_EQ(tiles.size(), items.size() - (inv->vUI2->activeSelf() ? 0 : 1));
        for (size_t i = 0; i < tiles.size(); ++i)
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                const ws::Rect& p = tiles[i];
                const ws::Rect& q = tiles[j];
                const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x ||
                                   p.y + p.height <= q.y || q.y + q.height <= p.y;
                EXPECT_TRUE(apart) << "tiles " << i << " and " << j << " overlap";
            }
        ASSERT_GE(lastHint, 0) << "the opening hint is up";
        EXPECT_GT(firstWheel, lastHint) << "the wheel draws under a hint";
    }
}

}  // namespace
}  // namespace wstest
