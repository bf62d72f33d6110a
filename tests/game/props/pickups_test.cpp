// Pickups fill the inventory once, when the player reaches them; the damage zone hurts what
// stays in it, with its sparks and sound, and stops when it leaves.
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/props/TriggerClip.h"
#include "game/props/triggerdamage.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/transform.h"
#include "tests/game/props/props_fixture.h"

namespace wstest {
namespace {


TEST_F(PropsTest, ABoxOfCartridgesAddsItsAmmunitionOnce) {
    Load("Range");
    ws::GameObject* player = Find("Player");
    weaponselector* inv = player->GetComponent<weaponselector>();
    Frames(2);
    // The box is expected to fill the slot of the weapon selected at this moment, so the index is
    // kept and used for each later reading.
    const int gun = inv->previousWeapon;
    const int before = inv->WeaponsAmmo[static_cast<size_t>(gun)];
    ws::Ref<ws::GameObject> box(Place("AmmoPickup", player->transform()->position() + ws::Vector3(1, 0.3f, 0)));
    RunFor(1);
    // The reference turns false once the box is destroyed, which shows that the pickup was used
    // up.
    EXPECT_FALSE(box);
    EXPECT_EQ(inv->WeaponsAmmo[static_cast<size_t>(gun)], before + 20);
    // A further second would expose a box that goes on giving ammunition after the first time.
    RunFor(1);
    EXPECT_EQ(inv->WeaponsAmmo[static_cast<size_t>(gun)], before + 20);
}

TEST_F(PropsTest, APickupOutOfReachWaitsAndAGunTheInventoryLacksIsLeft) {
    Load("Range");
    ws::GameObject* player = Find("Player");
    weaponselector* inv = player->GetComponent<weaponselector>();
    Frames(2);
    const std::vector<int> ammo = inv->WeaponsAmmo;
    ws::Ref<ws::GameObject> far(Place("AmmoPickup", player->transform()->position() + ws::Vector3(6, 0.3f, 0)));
    ws::Ref<ws::GameObject> odd(Place("AmmoPickup", player->transform()->position() + ws::Vector3(-1, 0.3f, 0)));
    // This box lies one unit away, a distance at which the box in the test above is taken, so only
    // its weapon number keeps it on the ground. The number is changed before any frame runs, ahead
    // of the first contact.
    odd->GetComponent<TriggerClip>()->weaponNumber = 99;
    RunFor(1);
    EXPECT_TRUE(far);
    EXPECT_TRUE(odd);
    // The whole list is compared, so ammunition credited to some other weapon would show as well.
    EXPECT_EQ(inv->WeaponsAmmo, ammo);
}

TEST_F(PropsTest, AGunCaseAndAGrenadeFillTheInventory) {
    Load("Range");
    ws::GameObject* player = Find("Player");
    weaponselector* inv = player->GetComponent<weaponselector>();
    Frames(2);
    // The range gives the player every gun, so slot 4 is emptied first. Otherwise the check for 1
    // would pass without the pickup doing anything.
    inv->HaveWeapons[4] = 0;
    const int grenades = inv->grenade;
    Place("GunPickup", player->transform()->position() + ws::Vector3(1, 0.3f, 0));
    Place("GrenadePickup", player->transform()->position() + ws::Vector3(-1, 0.3f, 0));
    RunFor(1);
    EXPECT_EQ(inv->HaveWeapons[4], 1);
    EXPECT_EQ(inv->grenade, grenades + 1);
}

TEST_F(PropsTest, ACrateByTheStandDropsItsPickupIntoTheHuntersReachInEveryGround) {
    // A level of the meadow, the wetland, the autumn wood, the highland and the canyon.
    for (const char* level : {"Level2", "Level12", "Level22", "Level32", "Level37"}) {
        SCOPED_TRACE(level);
        Load(level);
        weaponselector* inv = Find("Player")->GetComponent<weaponselector>();
        ws::GameObject* crate = Find("Props/GrenadeCrate");
        ASSERT_NE(crate, nullptr);
        RunFor(1);
        const int grenades = inv->grenade;
        // The player is not moved in this test, so the count can only rise if what the broken
        // crate drops comes within reach of the starting place.
        crate->SendMessageUpwards("Damage", 100.0f);
        RunFor(2);
        EXPECT_EQ(inv->grenade, grenades + 1);
    }
}

TEST_F(PropsTest, TheEmbersHurtWhatStaysAndStopWhenItLeaves) {
    Load("Range");
    ws::GameObject* player = Find("Player");
    auto* body = player->GetComponent<playercontroller>();
    ws::GameObject* zone = Find("Props/Campfire/Zone");
    auto* hurt = zone->GetComponent<triggerdamage>();
    auto* sparks = Find("Props/Campfire/Zone/Sparks")->GetComponent<ws::ParticleSystem>();
    auto* sound = zone->GetComponent<ws::AudioSource>();
    Frames(2);
    // Regeneration would refill part of the loss and blur the damage rate. It would also break the
    // later checks that the hitpoints stay exactly the same.
    body->regen = 0;
    const float full = body->hitpoints;
    PutPlayer(Find("Props/Campfire")->transform()->position());
    RunFor(1);
    // The damage value is a rate per second, so one second in the zone costs about that amount.
    // The tenth of tolerance covers the few frames that entering the zone may take.
    EXPECT_NEAR(full - body->hitpoints, hurt->damage * 1.0f, hurt->damage * 0.1f);
    EXPECT_FLOAT_EQ(sparks->emissionRate, triggerdamage::kEmission);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->loop);

    PutPlayer({0, 0.05f, -6});
    // The half second lets the exit take effect before the hitpoints are read. The reading is then
    // compared after another half second, so any damage still running would show.
    RunFor(0.5f);
    const float after = body->hitpoints;
    EXPECT_FLOAT_EQ(sparks->emissionRate, 0);
    EXPECT_FALSE(sound->isPlaying());
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(body->hitpoints, after);

    // Switched off, it leaves a visitor alone.
    hurt->setOn = false;
    // The player returns to the spot that hurt before, so the switch is the only thing that can
    // keep the hitpoints and the sound unchanged.
    PutPlayer(Find("Props/Campfire")->transform()->position());
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(body->hitpoints, after);
    EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
}  // namespace wstest
