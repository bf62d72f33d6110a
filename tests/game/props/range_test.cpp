// The practice range: the shed's sliding door, the tower's ladder, the gun sent from the
// shop, and the way back to the menu.
#include "game/common/RangeVisit.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/props/door1.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/scenes.h"
#include "platform/transform.h"
#include "tests/game/props/props_fixture.h"

namespace wstest {
namespace {

TEST_F(PropsTest, TheDoorSlidesOpenAndShutOnAction) {
    Load("Range");
    door1* d = Find("Shed/DoorZone")->GetComponent<door1>();
    ws::Transform* door = Find("Shed/Door")->transform();
    ws::AudioSource* rumble = Find("Shed/Door")->GetComponent<ws::AudioSource>();
    Frames(2);
    const ws::Vector3 shut = door->localPosition();
    // The door's own record of its shut position has to match the scene, since the open position
    // is measured from it.
    EXPECT_EQ(d->startposition, shut);

    // Outside the doorway the button does nothing.
    game_.script->PressButton("Action");
    RunFor(1);
    EXPECT_EQ(door->localPosition(), shut);

    PutPlayer(Find("Shed")->transform()->position() + ws::Vector3(0, 0.05f, -1.8f));  // before the door
    // A moment in the doorway lets the zone notice the player before the button is pressed.
    RunFor(0.2f);
    game_.script->PressButton("Action");
    RunFor(0.3f);
    EXPECT_TRUE(d->opendoor);
    EXPECT_TRUE(rumble->isPlaying());
    RunFor(1.5f);
    // By now 1.8 seconds have passed since the press, and the door must rest at its shut position
    // plus the full offset.
    EXPECT_LT((door->localPosition() - (shut + d->moveposition)).magnitude(), 1e-4f);
    EXPECT_FALSE(rumble->isPlaying());  // still again

    game_.script->PressButton("Action");
    RunFor(1.5f);
    EXPECT_FALSE(d->opendoor);
    EXPECT_LT((door->localPosition() - shut).magnitude(), 1e-4f);
}

TEST_F(PropsTest, TheLadderTakesTheBodyUpToTheTowerAndDownAgain) {
    Load("Range");
    ws::GameObject* player = Find("Player");
    auto* body = player->GetComponent<playercontroller>();
    const ws::Vector3 bottom = Find("Tower/Ladder/Bottom")->transform()->position();
    // The tower's floor lies 4 units above the tower's origin.
    const float floor = Find("Tower")->transform()->position().y + 4.0f;
    Frames(2);
    // A yaw of 90 degrees turns the player from +z to +x, towards the ladder, so pushing forward
    // leads onto it.
    PutPlayer(bottom + ws::Vector3(-0.3f, 0.05f, 0), 90);
    RunFor(0.3f);

    game_.script->SetAxis("Vertical", 1, ws::ScriptedInput::kNext, 3.5);
    bool climbed = false;
    for (int i = 0; i < 60 * 4 && !climbed; ++i) {
        Frames(1);
        // The flag is watched frame by frame because it is down again once the player stands on
        // the floor above. The loop ends at the first climbing frame, or after four seconds.
        climbed = climbed || body->climbladder;
    }
    EXPECT_TRUE(climbed);
    // This outlasts the 3.5 seconds of forward input, so the player has come to rest when the
    // position is read.
    RunFor(3.6f);  // up, off at the top and across the floor to the far rail
    const ws::Vector3 top = player->transform()->position();
    EXPECT_NEAR(top.y, floor, 0.15f) << "on the tower's floor";
    EXPECT_GT(top.x, bottom.x + 0.5f);
    EXPECT_FALSE(body->climbladder);

    game_.script->SetAxis("Vertical", -1, ws::ScriptedInput::kNext, 4.0);
    RunFor(4.5f);
    EXPECT_NEAR(player->transform()->position().y, bottom.y, 0.15f) << "back on the ground";
}

TEST_F(PropsTest, TheRangeHandsOutTheGunToTryAndEveryGunIsOnTheWheel) {
    // The choice is static and is set before loading, so that the scene finds it when it starts.
    RangeVisit::gun = 3;
    Load("Range");
    auto* inv = Find("Player")->GetComponent<weaponselector>();
    Frames(2);
    EXPECT_EQ(inv->previousWeapon, 3);
    for (int have : inv->HaveWeapons) EXPECT_EQ(have, 1);
    // Static state outlives the test, so it is put back to -1, meaning no gun chosen, for the
    // tests that follow.
    RangeVisit::gun = -1;
}

TEST_F(PropsTest, TheMenuButtonGoesBackToTheMainMenu) {
    Load("Range");
    Frames(2);
    Find("Range")->SendMessage("Leave");
    // The change of scene is not immediate, so the test steps on before it asks for the active
    // scene.
    RunFor(3);
    EXPECT_EQ(ws::Scenes::activeName(), "MainMenu");
    EXPECT_EQ(RangeVisit::gun, -1);
}

}  // namespace
}  // namespace wstest
